// Fixed-size character fields of the core's records.
#pragma once

#include <cstring>

namespace pyl {

// Copies text into a terminated field, cut to the field's size less one;
// the rest of the field is zeroed.
template <size_t N>
void copyField(char (&field)[N], const char* text) {
  size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  std::memset(field + length, 0, N - length);
}

}  // namespace pyl
