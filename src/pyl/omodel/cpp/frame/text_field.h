// Fixed-width text fields of the records: at most width - 1 bytes of UTF-8,
// the rest zeros, never a byte beyond the field. Null is the empty text.
#pragma once

#include <cstddef>
#include <cstring>

inline void copyTextField(char* field, size_t width, const char* text) {
  size_t n = 0;
  if (text)
    while (n + 1 < width && text[n] != '\0') ++n;
  // A text cut at the field loses the whole character the cut falls in,
  // never leaving a part of its UTF-8 sequence (at most three bytes back).
  for (int back = 0; text && n > 0 && back < 3 && (text[n] & 0xC0) == 0x80; ++back) --n;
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
