// Fixed-width fields of upper-case hexadecimal digits, the number format of
// every text trailer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pyl {

// Writes the low digits of value into width characters, most significant
// first, zero-padded (-1 in 8 digits is FFFFFFFF).
inline void writeHex(char* field, int width, uint32_t value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int i = width - 1; i >= 0; --i) {
    field[i] = digits[value & 0xF];
    value >>= 4;
  }
}

// The value of each character as a hexadecimal digit, -1 for a non-digit.
inline constexpr auto kHexDigitValues = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<int8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<int8_t>(c - 'A' + 10);
  return values;
}();

// Reads width characters; false for anything but '0'-'9' and 'A'-'F'.
inline bool readHex(const char* field, int width, uint32_t& value) {
  uint32_t result = 0;
  for (int i = 0; i < width; ++i) {
    const int8_t digit = kHexDigitValues[static_cast<uint8_t>(field[i])];
    if (digit < 0) return false;
    result = (result << 4) | static_cast<uint32_t>(digit);
  }
  value = result;
  return true;
}

// A field read at an offset of a text whose length is known: false when the
// field does not lie inside it or is not hexadecimal.
inline bool readHexAt(const char* text, size_t length, size_t offset, int width, uint32_t& value) {
  if (offset > length || length - offset < static_cast<size_t>(width)) return false;
  return readHex(text + offset, width, value);
}

}  // namespace pyl
