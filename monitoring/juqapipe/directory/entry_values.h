// Reading single values of directory entries.
#pragma once

#include <string>

#include "pylldc/pyl_dir_entry.h"
#include "pylldc/pyl_free_form.h"

namespace juq {

// The attribute's first value, or null when it has none.
inline const char* FirstValue(pylFreeForm& entry, const char* name) {
  const char** values = entry.getAttrValue(name);
  return values && values[0] ? values[0] : nullptr;
}
inline const char* FirstValue(pylDirEntry& entry, const char* name) {
  const char** values = entry.getAttrValue(name);
  return values && values[0] ? values[0] : nullptr;
}
// The first value when it is not empty.
inline const char* PresentValue(pylFreeForm& entry, const char* name) {
  const char* value = FirstValue(entry, name);
  return value && *value ? value : nullptr;
}

// A copy of the first value: the entry's arrays last only until its next
// read. Empty and false when it has none.
inline bool CopyValue(pylFreeForm& entry, const char* name, std::string* out) {
  const char* value = FirstValue(entry, name);
  if (!value) return false;
  *out = value;
  return true;
}

}  // namespace juq
