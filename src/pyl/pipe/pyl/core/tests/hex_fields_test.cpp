#include "core/hex_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace pyl {
namespace {

// One character at a time, as the fields are defined.
bool readHexByCharacter(const char* field, int width, uint32_t& value) {
  uint32_t result = 0;
  for (int i = 0; i < width; ++i) {
    const char c = field[i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return false;
    result = (result << 4) | digit;
  }
  value = result;
  return true;
}

void expectSameAsByCharacter(const std::string& field) {
  uint32_t expected = 0xDEADBEEF, got = 0xDEADBEEF;
  const int width = static_cast<int>(field.size());
  const bool expectedOk = readHexByCharacter(field.data(), width, expected);
  ASSERT_EQ(readHex(field.data(), width, got), expectedOk) << field;
  if (expectedOk) {
    EXPECT_EQ(got, expected) << field;
  }
}

TEST(HexFields, ReadsKnownFields) {
  const struct {
    const char* text;
    bool ok;
    uint32_t value;
  } cases[] = {
      {"", true, 0},
      {"0", true, 0},
      {"F", true, 15},
      {"0010", true, 16},
      {"FFFF", true, 0xFFFF},
      {"FFFFFFFF", true, 0xFFFFFFFF},
      {"12345678", true, 0x12345678},
      {"ABCDEF09", true, 0xABCDEF09},
      {"00a0", false, 0},
      {"00G0", false, 0},
      {"0 10", false, 0},
      {"1234567/", false, 0},
      {"@000", false, 0},
      {"000:", false, 0},
  };
  for (const auto& c : cases) {
    uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(readHex(c.text, static_cast<int>(std::strlen(c.text)), value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(HexFields, EveryByteInEveryPositionAgreesWithTheDefinition) {
  for (int width = 1; width <= 8; ++width)
    for (int position = 0; position < width; ++position)
      for (int byte = 0; byte < 256; ++byte) {
        std::string field(static_cast<size_t>(width), '7');
        field[static_cast<size_t>(position)] = static_cast<char>(byte);
        expectSameAsByCharacter(field);
      }
}

TEST(HexFields, RandomFieldsAgreeWithTheDefinition) {
  std::mt19937 random(12345);
  const std::string alphabet = "0123456789ABCDEFabcdefG/:@`\x80\xC1\xFF";
  for (int round = 0; round < 20000; ++round) {
    std::string field(static_cast<size_t>(random() % 9), '0');
    for (char& c : field) c = alphabet[random() % alphabet.size()];
    expectSameAsByCharacter(field);
  }
}

TEST(HexFields, WritesAndReadsBack) {
  for (const uint32_t value : {0u, 1u, 0xAu, 0x1234u, 0xFFFFu, 0x89ABCDEFu, 0xFFFFFFFFu}) {
    char field[8];
    writeHex(field, 8, value);
    uint32_t read = 0;
    ASSERT_TRUE(readHex(field, 8, read));
    EXPECT_EQ(read, value);
  }
}

TEST(HexFields, WritesEveryWidthAsTheDefinitionDoes) {
  std::mt19937 random(54321);
  for (int round = 0; round < 5000; ++round) {
    const uint32_t value = round < 16 ? 0xFFFFFFFFu >> (2 * round) : random();
    for (int width = 1; width <= 8; ++width) {
      std::string expected(static_cast<size_t>(width), ' ');
      uint32_t rest = value;
      for (int i = width - 1; i >= 0; --i, rest >>= 4)
        expected[static_cast<size_t>(i)] = "0123456789ABCDEF"[rest & 0xF];
      char field[10];
      std::memset(field, '#', sizeof field);
      writeHex(field + 1, width, value);
      EXPECT_EQ(std::string(field + 1, static_cast<size_t>(width)), expected) << value;
      EXPECT_EQ(field[0], '#');
      EXPECT_EQ(field[width + 1], '#') << "width " << width;
    }
  }
}

}  // namespace
}  // namespace pyl
