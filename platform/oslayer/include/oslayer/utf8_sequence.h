// Where a well-formed UTF-8 sequence starts, for code that must tell text
// from stray bytes (names shown or listed as they came).
#pragma once

#include <cstddef>
#include <string_view>

namespace osl {

// The length of the well-formed UTF-8 sequence at text[at], 0 when none
// starts there: overlong forms, surrogates, values past U+10FFFF and cut
// sequences included.
inline size_t utf8SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  return length;
}

// The length of text's longest start of at most room bytes that ends
// where a sequence ends: a cut to a byte count that leaves no character
// in halves. Stray bytes count as one each.
inline size_t utf8CutLength(std::string_view text, size_t room) {
  size_t cut = 0;
  while (cut < text.size()) {
    const size_t length = utf8SequenceLength(text, cut);
    const size_t next = cut + (length ? length : 1);
    if (next > room) break;
    cut = next;
  }
  return cut;
}

}  // namespace osl
