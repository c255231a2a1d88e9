// Fixed-size character fields of the core's records.
#pragma once

#include <cstdint>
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

// copyField of the text without its trailing blanks: the field that
// copyField and then cutTrailingBlanks leave, in one pass.
template <size_t N>
void copyTrimmedField(char (&field)[N], const char* text) {
  size_t length = strnlen(text, N - 1);
  while (length > 0 && text[length - 1] == ' ') --length;
  std::memcpy(field, text, length);
  std::memset(field + length, 0, N - length);
}

// Overwrites the blanks at the end of a field with NULs, scanning back from
// its last character over NULs and blanks. Most fields are short texts in
// zeroed room (an empty profile name is all of its 132 bytes): 32 bytes at a
// time while each is a NUL or a blank, then eight, then one.
template <size_t N>
void cutTrailingBlanks(char (&field)[N]) {
  constexpr uint64_t kNotBlankOrNul = ~uint64_t{0x2020202020202020};
  size_t i = N;
  for (uint64_t words[4]; i >= sizeof words; i -= sizeof words) {
    std::memcpy(words, field + i - sizeof words, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) & kNotBlankOrNul) break;
    std::memset(field + i - sizeof words, 0, sizeof words);
  }
  for (uint64_t word; i >= sizeof word; i -= sizeof word) {
    std::memcpy(&word, field + i - sizeof word, sizeof word);
    if (word & kNotBlankOrNul) break;
    if (word) std::memset(field + i - sizeof word, 0, sizeof word);
  }
  for (; i > 0 && (field[i - 1] == ' ' || field[i - 1] == '\0'); --i) field[i - 1] = '\0';
}

}  // namespace pyl
