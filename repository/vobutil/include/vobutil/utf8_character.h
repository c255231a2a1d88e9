// One character of UTF-8, read strictly: for input whose every sequence
// must be well-formed (the lenient decoding of text_conversion.h lets
// overlong forms and bad continuations pass); and one character appended
// as UTF-8 or as UTF-16 units.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The character of the sequence at `at` (before `end`), in its shortest
// form and no surrogate, with `at` moved past it; none, with `at` where it
// was, where the bytes are no such sequence.
inline std::optional<uint32_t> vobNextUtf8(const unsigned char*& at, const unsigned char* end) {
  const unsigned char lead = *at;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  size_t more;
  uint32_t c;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (static_cast<size_t>(end - at) <= more) return std::nullopt;
  for (size_t i = 1; i <= more; ++i) {
    if ((at[i] & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (at[i] & 0x3F);
  }
  static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  at += more + 1;
  return c;
}

// Appends the character (at most 0x10FFFF, no surrogate) as UTF-8.
inline void vobAppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Appends the character as UTF-16 units (a pair beyond 0xFFFF).
inline void vobAppendUtf16(std::u16string& out, uint32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
}
