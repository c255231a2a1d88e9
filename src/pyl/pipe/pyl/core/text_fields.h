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

// Overwrites the blanks at the end of a field with NULs, scanning back from
// its last character over NULs and blanks.
template <size_t N>
void cutTrailingBlanks(char (&field)[N]) {
  for (size_t i = N; i > 0 && (field[i - 1] == ' ' || field[i - 1] == '\0'); --i)
    field[i - 1] = '\0';
}

}  // namespace pyl
