// The identifiers' hex digits: the vector forms give what the portable
// ones give, for every byte at every place.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "hex_digits.h"

namespace {

using namespace mqsc;

// The base text of the reading test must hold two characters for each of these bytes, 48 in all,
// and that test asserts it first.
constexpr size_t kBytes = 24;

TEST(HexDigits, BytesBecomeTheirUpperCaseDigits) {
  std::vector<uint8_t> bytes(kBytes);
  for (int value = 0; value < 256; ++value) {
    for (size_t at = 0; at < kBytes; ++at) {
      // 37 is odd, so the neighbours all differ modulo 256, and a digit written at the wrong place
      // changes the text.
      for (size_t i = 0; i < kBytes; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
      bytes[at] = static_cast<uint8_t>(value);
      std::string digits(2 * kBytes, '\0'), expected(2 * kBytes, '\0');
      hexFromBytes(bytes.data(), kBytes, digits.data());
      portable::hexFromBytes(bytes.data(), kBytes, expected.data());
      ASSERT_EQ(digits, expected) << "byte " << value << " at " << at;
      // The digits are also held against a plain table, since a mistake shared by both forms would
      // pass the comparison above: 0xAF must give 'A' and then 'F'.
      const char* hex = "0123456789ABCDEF";
      ASSERT_EQ(digits[2 * at], hex[value >> 4]);
      ASSERT_EQ(digits[2 * at + 1], hex[value & 0xF]);
    }
  }
}

TEST(HexDigits, EveryCharacterAtEveryPlaceIsReadAsThePortableFormReadsIt) {
  const std::string base = "0123456789abcdefABCDEF0f1e2d3c4b5a69788796A5B4C3";
  ASSERT_EQ(base.size(), 2 * kBytes);
  for (size_t at = 0; at < base.size(); ++at) {
    for (int c = 0; c < 256; ++c) {
      std::string text = base;
      text[at] = static_cast<char>(c);
      // Both buffers start alike but are compared only after a successful read; what a refused
      // text leaves in them is not laid down here.
      std::vector<uint8_t> got(kBytes, 0xAA), expected(kBytes, 0xAA);
      const bool read = bytesFromHex(text.data(), kBytes, got.data());
      const bool expectedRead = portable::bytesFromHex(text.data(), kBytes, expected.data());
      ASSERT_EQ(read, expectedRead) << "character " << c << " at " << at;
      ASSERT_EQ(read, std::isxdigit(c) != 0) << "character " << c << " at " << at;
      if (read) {
        ASSERT_EQ(got, expected) << "character " << c << " at " << at;
      }
    }
  }
}

TEST(HexDigits, DigitsReadBackAsTheirBytes) {
  std::vector<uint8_t> bytes(kBytes), back(kBytes);
  for (int round = 0; round < 256; ++round) {
    // The sum wraps modulo 256, so over the 256 rounds each place takes every byte value once.
    for (size_t i = 0; i < kBytes; ++i) bytes[i] = static_cast<uint8_t>(round + i * 101);
    std::string digits(2 * kBytes, '\0');
    hexFromBytes(bytes.data(), kBytes, digits.data());
    ASSERT_TRUE(bytesFromHex(digits.data(), kBytes, back.data()));
    ASSERT_EQ(back, bytes);
  }
}

}  // namespace
