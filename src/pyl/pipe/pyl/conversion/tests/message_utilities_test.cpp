#include <cstring>
#include <string>

#include "conversion/message_utilities.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/trailer_code.h"

namespace pyl::test {
namespace {

class MessageUtilitiesTest : public CoreTest {};

TEST_F(MessageUtilitiesTest, ChecksumMatchesTheStandardCrc) {
  uint32_t crc = 1;
  pylChecksumData(1, "", 0, &crc);
  EXPECT_EQ(crc, 0u);
  pylChecksumData(1, "123456789", 9, &crc);
  EXPECT_EQ(crc, 0xCBF43926u);
  pylChecksumData(0, "1", 1, &crc);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

TEST_F(MessageUtilitiesTest, ConvertStringGoesThroughTheCodePages) {
  char out[2] = {};
  pylConvertString("A", out, 1, 0);
  EXPECT_EQ(static_cast<uint8_t>(out[0]), 0xC1);
  pylConvertString("\xC1", out, 1, 1);
  EXPECT_EQ(out[0], 'A');
  pylConvertString(nullptr, out, 1, 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

TEST_F(MessageUtilitiesTest, TranslateStringMapsTheServiceFailures) {
  char out[2];
  EXPECT_EQ(pylTranslateString(500, out, 2, 850, "abc", 3, nullptr), 0);
  EXPECT_RECORDED(PYLRC_BUFFER_TOO_SMALL, 2);
  clearErrors();
  EXPECT_EQ(pylTranslateString(500, out, -1, 850, "a", 1, nullptr), 0);
  EXPECT_RECORDED(PYLRC_INVALID_OPTIONS, 1);
  clearErrors();
  EXPECT_EQ(pylTranslateString(4242, out, 2, 850, "a", 1, nullptr), 0);
  EXPECT_RECORDED(PYLRC_CONFIG_ERROR, 3);
}

TEST_F(MessageUtilitiesTest, TrailerTablesRoundTrip) {
  // Both EBCDIC line feeds read as the local one, so the local byte whose
  // EBCDIC form is 0x15 comes back as a line feed; every other byte round-trips.
  EXPECT_EQ(localToEbcdic(0xDA), 0x15);
  EXPECT_EQ(ebcdicToLocal(0x15), 0x0A);
  EXPECT_EQ(ebcdicToLocal(0x25), 0x0A);
  for (int b = 0; b < 256; ++b) {
    if (b == 0xDA) continue;
    EXPECT_EQ(ebcdicToLocal(localToEbcdic(static_cast<uint8_t>(b))), b) << b;
  }
}

TEST_F(MessageUtilitiesTest, NormaliseModes) {
  char text[] = "AB";
  EXPECT_EQ(pylDoNormaliseData(nullptr, text, 2, 0), 1);
  EXPECT_STREQ(text, "AB");
  EXPECT_EQ(pylDoNormaliseData(nullptr, text, 2, 1), 1);
  EXPECT_EQ(static_cast<uint8_t>(text[0]), 0xC1);
  EXPECT_EQ(pylDoLocaliseData(nullptr, text, 2, 1), 1);
  EXPECT_STREQ(text, "AB");
  EXPECT_EQ(pylDoNormaliseData(nullptr, text, 2, 2), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

TEST_F(MessageUtilitiesTest, SubjectStyles) {
  char subject[PYL_SUBJECT_FIELD] = {};
  std::strcpy(subject, "a.b.>");
  EXPECT_EQ(pylConvertSubjectStyle(subject, 1, 2), 1);
  EXPECT_STREQ(subject, "a/b/*");
  EXPECT_EQ(pylConvertSubjectStyle(subject, 2, 1), 1);
  EXPECT_STREQ(subject, "a.b.>");
  std::strcpy(subject, "x.y/z");
  EXPECT_EQ(pylConvertSubjectStyle(subject, 2, 1), 1);
  EXPECT_STREQ(subject, "x.y.z");
  EXPECT_EQ(pylConvertSubjectStyle(subject, 2, 3), 1);
  EXPECT_EQ(pylConvertSubjectStyle(subject, 1, 4), 0);
}

}  // namespace
}  // namespace pyl::test
