// Copying the 132-character name fields of route records.
#pragma once

#include <cstring>

#include "pyl/pyl_service.h"

namespace pyl {

// Copies the 132 characters of a name field into a terminated field of 133
// bytes and turns the blanks that fill it up to its last position into NUL;
// blanks before an earlier NUL stay.
inline void copyNameCutFill(char (&target)[PYL_NAME_FIELD], const char* source) {
  constexpr size_t kChars = PYL_NAME_FIELD - 1;
  std::memcpy(target, source, kChars);
  target[kChars] = '\0';
  for (size_t i = kChars; i > 0 && target[i - 1] == ' '; --i) target[i - 1] = '\0';
}

}  // namespace pyl
