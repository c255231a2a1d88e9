/*
 * Compares the hexadecimal field readers and writers with plain reference code. readHexByCharacter
 * decodes a field one character at a time, and expectSameAsByCharacter holds readHexIn to it,
 * first on whether the field is accepted and then on the value. Tests feed that pair fields with
 * one byte changed and fields from a seeded generator, while runs of four-digit fields are checked
 * against the same reference. Written text is compared with digits built by hand or with
 * single-field writes, or is read back.
 */
#include "core/hex_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace pyl {
namespace {

// One character at a time, as the fields are defined: '0'-'9' and 'A'-'F'
// of the local code or of EBCDIC.
bool readHexByCharacter(const char* field, int width, uint32_t& value, uint32_t code = kHexLocal) {
  const int zero = code == kHexEbcdic ? 0xF0 : '0';
  const int letterA = code == kHexEbcdic ? 0xC1 : 'A';
  uint32_t result = 0;
  for (int i = 0; i < width; ++i) {
    // Goes through uint8_t because, where char is signed, an EBCDIC digit such as 0xF7 would turn
    // negative and match neither range.
    const int c = static_cast<uint8_t>(field[i]);
    uint32_t digit;
    if (c >= zero && c <= zero + 9)
      digit = static_cast<uint32_t>(c - zero);
    else if (c >= letterA && c <= letterA + 5)
      digit = static_cast<uint32_t>(c - letterA + 10);
    else
      return false;
    // Moves the earlier digits up four bits: "0010" passes through 0, 0 and 1 to 16. Eight digits
    // fill the 32 bits.
    result = (result << 4) | digit;
  }
  // Set only after the whole field has passed, so a refused field leaves the caller's value
  // untouched. Width 0 skips the loop and succeeds with 0.
  value = result;
  return true;
}

void expectSameAsByCharacter(const std::string& field, uint32_t code = kHexLocal) {
  uint32_t expected = 0xDEADBEEF, got = 0xDEADBEEF;
  const int width = static_cast<int>(field.size());
  const bool expectedOk = readHexByCharacter(field.data(), width, expected, code);
  // A failed ASSERT_EQ returns from this helper only, so the value check is skipped but the
  // calling test's loop goes on.
  ASSERT_EQ(readHexIn(code, field.data(), width, got), expectedOk) << field;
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

// Runs of four-digit fields against the fields read one by one, in both
// codes: every byte value in every position of a run of three fields, the
// others digits and letters.
TEST(HexFields, RunsOfFourAgreeWithSingleFieldsInBothCodes) {
  for (const uint32_t code : {kHexLocal, kHexEbcdic}) {
    const char seven = static_cast<char>(code == kHexEbcdic ? 0xF7 : '7');
    const char letterC = static_cast<char>(code == kHexEbcdic ? 0xC3 : 'C');
    for (size_t position = 0; position < 12; ++position)
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(12, seven);
        // Five places on, wrapping at 12, is always in another field than the tested byte:
        // position 9 puts the letter at 2.
        text[(position + 5) % 12] = letterC;
        text[position] = static_cast<char>(byte);
        // A bad byte behind the run must not matter: with one at position 9, counts 1 and 2 are
        // still accepted and count 3 is refused.
        for (uint32_t count = 1; count <= 3; ++count) {
          uint32_t expected[3] = {}, got[3] = {};
          bool expectedOk = true;
          for (uint32_t i = 0; i < count; ++i)
            expectedOk =
                expectedOk && readHexByCharacter(text.data() + 4 * i, 4, expected[i], code);
          ASSERT_EQ(readHexFours(code, text.data(), count, got), expectedOk)
              << "code " << code << " count " << count << " byte " << byte;
          for (uint32_t i = 0; expectedOk && i < count; ++i) ASSERT_EQ(got[i], expected[i]);
        }
      }
  }
}

TEST(HexFields, RandomFieldsAgreeWithTheDefinition) {
  std::mt19937 random(12345);
  const std::string alphabet =
      "0123456789ABCDEFabcdefG/:@`\x80\xC0\xC1\xC6\xC7\xEF\xF0\xF5\xF9\xFA\xFF";
  for (int round = 0; round < 20000; ++round) {
    // Widths run from 0 to 8, so the empty field is drawn too.
    std::string field(static_cast<size_t>(random() % 9), '0');
    for (char& c : field) c = alphabet[random() % alphabet.size()];
    expectSameAsByCharacter(field, kHexLocal);
    expectSameAsByCharacter(field, kHexEbcdic);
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
    // The first sixteen rounds shift by 0, 2, up to 30 bits, giving 0xFFFFFFFF, 0x3FFFFFFF and so
    // on down to 3.
    const uint32_t value = round < 16 ? 0xFFFFFFFFu >> (2 * round) : random();
    for (int width = 1; width <= 8; ++width) {
      std::string expected(static_cast<size_t>(width), ' ');
      // Digits are taken from the low end, so a value too wide for the field loses its high
      // digits: 0x12345 in width 4 is "2345".
      uint32_t rest = value;
      for (int i = width - 1; i >= 0; --i, rest >>= 4)
        expected[static_cast<size_t>(i)] = "0123456789ABCDEF"[rest & 0xF];
      char field[10];
      // Leaves a guard character on each side of the field; at width 8 the digits take indexes 1
      // to 8 and the last guard is index 9.
      std::memset(field, '#', sizeof field);
      writeHex(field + 1, width, value);
      EXPECT_EQ(std::string(field + 1, static_cast<size_t>(width)), expected) << value;
      EXPECT_EQ(field[0], '#');
      EXPECT_EQ(field[width + 1], '#') << "width " << width;
    }
  }
}

TEST(HexFields, RunsOfFourAreWrittenAsSingleFieldsInBothCodes) {
  std::mt19937 random(777);
  for (const uint32_t code : {kHexLocal, kHexEbcdic})
    for (int round = 0; round < 2000; ++round)
      for (uint32_t count = 1; count <= 5; ++count) {
        uint32_t values[5];
        for (uint32_t& value : values) value = round < 4 ? 0xFFFFFFFFu >> (8 * round) : random();
        // One guard before and one after the run, so comparing whole strings also shows a write
        // just outside it.
        std::string expected(4 * count + 2, '#'), got(4 * count + 2, '#');
        for (uint32_t i = 0; i < count; ++i) writeHexIn(code, &expected[1 + 4 * i], 4, values[i]);
        writeHexFours(code, &got[1], values, count);
        ASSERT_EQ(got, expected) << "code " << code << " count " << count;
      }
}

}  // namespace
}  // namespace pyl
