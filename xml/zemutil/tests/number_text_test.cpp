/*
 * Tests the conversions between numbers and text in both directions: fixed tables for the exact
 * spelling and the edges of the range, then random bit patterns that are written, read back and
 * compared bit by bit. zemFromString is the strict outer layer, which raises on bad input;
 * zemStrtod and zemStrtof are also called directly, where the end pointer and errno report the
 * outcome instead.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "vobutil/error.h"
#include "zemutil/float_text.h"
#include "zemutil/number_text.h"

namespace {

std::string text(float value) {
  char buffer[ZEM_FLOAT_TEXT_SIZE];
  zemToString(value, buffer);
  return buffer;
}

TEST(ZemToString, DoublesInScientificForm) {
  // The digits are the shortest that read back to the same double, with at least one digit after
  // the point; the smallest subnormal therefore prints as 5.0E-324 and not as the longer literal.
  // Zeros, infinities and NaN have fixed words, and NaN loses its sign.
  const struct {
    double value;
    const char* text;
    ZemFloatType kind;
  } cases[] = {
      {1.0, "1.0E0", ZEM_FLOAT_FINITE},
      {100.0, "1.0E2", ZEM_FLOAT_FINITE},
      {123.45, "1.2345E2", ZEM_FLOAT_FINITE},
      {0.001, "1.0E-3", ZEM_FLOAT_FINITE},
      {-0.00000000025, "-2.5E-10", ZEM_FLOAT_FINITE},
      {-DBL_MAX, "-1.7976931348623157E308", ZEM_FLOAT_FINITE},
      {4.9406564584124654e-324, "5.0E-324", ZEM_FLOAT_FINITE},
      {0.0, "0", ZEM_FLOAT_POS_ZERO},
      {-0.0, "-0", ZEM_FLOAT_NEG_ZERO},
      {HUGE_VAL, "INF", ZEM_FLOAT_POS_INF},
      {-HUGE_VAL, "-INF", ZEM_FLOAT_NEG_INF},
      {-std::numeric_limits<double>::quiet_NaN(), "NaN", ZEM_FLOAT_NAN},
  };
  for (const auto& c : cases) {
    char buffer[ZEM_FLOAT_TEXT_SIZE];
    EXPECT_EQ(zemToString(c.value, buffer), c.kind) << c.text;
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(zemToString(c.value), std::u16string(c.text, c.text + std::strlen(c.text)));
  }
}

TEST(ZemToString, FloatsWithTheirOwnShortestDigits) {
  // 0.1f widened to double is about 0.10000000149; the float form stops as soon as the digits
  // identify the float.
  EXPECT_EQ(text(0.1f), "1.0E-1");
  EXPECT_EQ(text(FLT_MAX), "3.4028235E38");
  EXPECT_EQ(text(-0.0f), "-0");
  EXPECT_EQ(text(std::numeric_limits<float>::denorm_min()), "1.0E-45");
  EXPECT_EQ(zemToString(-HUGE_VALF), u"-INF");
  EXPECT_EQ(zemToString(int32_t{-12}), u"-12");
  EXPECT_EQ(zemToString(uint32_t{4294967295u}), u"4294967295");
}

TEST(ZemSprintf, SixtyFourBitIntegers) {
  char buffer[ZEM_INT64_TEXT_SIZE];
  EXPECT_STREQ(zemSprintfInt64(buffer, std::numeric_limits<int64_t>::min()),
               "-9223372036854775808");
  EXPECT_STREQ(zemSprintfInt64(buffer, 0), "0");
  EXPECT_STREQ(zemSprintfInt64(buffer, -1), "-1");
  EXPECT_STREQ(zemSprintfUint64(buffer, std::numeric_limits<uint64_t>::max()),
               "18446744073709551615");
  EXPECT_EQ(zemSprintfInt64(nullptr, 5), nullptr);
}

template <typename T>
void expectReads(const char* input, T expected) {
  T value{};
  EXPECT_NO_THROW(zemFromString(input, value)) << input;
  EXPECT_EQ(value, expected) << input;
}

// Returns the message of the expected error and checks the fields that the refusals share: code
// 20202, layer 111, position 1. Accepted input is a test failure and gives an empty string.
template <typename T>
std::string refusal(const char* input) {
  T value{};
  try {
    zemFromString(input, value);
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), 20202u);
    EXPECT_EQ(error.getFailedLayer(), 111u);
    EXPECT_EQ(error.getPosition(), 1u);
    return error.getErrString();
  }
  ADD_FAILURE() << "accepted: " << input;
  return "";
}

TEST(ZemFromString, SignedThirtyTwoBit) {
  expectReads<int32_t>("  42 ", 42);
  expectReads<int32_t>("+7", 7);
  expectReads<int32_t>("-10", -10);
  expectReads<int32_t>("-2147483648", std::numeric_limits<int32_t>::min());
  for (const char* bad : {"2147483648", "12 34", "0x10", "", "-"})
    EXPECT_EQ(refusal<int32_t>(bad),
              std::string("String contains an invalid long number: '") + bad + "'.");
}

TEST(ZemFromString, UnsignedAndSixtyFourBit) {
  // A minus sign is allowed for an unsigned target when the value is zero.
  expectReads<uint32_t>("-0", 0u);
  expectReads<uint32_t>("4294967295", 4294967295u);
  refusal<uint32_t>("-5");
  EXPECT_EQ(refusal<uint32_t>("4294967296"),
            "String contains an invalid ulong number: '4294967296'.");
  // 27 digits are more than any 64-bit number needs; leading zeros must not count towards a limit.
  const std::string longOne = std::string(26, '0') + "1";
  expectReads<int64_t>(longOne.c_str(), 1);
  expectReads<uint64_t>(longOne.c_str(), 1u);
  expectReads<int64_t>("-9223372036854775808", std::numeric_limits<int64_t>::min());
  EXPECT_EQ(refusal<int64_t>("9223372036854775808"),
            "String contains an invalid int64 number: '9223372036854775808'.");
  refusal<uint64_t>("18446744073709551616");
  EXPECT_EQ(refusal<uint64_t>("-1"), "String contains an invalid uint64 number: '-1'.");
  int64_t kept = 9;
  EXPECT_THROW(zemFromString("x", kept), VobErrorFull);
  // A refused input still overwrites the target, here 9 with 0.
  EXPECT_EQ(kept, 0);
}

TEST(ZemFromString, DoublesAndTheirWords) {
  expectReads<double>("  INF", HUGE_VAL);
  expectReads<double>("-INF", -HUGE_VAL);
  double value = 0;
  zemFromString("-0", value);
  EXPECT_TRUE(std::signbit(value) && value == 0);
  zemFromString(" NaN", value);
  EXPECT_TRUE(std::isnan(value));
  EXPECT_EQ(refusal<double>("  1e400"), "Failed to convert '1e400' to double.");
  // Words may follow blanks but must end the text, and INF takes no plus sign.
  refusal<double>("INF ");
  refusal<double>("+INF");
  refusal<double>("");
  expectReads<double>(" 1.5E3 ", 1500.0);
  expectReads<float>(" 1e-50", 0.0f);
  // Nearer zero than any double, as for a float: the zero of its sign.
  expectReads<double>(" 1e-400", 0.0);
  // Half of the smallest subnormal is about 2.47032822920623272e-324: this literal lies just below
  // it and rounds to zero, keeping its minus sign; the next one lies just above and rounds up to
  // 5e-324.
  zemFromString("-2.4703282292062327e-324", value);
  EXPECT_TRUE(std::signbit(value) && value == 0);
  expectReads<double>("2.4703282292062328e-324", 5e-324);
  EXPECT_EQ(refusal<float>("3.5e38"), "Failed to convert '3.5e38' to float.");
  char* end = nullptr;
  const char* input = "12abc";
  // With an end pointer, trailing text is not an error: reading stops after the 2 digits.
  EXPECT_TRUE(zemFromString(input, value, &end));
  EXPECT_EQ(end, input + 2);
  int32_t fromUtf16 = 0;
  zemFromString(std::u16string(u" -17 "), fromUtf16);
  EXPECT_EQ(fromUtf16, -17);
}

TEST(ZemStrtod, EdgesOfTheReader) {
  // The field used is the number of characters consumed. An exponent without digits is given back,
  // so 1e+ uses 1; a text without digits uses 0, even if it has a sign; and 0x10 stops after the
  // 0, as hexadecimal is not read.
  const struct {
    const char* text;
    double value;
    int used;
    bool rangeError;
  } cases[] = {
      {"", 0.0, 0, false},
      {"   ", 0.0, 0, false},
      {"-", 0.0, 0, false},
      {"-x", 0.0, 0, false},
      {"1e", 1.0, 1, false},
      {"1e+", 1.0, 1, false},
      {"1e99999", HUGE_VAL, 7, true},
      {"-1e99999", -HUGE_VAL, 8, true},
      {"1e-99999", 0.0, 8, true},
      {"inf", 0.0, 0, false},
      {"nan", 0.0, 0, false},
      {".5", 0.5, 2, false},
      {"5.", 5.0, 2, false},
      {".", 0.0, 0, false},
      {"0.1", 0.1, 3, false},
      {"0x10", 0.0, 1, false},
  };
  for (const auto& c : cases) {
    errno = 0;
    char* end = nullptr;
    const double value = zemStrtod(c.text, &end);
    EXPECT_EQ(value, c.value) << c.text;
    // The value check alone would let a negative zero through, because -0.0 == 0.0 is true.
    EXPECT_FALSE(std::signbit(value) && c.value == 0) << c.text;
    EXPECT_EQ(end - c.text, c.used) << c.text;
    EXPECT_EQ(errno == ERANGE, c.rangeError) << c.text;
  }
  errno = 0;
  EXPECT_TRUE(std::signbit(zemStrtod("-0", nullptr)));
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(zemStrtof("3.5e38", nullptr), HUGE_VALF);
  EXPECT_EQ(errno, ERANGE);
  errno = 0;
  // A float too near zero gives 0 without ERANGE, unlike the double reader's 1e-99999 above; too
  // large a float does set it.
  EXPECT_EQ(zemStrtof("1e-50", nullptr), 0.0f);
  EXPECT_EQ(errno, 0);
}

TEST(ZemDtoa, DigitsAndPointPositions) {
  int decpt = 0;
  int sign = 0;
  char* digits = zemDtoa(0.1, 0, 0, &decpt, &sign, nullptr);
  EXPECT_STREQ(digits, "1");
  // The digit 1 with decpt 0 reads 0.1, the point standing before the digits; for the zero below,
  // 1 puts it after the single digit.
  EXPECT_EQ(decpt, 0);
  zemFreedtoa(digits);
  digits = zemDtoa(-0.0, 0, 0, &decpt, &sign, nullptr);
  EXPECT_STREQ(digits, "0");
  EXPECT_EQ(decpt, 1);
  EXPECT_EQ(sign, 1);
  zemFreedtoa(digits);
  digits = zemDtoa(HUGE_VAL, 0, 0, &decpt, &sign, nullptr);
  EXPECT_STREQ(digits, "Infinity");
  EXPECT_EQ(decpt, 9999);
  zemFreedtoa(digits);
  // Builds the 24-bit significand by adding the implicit leading bit: 0.1f is 13421773 x 2^-27,
  // which is why -27 is passed below.
  const uint32_t tenth = (std::bit_cast<uint32_t>(0.1f) & 0x7FFFFFu) | 0x800000u;
  int kind = ZEM_FP_NORMAL;
  char* end = nullptr;
  digits = zemGdtoa(&zemFloatFormat, -27, &tenth, &kind, 0, 0, &decpt, &end);
  EXPECT_STREQ(digits, "1");
  EXPECT_EQ(decpt, 0);
  EXPECT_EQ(end, digits + 1);
  zemFreedtoa(digits);
}

// A fixed generator start value keeps failures reproducible.
constexpr uint64_t kGeneratorStart = 20240611;

TEST(ZemRoundTrip, AMillionRandomDoublesReadBackBitExact) {
  std::mt19937_64 generator(kGeneratorStart);
  for (int i = 0; i < 1000000; ++i) {
    const double value = std::bit_cast<double>(generator());
    // The text NaN cannot carry the payload bits.
    if (std::isnan(value)) continue;
    char buffer[ZEM_FLOAT_TEXT_SIZE];
    zemToString(value, buffer);
    double back = 0;
    zemFromString(buffer, back);
    // Comparing bits also tells -0 from 0.
    ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(value)) << buffer;
  }
}

TEST(ZemRoundTrip, RandomFloatsReadBackBitExact) {
  std::mt19937 generator(kGeneratorStart);
  for (int i = 0; i < 200000; ++i) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(generator()));
    if (!std::isfinite(value)) continue;  // the float reader takes no words
    char buffer[ZEM_FLOAT_TEXT_SIZE];
    zemToString(value, buffer);
    float back = 0;
    zemFromString(buffer, back);
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << buffer;
  }
}

}  // namespace
