#include <gtest/gtest.h>

#include <string>

#include "cwo/nls1.h"

namespace {

struct Translation {
  int32_t from;
  int32_t to;
  std::string source;
  std::string expected;
};

class TranslateStringTest : public ::testing::TestWithParam<Translation> {};

TEST_P(TranslateStringTest, ConvertsAndRoundTrips) {
  const Translation& t = GetParam();
  char out[64] = {};
  int32_t error = -1;
  const int32_t n = NLS1_TranslateString(t.to, out, sizeof out, t.from, t.source.data(),
                                         static_cast<int32_t>(t.source.size()), nullptr, 0, &error);
  ASSERT_EQ(n, static_cast<int32_t>(t.expected.size()));
  EXPECT_EQ(error, NLS1_NO_ERROR);
  EXPECT_EQ(std::string(out, n), t.expected);

  char back[64] = {};
  const int32_t m =
      NLS1_TranslateString(t.from, back, sizeof back, t.to, out, n, nullptr, 0, &error);
  EXPECT_EQ(std::string(back, m), t.source);
}

INSTANTIATE_TEST_SUITE_P(CodePages, TranslateStringTest,
                         ::testing::Values(Translation{850, 500, "A", "\xC1"},
                                           Translation{850, 37, "Az9", "\xC1\xA9\xF9"},
                                           Translation{1252, 57352, "caf\xE9", "caf\xC3\xA9"},
                                           Translation{819, 850, "\xE9", "\x82"},
                                           Translation{57352, 500, "[]", "\x4A\x5A"}));

TEST(TranslateStringFailures, ReportsTheCodesCallersRead) {
  char out[2];
  int32_t error = 0;
  EXPECT_EQ(NLS1_TranslateString(500, out, sizeof out, 850, "abc", 3, nullptr, 0, &error), -1);
  EXPECT_EQ(error, NLS1_BUFFER_TOO_SMALL);
  EXPECT_EQ(NLS1_TranslateString(500, out, sizeof out, 850, "a", 1, nullptr, 7, &error), -1);
  EXPECT_EQ(error, NLS1_INVALID_OPTION);
  EXPECT_EQ(NLS1_TranslateString(500, out, sizeof out, 850, nullptr, 1, nullptr, 0, &error), -1);
  EXPECT_EQ(error, NLS1_INVALID_OPTION);
  EXPECT_EQ(NLS1_TranslateString(4242, out, sizeof out, 850, "a", 1, nullptr, 0, &error), -1);
  EXPECT_EQ(error, NLS1_INVALID_CODEPAGE);
  EXPECT_EQ(NLS1_TranslateString(850, out, sizeof out, 57352, "\xFF", 1, nullptr, 0, &error), -1);
  EXPECT_EQ(error, NLS1_CONVERSION_FAILED);
}

}  // namespace
