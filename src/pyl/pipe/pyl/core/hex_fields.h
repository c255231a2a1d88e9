// Fixed-width fields of upper-case hexadecimal digits, the number format of
// every text trailer.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pyl {

// The two codes trailer text is written in: the local code and EBCDIC
// (code page 500), the values of the trailers' code modes. Fields are read
// and written in the message's code directly, without a translated copy.
inline constexpr uint32_t kHexLocal = 0;
inline constexpr uint32_t kHexEbcdic = 1;

namespace hex_detail {

inline constexpr uint64_t kOnes = 0x0101010101010101ull;

// The eight digits of value as characters, the most significant at the
// lowest address once stored (little-endian machines only). Local digits
// are 0x30-0x39 and 0x41-0x46, EBCDIC digits 0xF0-0xF9 and 0xC1-0xC6; no
// byte carries into the next.
inline constexpr uint64_t digitCharacters(uint32_t value, uint32_t code) {
  uint64_t x = value;
  x = ((x & 0xFFFF0000ull) << 16) | (x & 0xFFFFull);
  x = ((x & 0x0000FF000000FF00ull) << 8) | (x & 0x000000FF000000FFull);
  x = ((x & 0x00F000F000F000F0ull) << 4) | (x & 0x000F000F000F000Full);
  const uint64_t letters = ((x + kOnes * 0x06) >> 4) & kOnes;  // digits 10 to 15
  const uint64_t characters =
      code == kHexEbcdic ? x + kOnes * 0xF0 - letters * 0x39 : x + kOnes * 0x30 + letters * 7;
  return __builtin_bswap64(characters);
}

// The value of each character as a hexadecimal digit in a code, -1 for a
// non-digit.
constexpr std::array<int8_t, 256> digitValues(uint8_t zero, uint8_t letterA) {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values[zero + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) values[letterA + i] = static_cast<int8_t>(10 + i);
  return values;
}
inline constexpr std::array<int8_t, 256> kLocalValues = digitValues('0', 'A');
inline constexpr std::array<int8_t, 256> kEbcdicValues = digitValues(0xF0, 0xC1);

inline const std::array<int8_t, 256>& valuesOf(uint32_t code) {
  return code == kHexEbcdic ? kEbcdicValues : kLocalValues;
}

}  // namespace hex_detail

// Writes the low digits of value into width characters of the code, most
// significant first, zero-padded (-1 in 8 digits is FFFFFFFF). Widths 4
// and 8, the trailers' fields, are written in one step.
inline void writeHexIn(uint32_t code, char* field, int width, uint32_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    if (width == 8 || width == 4) {
      const uint64_t characters = hex_detail::digitCharacters(value, code);
      if (width == 8) {
        std::memcpy(field, &characters, 8);
      } else {
        const auto low = static_cast<uint32_t>(characters >> 32);
        std::memcpy(field, &low, 4);
      }
      return;
    }
  }
  for (int i = width - 1; i >= 0; --i) {
    const auto bytes = hex_detail::digitCharacters(value & 0xF, code);
    field[i] = static_cast<char>(bytes >> 56);
    value >>= 4;
  }
}

// Writes count four-digit fields one after another (the low digits of
// each value), two at a time as one field of eight.
[[gnu::always_inline]] inline void writeHexFours(uint32_t code, char* out, const uint32_t* values,
                                                 uint32_t count) {
  uint32_t i = 0;
  for (; count - i >= 2; i += 2)
    writeHexIn(code, out + 4 * i, 8, (values[i] & 0xFFFF) << 16 | (values[i + 1] & 0xFFFF));
  if (i < count) writeHexIn(code, out + 4 * i, 4, values[i]);
}

inline void writeHex(char* field, int width, uint32_t value) {
  writeHexIn(kHexLocal, field, width, value);
}

namespace hex_detail {

// Four digits by table, checked together: no branch but the last.
inline bool readFour(const std::array<int8_t, 256>& values, const char* field, uint32_t& value) {
  const int32_t a = values[static_cast<uint8_t>(field[0])];
  const int32_t b = values[static_cast<uint8_t>(field[1])];
  const int32_t c = values[static_cast<uint8_t>(field[2])];
  const int32_t d = values[static_cast<uint8_t>(field[3])];
  if ((a | b | c | d) < 0) return false;
  value = static_cast<uint32_t>(a << 12 | b << 8 | c << 4 | d);
  return true;
}

}  // namespace hex_detail

// Reads width characters of the code; false for anything but its '0'-'9'
// and 'A'-'F'. Fields of 4 and 8 digits (lengths, signatures) are read four
// digits a step; other widths a character at a time.
inline bool readHexIn(uint32_t code, const char* field, int width, uint32_t& value) {
  const std::array<int8_t, 256>& values = hex_detail::valuesOf(code);
  if (width == 4) return hex_detail::readFour(values, field, value);
  if (width == 8) {
    uint32_t high, low;
    if (!hex_detail::readFour(values, field, high) || !hex_detail::readFour(values, field + 4, low))
      return false;
    value = high << 16 | low;
    return true;
  }
  uint32_t result = 0;
  for (int i = 0; i < width; ++i) {
    const int8_t digit = values[static_cast<uint8_t>(field[i])];
    if (digit < 0) return false;
    result = (result << 4) | static_cast<uint32_t>(digit);
  }
  value = result;
  return true;
}

// Reads count fields of four characters each, one after another from
// text, into values; false when any character is not a digit of the code
// (values then hold nothing of use). One check for all of them: a
// non-digit's -1 sets every bit of its field's value from its place up.
[[gnu::always_inline]] inline bool readHexFours(uint32_t code, const char* text, uint32_t count,
                                                uint32_t* values) {
  const std::array<int8_t, 256>& digits = hex_detail::valuesOf(code);
  uint32_t all = 0;
  // Runs are a few fields long and their count mostly fixed: written out.
#pragma GCC unroll 16
  for (uint32_t i = 0; i < count; ++i) {
    const auto* field = reinterpret_cast<const uint8_t*>(text + 4 * i);
    const auto digit = [&digits](uint8_t c) { return static_cast<uint32_t>(digits[c]); };
    const uint32_t value =
        digit(field[0]) << 12 | digit(field[1]) << 8 | digit(field[2]) << 4 | digit(field[3]);
    all |= value;
    values[i] = value;
  }
  return all <= 0xFFFF;
}

inline bool readHex(const char* field, int width, uint32_t& value) {
  return readHexIn(kHexLocal, field, width, value);
}

// A field read at an offset of a text whose length is known: false when the
// field does not lie inside it or is not hexadecimal in the code.
inline bool readHexAt(const char* text, size_t length, size_t offset, int width, uint32_t& value,
                      uint32_t code = kHexLocal) {
  if (offset > length || length - offset < static_cast<size_t>(width)) return false;
  return readHexIn(code, text + offset, width, value);
}

}  // namespace pyl
