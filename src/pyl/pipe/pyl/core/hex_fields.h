// Fixed-width fields of upper-case hexadecimal digits, the number format of
// every text trailer.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pyl {

namespace hex_detail {

inline constexpr uint64_t kOnes = 0x0101010101010101ull;

// The eight digits of value as characters, the most significant at the
// lowest address once stored (little-endian machines only).
inline constexpr uint64_t digitCharacters(uint32_t value) {
  uint64_t x = value;
  x = ((x & 0xFFFF0000ull) << 16) | (x & 0xFFFFull);
  x = ((x & 0x0000FF000000FF00ull) << 8) | (x & 0x000000FF000000FFull);
  x = ((x & 0x00F000F000F000F0ull) << 4) | (x & 0x000F000F000F000Full);
  const uint64_t letters = ((x + kOnes * 0x06) >> 4) & kOnes;  // digits 10 to 15
  return __builtin_bswap64(x + kOnes * 0x30 + letters * 7);
}

}  // namespace hex_detail

// Writes the low digits of value into width characters, most significant
// first, zero-padded (-1 in 8 digits is FFFFFFFF). Widths 4 and 8, the
// trailers' fields, are written in one step.
inline void writeHex(char* field, int width, uint32_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    if (width == 8 || width == 4) {
      const uint64_t characters = hex_detail::digitCharacters(value);
      if (width == 8) {
        std::memcpy(field, &characters, 8);
      } else {
        const auto low = static_cast<uint32_t>(characters >> 32);
        std::memcpy(field, &low, 4);
      }
      return;
    }
  }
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

namespace hex_detail {

// Four digits by table, checked together: no branch but the last.
inline bool readFour(const char* field, uint32_t& value) {
  const int32_t a = kHexDigitValues[static_cast<uint8_t>(field[0])];
  const int32_t b = kHexDigitValues[static_cast<uint8_t>(field[1])];
  const int32_t c = kHexDigitValues[static_cast<uint8_t>(field[2])];
  const int32_t d = kHexDigitValues[static_cast<uint8_t>(field[3])];
  if ((a | b | c | d) < 0) return false;
  value = static_cast<uint32_t>(a << 12 | b << 8 | c << 4 | d);
  return true;
}

}  // namespace hex_detail

// Reads width characters; false for anything but '0'-'9' and 'A'-'F'.
// Fields of 4 and 8 digits (lengths, signatures) are read four digits a
// step; other widths a character at a time.
inline bool readHex(const char* field, int width, uint32_t& value) {
  if (width == 4) return hex_detail::readFour(field, value);
  if (width == 8) {
    uint32_t high, low;
    if (!hex_detail::readFour(field, high) || !hex_detail::readFour(field + 4, low)) return false;
    value = high << 16 | low;
    return true;
  }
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
