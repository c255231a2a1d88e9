// Message texts and report headers.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "secret_mask.h"
#include "yixerf/yixerf.h"

namespace {

std::string format(const char* text, const char* i1, const char* i2, uint32_t length,
                   const char* i3 = nullptr, const char* i4 = nullptr) {
  char buffer[512];
  std::memset(buffer, 'x', sizeof buffer);
  yixFormatError(text, i1, i2, i3, i4, buffer, length);
  return buffer;
}

struct FormatCase {
  const char* text;
  const char* insert1;
  const char* insert2;
  uint32_t length;
  const char* expected;
};

class FormatError : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatError, ExpandsWithinTheBuffer) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(format(c.text, c.insert1, c.insert2, c.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatError,
                         ::testing::Values(FormatCase{"%1 %2 %%", "a", nullptr, 64, "a (null) %"},
                                           FormatCase{"%1 %2 %%", "a", nullptr, 1, ""},
                                           FormatCase{"ab%1cd", "toolonginsert", nullptr, 10,
                                                      "ab%1cd"},
                                           FormatCase{"ab%1cd", "xy", nullptr, 5, "abxy"},
                                           FormatCase{"%x%5%", "a", "b", 64, "%x%5%"},
                                           FormatCase{"abcdef", nullptr, nullptr, 4, "abc"},
                                           FormatCase{"%2%1", "one", "two", 64, "twoone"}));

TEST(FormatErrorInserts, ThreeAndFourAreExpandedToo) {
  EXPECT_EQ(format("%3-%4", nullptr, nullptr, 64, "c", "d"), "c-d");
}

TEST(FormatErrorInserts, SecretsInInsertsAreMasked) {
  EXPECT_EQ(format("bind failed: %1", "user=admin Password=s3cr3t;host=x", nullptr, 128),
            "bind failed: user=admin Password=********;host=x");
  EXPECT_EQ(yixerf::maskSecrets("pwd : abc, SECRET=zz"), "pwd : ********, SECRET=********");
  EXPECT_EQ(yixerf::maskSecrets("password= "), "password= ");
}

TEST(FormatHeader, NameInBrackets) {
  char buffer[64];
  yixFormatHeader(nullptr, YIX_HEADER_NAME, "name", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "[name]");
  yixFormatHeader(nullptr, YIX_HEADER_NAME, "name", buffer, 5);
  EXPECT_STREQ(buffer, "[]");  // each part only when it fits
  yixFormatHeader(nullptr, 2, "name", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

TEST(FormatHeader, DateTimeAndSeverityWord) {
  const yixXcptDesc error{0x80000005, {}, ""};
  const yixXcptDesc warning{0x4000000F, {}, ""};
  const yixXcptDesc info{0x0000000E, {}, ""};
  char buffer[64];
  const std::regex stamp(R"(\d{4}/\d{2}/\d{2},\d{2}:\d{2}:\d{2})");
  for (auto [desc, word] : {std::pair{&error, ",Error "}, std::pair{&warning, ",Warning "},
                            std::pair{&info, ",Information "}}) {
    yixFormatHeader(desc, YIX_HEADER_TIME | YIX_HEADER_NAME, "C", buffer, sizeof buffer);
    const std::string text = buffer;
    ASSERT_GE(text.size(), 19u);
    EXPECT_TRUE(std::regex_match(text.substr(0, 19), stamp)) << text;
    EXPECT_EQ(text.substr(19), std::string(word) + "[C]");
  }
  yixFormatHeader(&error, YIX_HEADER_TIME, "C", buffer, 19);
  EXPECT_STREQ(buffer, ",Error ");  // the stamp needs 20 bytes with its terminator
}

}  // namespace
