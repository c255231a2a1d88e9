// Reading single values of directory entries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// A number of an entry: its leading decimal number (0 when none), and a
// text past 32 bits as the nearest end, not as its wrapped low bits.
inline int32_t NumberValue(const char* text) {
  return static_cast<int32_t>(
      std::clamp<long long>(std::strtoll(text, nullptr, 10), INT32_MIN, INT32_MAX));
}

}  // namespace juq
