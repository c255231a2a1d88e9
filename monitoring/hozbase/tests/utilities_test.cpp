#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hozbase/text_fields.h"
#include "hozbase/theme_key.h"
#include "hozbase/time_value.h"
#include "trace_capture.h"

namespace hoz {
namespace {

std::string text(TimeValue t) { return std::to_string(t.seconds) + "," + std::to_string(t.millis); }

TEST(TimeValues, ArithmeticTable) {
  struct Case {
    const char* what;
    std::string got;
    std::string want;
  };
  const TimeValue unset = MaxTimeValue();
  const Case cases[] = {
      {"subtract", text(SubtractTime({10, 100}, {8, 900})), "1,200"},
      {"subtract plain", text(SubtractTime({10, 900}, {8, 100})), "2,800"},
      {"span", text(SpanTime({10, 100}, {8, 900})), "1,200"},
      {"span of a clock set back", text(SpanTime({8, 900}, {10, 100})), "0,0"},
      {"span within a second set back", text(SpanTime({8, 100}, {8, 900})), "0,0"},
      {"diff seconds", std::to_string(DiffSeconds({10, 100}, {8, 900})), "1"},
      {"elapsed", std::to_string(ElapsedSeconds({10, 100}, {8, 900})), "1"},
      {"elapsed since a time ahead", std::to_string(ElapsedSeconds({8, 900}, {10, 100})), "0"},
      {"elapsed within a second ahead", std::to_string(ElapsedSeconds({8, 100}, {8, 900})), "0"},
      {"add", text(AddTime({1, 600}, {2, 700})), "4,300"},
      {"add no carry", text(AddTime({1, 200}, {2, 700})), "3,900"},
      {"add overflows", std::to_string(AddTimeOverflows({UINT32_MAX, 600}, {0, 700})), "1"},
      {"add fits", std::to_string(AddTimeOverflows({5, 600}, {0, 700})), "0"},
      {"hundredths down", std::to_string(TimeToHundredths({3, 124})), "312"},
      {"hundredths up", std::to_string(TimeToHundredths({3, 125})), "313"},
      {"hundredths unset", std::to_string(TimeToHundredths({UINT32_MAX, 0})), "0"},
      {"hundredths max", std::to_string(TimeToHundredths(unset)), "0"},
      {"milliseconds", std::to_string(TimeToMilliseconds({3, 125})), "3125"},
      {"milliseconds max", std::to_string(TimeToMilliseconds(unset)), "0"},
      {"average", std::to_string(AverageHundredths({7, 0}, 2)), "350"},
      {"average none", std::to_string(AverageHundredths({7, 0}, 0)), "0"},
      {"divide", text(DivideTime({7, 500}, 2)), "3,750"},
      {"divide none", text(DivideTime({7, 500}, 0)), "0,0"},
      {"divide by a large count", text(DivideTime({4000000000u, 999}, 3000000000u)), "1,333"},
      {"average of a large count", std::to_string(AverageHundredths({4000000000u, 0}, 3000000000u)),
       "133"},
      {"min", text(MinTime({5, 900}, {6, 0})), "5,900"},
      {"max", text(MaxTime({5, 900}, {6, 0})), "6,0"},
      {"min same second", text(MinTime({5, 900}, {5, 10})), "5,10"},
      {"rate", std::to_string(ComputeRate(500, 10, 0)), "5000"},
      {"rate under a second", std::to_string(ComputeRate(500, 0, 999)), "0"},
      {"compare", std::to_string(CompareTime({5, 1}, {5, 2})), "-1"},
      {"compare seconds", std::to_string(CompareTime({6, 0}, {5, 999})), "1"},
      {"equal", std::to_string(EqualTime({5, 1}, {5, 1})), "1"},
      {"stamp", TimeStamp({0, 5}), "0700101000000005"},
      {"stamp 2026", TimeStamp({1798416000, 42}), "1261228000000042"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(TimeValues, StampFieldsAreExactlySixteen) {
  char field[20];
  std::memset(field, '#', sizeof field);
  FormatTimeStamp16(field, {0, 5});
  EXPECT_EQ(std::string(field, 17), "0700101000000005#");
  BlankTimeStamp16(field);
  EXPECT_EQ(std::string(field, 17), std::string(16, ' ') + "#");
}

TEST(TextFields, BlankPaddedCopies) {
  char field[12];
  std::memset(field, '#', sizeof field);
  CopyBlankPadded(field, "AB", 5, 2);
  EXPECT_EQ(std::string(field, 6), "AB   #");
  std::memset(field, '#', sizeof field);
  CopyBlankPadded(field, "ABCDEFG", 5, 7);
  EXPECT_EQ(std::string(field, 6), "ABCDE#");
  std::memset(field, '#', sizeof field);
  EnvToString(0x04020000, field, 10);
  EXPECT_EQ(std::string(field, 11), "MVS Batch #");
  EnvToString(0x7F000000, field, 10);
  EXPECT_EQ(std::string(field, 10), "Unknown   ");
  char joined[10];
  CopyBlankPadded(joined, "AB", 10, 2);
  AppendBlankPadded(joined, "-CD", 10, 3);
  EXPECT_EQ(std::string(joined, 10), "AB-CD     ");
  char underscores[] = "a_b_c";
  UnderscoresToBlanks(underscores, 3);
  EXPECT_STREQ(underscores, "a b_c");
}

TEST(TextFields, StringToArgsStaysWithinItsVector) {
  char two[] = "a  b";
  char* vector[kMaxArgs + 8];
  EXPECT_EQ(StringToArgs(two, "juqapipe", vector), 3);
  EXPECT_STREQ(vector[0], "juqapipe");
  EXPECT_STREQ(vector[1], "a");
  EXPECT_STREQ(vector[2], "b");
  EXPECT_EQ(vector[3], nullptr);
  std::string words;
  for (int i = 0; i < 300; ++i) words += "w ";
  std::string copy = words;
  for (char*& slot : vector) slot = reinterpret_cast<char*>(1);
  const int count = StringToArgs(copy.data(), "p", vector);
  EXPECT_EQ(count, kMaxArgs - 1);
  EXPECT_EQ(vector[kMaxArgs - 1], nullptr);
  EXPECT_EQ(vector[kMaxArgs], reinterpret_cast<char*>(1));
}

TEST(ThemeIds, HexAndCompare) {
  testing::TraceCapture trace;
  unsigned char a[kThemeIdBytes] = {};
  unsigned char b[kThemeIdBytes] = {};
  a[0] = 0xAB;
  a[23] = 0x01;
  b[0] = 0xAB;
  b[23] = 0xFF;
  char hex[48];
  HexTheme(hex, a);
  EXPECT_EQ(std::string(hex, 48), "AB" + std::string(44, '0') + "01");
  EXPECT_LT(CompareThemeId(a, b), 0);
  EXPECT_GT(CompareThemeId(b, a), 0);
  EXPECT_EQ(CompareThemeId(a, a), 0);
  EXPECT_TRUE(trace.saw("Theme Id 2: AB"));
}

// The keys of theme ids sort as the ids' bytes do, in every word.
TEST(ThemeIds, KeysOrderAsTheirBytes) {
  struct Case {
    size_t at;
    unsigned char low, high;
  };
  const Case cases[] = {{0, 0x01, 0x02},  {7, 0x7F, 0x80},  {8, 0x00, 0xFF},
                        {15, 0xFE, 0xFF}, {16, 0x10, 0x20}, {23, 0x00, 0x01}};
  for (const Case& c : cases) {
    unsigned char a[kThemeIdBytes];
    unsigned char b[kThemeIdBytes];
    std::memset(a, 0x55, sizeof a);
    std::memset(b, 0x55, sizeof b);
    a[c.at] = c.low;
    b[c.at] = c.high;
    // A later byte that sorts the other way must not count.
    if (c.at + 1 < kThemeIdBytes) a[c.at + 1] = 0xFF, b[c.at + 1] = 0x00;
    SCOPED_TRACE(c.at);
    EXPECT_LT(CompareThemeId(a, b), 0);
    EXPECT_LT(ThemeKey::Of(a), ThemeKey::Of(b));
    EXPECT_EQ(ThemeKey::Of(a), ThemeKey::Of(a));
  }
  unsigned char id[kThemeIdBytes];
  for (size_t i = 0; i < kThemeIdBytes; ++i) id[i] = static_cast<unsigned char>(i + 1);
  const ThemeKey key = ThemeKey::Of(id);
  EXPECT_EQ(key.high, 0x0102030405060708u);
  EXPECT_EQ(key.middle, 0x090A0B0C0D0E0F10u);
  EXPECT_EQ(key.low, 0x1112131415161718u);
}

}  // namespace
}  // namespace hoz
