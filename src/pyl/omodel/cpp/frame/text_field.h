// Fixed-width text fields of the records: at most width - 1 characters, the
// rest zeros, never a byte beyond the field. Null is the empty text.
#pragma once

#include <cstddef>
#include <cstring>

inline void copyTextField(char* field, size_t width, const char* text) {
  size_t n = 0;
  if (text)
    while (n + 1 < width && text[n] != '\0') ++n;
  if (n) std::memcpy(field, text, n);
  std::memset(field + n, 0, width - n);
}

template <size_t N>
void copyTextField(char (&field)[N], const char* text) {
  copyTextField(field, N, text);
}

// The length of a field's text, never reading past the field.
template <size_t N>
size_t fieldLength(const char (&field)[N]) {
  return strnlen(field, N);
}
