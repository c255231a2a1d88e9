// Fields read and written in the wire code directly must be what the
// translated copy gave: every byte, every width.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "core/ete_info.h"
#include "core/hex_fields.h"
#include "trailers/trailer_code.h"

namespace pyl {
namespace {

TEST(TrailerCode, EbcdicFieldsReadAsTheirLocalisedCopy) {
  for (int width = 1; width <= 8; ++width)
    for (int position = 0; position < width; ++position)
      for (int byte = 0; byte < 256; ++byte) {
        std::string field(static_cast<size_t>(width), static_cast<char>(0xF7));  // EBCDIC '7'
        field[static_cast<size_t>(position)] = static_cast<char>(byte);
        std::string copy = field;
        pylDoLocaliseData(nullptr, copy.data(), static_cast<uint32_t>(width), PYLCODE_EBCDIC);
        uint32_t expected = 0xDEADBEEF, got = 0xDEADBEEF;
        const bool expectedOk = readHex(copy.data(), width, expected);
        ASSERT_EQ(readHexIn(PYLCODE_EBCDIC, field.data(), width, got), expectedOk)
            << "width " << width << " byte " << byte;
        if (expectedOk) {
          EXPECT_EQ(got, expected);
        }
      }
}

TEST(TrailerCode, EbcdicFieldsWriteAsTheirNormalisedLocalForm) {
  std::mt19937 random(2718);
  for (int round = 0; round < 3000; ++round) {
    const uint32_t value = round < 16 ? 0xFFFFFFFFu >> (2 * round) : random();
    for (int width = 1; width <= 8; ++width) {
      // Strings of the field's width: nothing is copied out of a fixed
      // array by a length the compiler cannot bound.
      const auto size = static_cast<size_t>(width);
      std::string expected(size, '\0');
      writeHex(expected.data(), width, value);
      pylDoNormaliseData(nullptr, expected.data(), static_cast<uint32_t>(width), PYLCODE_EBCDIC);
      std::string got(size + 2, '#');
      writeHexIn(PYLCODE_EBCDIC, got.data() + 1, width, value);
      EXPECT_EQ(got.substr(1, size), expected) << value;
      EXPECT_EQ(got.front(), '#');
      EXPECT_EQ(got.back(), '#');
    }
  }
}

TEST(TrailerCode, TextCopiedIntoEachCodeAsTranslatedInPlace) {
  std::string text(256, '\0');
  for (int byte = 0; byte < 256; ++byte) text[static_cast<size_t>(byte)] = static_cast<char>(byte);
  for (uint32_t mode : {PYLCODE_LOCAL, PYLCODE_EBCDIC}) {
    std::string expected = text;
    pylDoNormaliseData(nullptr, expected.data(), 256, mode);
    std::string got(256, '#');
    copyNormalised(got.data(), text.data(), 256, mode);
    EXPECT_EQ(got, expected) << "mode " << mode;
  }
}

// Header text localised in place without the traced call: what the call
// gives, for every byte and every length around the eight-byte steps.
TEST(TrailerCode, HeaderTextLocalisedAsTheCallDoes) {
  std::string text(40, '\0');
  for (int start = 0; start < 256; start += 40) {
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(start + i);
    for (uint32_t mode : {PYLCODE_LOCAL, PYLCODE_EBCDIC}) {
      for (uint32_t length = 0; length <= 33; ++length) {
        std::string expected = text;
        std::string got = text;
        pylDoLocaliseData(nullptr, expected.data(), length, mode);
        localiseHexText(got.data(), length, mode);
        EXPECT_EQ(got, expected) << "mode " << mode << " length " << length << " from " << start;
      }
    }
  }
  // Header text: EBCDIC digits and letters with any one byte changed.
  const std::string digits = "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xC1\xC2\xC3\xC4\xC5\xC6";
  const std::string header = digits + digits.substr(0, 8);
  for (size_t position = 0; position < header.size(); ++position)
    for (int byte = 0; byte < 256; ++byte) {
      std::string expected = header;
      expected[position] = static_cast<char>(byte);
      std::string got = expected;
      pylDoLocaliseData(nullptr, expected.data(), 24, PYLCODE_EBCDIC);
      localiseHexText(got.data(), 24, PYLCODE_EBCDIC);
      ASSERT_EQ(got, expected) << "byte " << byte << " at " << position;
    }
}

TEST(TrailerCode, TextsOfEveryLengthCopiedByteForByte) {
  // Lengths around the eight-byte steps, from an odd place in the text.
  std::string text(64, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(37 * i + 11);
  for (uint32_t length = 0; length <= 40; ++length) {
    std::string normalised(48, '#');
    std::string localised(48, '#');
    copyNormalised(normalised.data(), text.data() + 3, length, PYLCODE_EBCDIC);
    copyLocalised(localised.data(), text.data() + 3, length, PYLCODE_EBCDIC);
    for (uint32_t i = 0; i < length; ++i) {
      const auto byte = static_cast<uint8_t>(text[3 + i]);
      EXPECT_EQ(static_cast<uint8_t>(normalised[i]), localToEbcdic(byte)) << length << " " << i;
      EXPECT_EQ(static_cast<uint8_t>(localised[i]), ebcdicToLocal(byte)) << length << " " << i;
    }
    EXPECT_EQ(normalised.substr(length), std::string(48 - length, '#')) << length;
    EXPECT_EQ(localised.substr(length), std::string(48 - length, '#')) << length;
  }
}

// Every pair of bytes, at even and odd places, both ways: as each byte
// alone translates.
TEST(TrailerCode, EveryPairOfBytesTranslatesAsEachByteDoes) {
  std::string pairs(2 * 65536 + 1, '\0');
  for (uint32_t i = 0; i < 65536; ++i) {
    pairs[1 + 2 * i] = static_cast<char>(i & 0xFF);
    pairs[2 + 2 * i] = static_cast<char>(i >> 8);
  }
  for (size_t start : {0, 1}) {
    const auto length = static_cast<uint32_t>(pairs.size() - start);
    std::string normalised = pairs, localised = pairs;
    pylDoNormaliseData(nullptr, normalised.data() + start, length, PYLCODE_EBCDIC);
    pylDoLocaliseData(nullptr, localised.data() + start, length, PYLCODE_EBCDIC);
    for (size_t i = start; i < pairs.size(); ++i) {
      const auto byte = static_cast<uint8_t>(pairs[i]);
      ASSERT_EQ(static_cast<uint8_t>(normalised[i]), localToEbcdic(byte)) << start << " " << i;
      ASSERT_EQ(static_cast<uint8_t>(localised[i]), ebcdicToLocal(byte)) << start << " " << i;
    }
  }
}

// A connection's trailers through its memo: each translation, in place or
// copied, is the one the tables give, whatever the memo held before: the
// same bytes, some changed, shorter, longer than the memo.
TEST(TrailerCode, TrailersThroughTheMemoTranslateAsTheTablesDo) {
  std::mt19937 random(1414);
  auto randomText = [&random](size_t size) {
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(random());
    return text;
  };
  const std::string first = randomText(700);
  std::string changed = first;
  changed[5] ^= 1;
  changed[40] ^= 0x20;
  changed[511] ^= 7;
  changed[600] ^= 9;
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"first", first.substr(0, 300)},
      {"again", first.substr(0, 300)},
      {"some changed", changed.substr(0, 300)},
      {"shorter", changed.substr(0, 37)},
      {"longer than the memo", changed},
      {"the same long one", changed},
      {"back to the first", first},
      {"empty", std::string()},
      {"all new", randomText(513)},
  };
  for (const bool normalise : {true, false}) {
    for (const bool inPlace : {false, true}) {
      PylEteCodeMemo* memo = nullptr;
      for (const Case& c : cases) {
        const auto size = static_cast<uint32_t>(c.text.size());
        std::string expected(c.text.size(), '#');
        if (normalise)
          copyNormalised(expected.data(), c.text.data(), size, PYLCODE_EBCDIC);
        else
          copyLocalised(expected.data(), c.text.data(), size, PYLCODE_EBCDIC);
        std::string got = inPlace ? c.text : std::string(c.text.size(), '#');
        const char* from = inPlace ? got.data() : c.text.data();
        if (normalise)
          normaliseRemembered(memo, got.data(), from, size);
        else
          localiseRemembered(memo, got.data(), from, size);
        EXPECT_EQ(got, expected) << c.name << (normalise ? " normalised" : " localised")
                                 << (inPlace ? " in place" : " copied");
      }
      ASSERT_NE(memo, nullptr);
      EXPECT_EQ(memo->length, PYLETE_CODE_MEMO);  // the last text covered it all
      std::free(memo);
    }
  }
}

}  // namespace
}  // namespace pyl
