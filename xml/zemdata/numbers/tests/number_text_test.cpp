/*
 * Checks the text and range functions of ZemDcNumHelper that conversions are built from. Raw input
 * is brought into canonical text, and such text is then rounded, cut to a digit count, compared or
 * read into machine integers; doubles are turned into text or narrowed to integers and floats.
 * normalizeNumber and truncate report failure through a VobRc with a message, while fromString,
 * doubleToInteger and checkFloatRange return false. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numbers/tests/number_support.h"
#include "zemutil/return_codes.h"

namespace {

using H = ZemDcNumHelper;

// Canonical text has no outer blanks, plus sign, needless leading zeros or trailing fraction
// zeros, and zero is "0" without sign or point. ANY_NUMBER keeps a whole number as written, "100"
// or "100.0", while DECIMAL_NUMBER adds the ".0". BIG_INTEGER refuses any point, even in "12.0".
// Exponents are refused as well.
TEST(ZemDcNumHelper, NormalizeNumber) {
  const struct {
    const char* text;
    H::TypeDecimal kind;
    const char* want;  // "!" and the message for a failure
  } cases[] = {
      {" +007.500 ", H::ANY_NUMBER, "7.5"},
      {"-0.050", H::ANY_NUMBER, "-0.05"},
      {"100.0", H::ANY_NUMBER, "100.0"},
      {"100", H::ANY_NUMBER, "100"},
      {"-0.0", H::ANY_NUMBER, "0"},
      {".5", H::DECIMAL_NUMBER, "0.5"},
      {"5", H::DECIMAL_NUMBER, "5.0"},
      {"0.0", H::DECIMAL_NUMBER, "0"},
      {"-0012", H::BIG_INTEGER, "-12"},
      {"1e5", H::ANY_NUMBER, "!String contains an invalid number: 1e5."},
      {"12.0", H::BIG_INTEGER, "!String contains an invalid number: 12.0."},
      {"1.2.3", H::ANY_NUMBER, "!String contains an invalid number: 1.2.3."},
      {"1 2", H::ANY_NUMBER, "!String contains an invalid number: 1 2."},
      {"1,5", H::DECIMAL_NUMBER, "!String contains an invalid number: 1,5."},
      {"   ", H::ANY_NUMBER, "!String does not have any digits."},
      {"-", H::ANY_NUMBER, "!String does not have any digits."},
      {"+.", H::ANY_NUMBER, "!String does not have any digits."},
  };
  for (const auto& c : cases) {
    VobRc rc;
    VobUniString out = H::normalizeNumber(rc, VobFastHeapRef(), VobUniString(c.text), c.kind);
    const std::string got = rc.isError() ? std::string("!") + rc.getMsg() : out.toString();
    EXPECT_EQ(got, c.want) << c.text;
    if (rc.isError()) {
      EXPECT_EQ(rc.getRc(), ZEMRC_CONVERSION_FAILED);
      // A failure must not leave half-normalized text behind that a caller could store.
      EXPECT_TRUE(out.empty());
    }
  }
}

TEST(ZemDcNumHelper, KindTwoRefusesAPointWithItsCode) {
  VobRc rc;
  H::normalizeNumber(rc, VobFastHeapRef(), VobUniString("12.0"), H::BIG_INTEGER);
  // The table above expects ZEMRC_CONVERSION_FAILED for the same input, so this pins the number
  // behind that name, which must not change.
  EXPECT_EQ(rc.getRc(), 20202);
}

TEST(ZemDcNumHelper, HostileLengthIsRefused) {
  VobRc rc;
  // The digits are valid and just one too many, so only the length can be the reason for the
  // refusal.
  std::string digits(H::MAX_NUMBER_TEXT + 1, '7');
  EXPECT_TRUE(H::normalizeNumber(rc, VobFastHeapRef(), VobUniString(digits.c_str()), H::ANY_NUMBER)
                  .empty());
  EXPECT_EQ(rc.getRc(), ZEMRC_CONVERSION_FAILED);
}

TEST(ZemDcNumHelper, RoundAndTruncate) {
  // Halves go away from zero on both sides, and a negative value that rounds to nothing loses its
  // sign, so "-0.4" gives "0" and not "-0".
  for (auto [text, want] : {std::pair{"2.5", "3"},
                            {"-2.5", "-3"},
                            {"9.7", "10"},
                            {"-9.5", "-10"},
                            {"-0.5", "-1"},
                            {"2.49", "2"},
                            {"0.5", "1"},
                            {"-0.4", "0"}})
    EXPECT_EQ(H::round(VobUniString(text), VobFastHeapRef()).toString(), want) << text;
  // Digits are cut, never rounded. Integer digits use up total first and the fraction gets what is
  // left, at most fraction digits: "12345.6" with 5 has none left and loses its point. A lone
  // leading zero is not counted, so "0.12345" with 3 keeps "0.123". Too many integer digits are an
  // error, as cutting them would change the size of the number.
  const struct {
    const char* text;
    uint32_t total, fraction;
    const char* want;
  } cases[] = {{"123.4567", 5, 2, "123.45"},
               {"12345.6", 5, 2, "12345"},
               {"0.123456", 5, 2, "0.12"},
               {"0.12345", 3, 5, "0.123"},
               {"12.345", 10, 10, "12.345"},
               {"12.345", 4, 2, "12.34"},
               {"123456", 5, 2, "!Number 123456 is too big. Maximal number of digits is: 5."}};
  for (const auto& c : cases) {
    VobRc rc;
    VobUniString out = H::truncate(rc, VobUniString(c.text), c.total, c.fraction);
    EXPECT_EQ(rc.isError() ? std::string("!") + rc.getMsg() : out.toString(), c.want);
    if (rc.isError()) {
      EXPECT_EQ(rc.getRc(), ZEMRC_FORMAT_ERROR);
    }
  }
}

TEST(ZemDcNumHelper, CanonicalTextToInteger) {
  int64_t i64 = 0;
  EXPECT_FALSE(H::fromString(VobUniString("9223372036854775808"), i64));
  // The lowest value is one further from zero than the highest, so reading the digits as a
  // positive int64_t and negating afterwards would fail here.
  EXPECT_TRUE(H::fromString(VobUniString("-9223372036854775808"), i64));
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
  EXPECT_TRUE(H::fromString(VobUniString("-0"), i64));
  EXPECT_EQ(i64, 0);
  uint64_t u64 = 0;
  EXPECT_FALSE(H::fromString(VobUniString("18446744073709551616"), u64));
  int32_t i32 = 0;
  EXPECT_TRUE(H::fromString(VobUniString("-2.5"), i32));
  EXPECT_EQ(i32, -3);
  EXPECT_TRUE(H::fromString(VobUniString("-0.4"), i32));
  EXPECT_EQ(i32, 0);
  uint32_t u32 = 0;
  // The signed read above rounds the same text to 0, but for an unsigned target the minus sign
  // alone is enough to refuse it.
  EXPECT_FALSE(H::fromString(VobUniString("-0.4"), u32));
}

TEST(ZemDcNumHelper, DoubleTexts) {
  const VobFastHeapRef none;
  EXPECT_EQ(H::toDecimal(none, 123.45).toString(), "123.45");
  // The double overload writes a whole number without a fraction and keeps the sign of zero, so
  // its text is not yet canonical for a decimal. The int64_t overload, tested further down, does
  // add ".0".
  EXPECT_EQ(H::toDecimal(none, 5.0).toString(), "5");
  EXPECT_EQ(H::toDecimal(none, 0.001).toString(), "0.001");
  EXPECT_EQ(H::toDecimal(none, -0.0).toString(), "-0");
  // Infinity has no decimal digits, and the empty text is the only sign of that, as there is no rc
  // to set.
  EXPECT_EQ(H::toDecimal(none, INFINITY).toString(), "");
  EXPECT_EQ(H::toBigInteger(none, 1e20).toString(), "100000000000000000000");
  EXPECT_EQ(H::toBigInteger(none, 99.5).toString(), "100");
  EXPECT_EQ(H::toBigInteger(none, -0.7).toString(), "-1");
  EXPECT_EQ(H::toBigInteger(none, -0.3).toString(), "0");
  // 1.5e300 is 15 followed by 299 zeros, written out in full without an exponent.
  EXPECT_EQ(H::toBigInteger(none, 1.5e300).toString().size(), 301u);
  EXPECT_EQ(H::toString(none, 0.1).toString(), "1.0E-1");
  EXPECT_EQ(H::toString(none, 0.1f).toString(), "1.0E-1");
  EXPECT_EQ(H::toDecimal(none, int64_t{-5}).toString(), "-5.0");
  EXPECT_EQ(H::toBigInteger(none, uint64_t{18446744073709551615ull}).toString(),
            "18446744073709551615");
}

TEST(ZemDcNumHelper, DoubleToIntegerAndFloatRange) {
  int64_t i64 = 0;
  // This is 2 to the power 63, one above the highest int64_t. The next line uses the nearest
  // double below it, 1024 less.
  EXPECT_FALSE(H::doubleToInteger(9223372036854775808.0, i64));
  EXPECT_TRUE(H::doubleToInteger(9223372036854774784.0, i64));
  uint64_t u64 = 0;
  EXPECT_TRUE(H::doubleToInteger(1e19, u64));
  EXPECT_EQ(u64, 10000000000000000000ull);
  int8_t i8 = 0;
  EXPECT_FALSE(H::doubleToInteger(NAN, i8));
  float f = 0;
  EXPECT_TRUE(H::checkFloatRange(3.4028234663852886e38, f));
  // Slightly above the highest float but nearer to it than to the next step, so it is accepted and
  // rounded down to that maximum.
  EXPECT_TRUE(H::checkFloatRange(3.4028235e38, f));
  EXPECT_EQ(f, std::numeric_limits<float>::max());
  EXPECT_TRUE(H::checkFloatRange(-3.4028235677973362e38, f));
  EXPECT_EQ(f, -std::numeric_limits<float>::max());
  // Exactly halfway between the highest float and 2 to the power 128. Rounding to even would turn
  // it into infinity, so the limit itself is already out of range, while an infinite input passes
  // as infinity.
  EXPECT_FALSE(H::checkFloatRange(0x1.ffffffp+127, f));
  EXPECT_FALSE(H::checkFloatRange(-0x1.ffffffp+127, f));
  EXPECT_FALSE(H::checkFloatRange(3.5e38, f));
  EXPECT_TRUE(H::checkFloatRange(INFINITY, f));
  EXPECT_TRUE(std::isinf(f));
}

TEST(ZemDcNumHelper, ANotANumberNarrowsBitForBitOrNotAtAll) {
  // Narrowing drops the low 29 fraction bits, so they must all be zero. In 0x7FF0000010000000 the
  // only fraction bit lies among them, and cutting it off would leave the pattern of infinity.
  struct Case {
    uint64_t from;
    bool fits;
    uint32_t to;
  } cases[] = {
      {0x7FF8000000000000ull, true, 0x7FC00000u},  // the quiet one
      {0xFFF8000000000000ull, true, 0xFFC00000u},  // with its sign
      {0x7FF4000000000000ull, true, 0x7FA00000u},  // signalling stays signalling
      {0x7FF8000020000000ull, true, 0x7FC00001u},  // the lowest payload bit a float has
      {0x7FFFFFFFE0000000ull, true, 0x7FFFFFFFu},  // every payload bit a float has
      {0x7FF8000000000001ull, false, 0},           // payload below what a float holds
      {0x7FF0000010000000ull, false, 0},           // signalling, payload only below
      {0xFFFFFFFFFFFFFFFFull, false, 0},           // HIGH-VALUES of a COMP-2
  };
  for (const Case& c : cases) {
    // Starts from a known value to show that a refusal does not write to the output.
    float f = 1.0f;
    EXPECT_EQ(H::checkFloatRange(std::bit_cast<double>(c.from), f), c.fits) << std::hex << c.from;
    if (c.fits)
      EXPECT_EQ(std::bit_cast<uint32_t>(f), c.to) << std::hex << c.from;
    else
      EXPECT_EQ(f, 1.0f) << "left alone";
  }
}

// Order is by value, not by characters or length: "-10" is below "-9", "10.5" is above "9.75", and
// "1.5" is above "1.25" although it is shorter. Trailing fraction zeros make no difference.
TEST(ZemDcNumHelper, CompareTexts) {
  EXPECT_EQ(H::cmpNumber(VobUniString("-10"), VobUniString("-9")), ZemDcComparable::CMP_LESS);
  EXPECT_EQ(H::cmpNumber(VobUniString("10.5"), VobUniString("9.75")), ZemDcComparable::CMP_GREATER);
  EXPECT_EQ(H::cmpNumber(VobUniString("1.5"), VobUniString("1.25")), ZemDcComparable::CMP_GREATER);
  EXPECT_EQ(H::cmpNumber(VobUniString("0"), VobUniString("0.0")), ZemDcComparable::CMP_EQUAL);
  EXPECT_EQ(H::cmpNumber(VobUniString("-1.50"), VobUniString("-1.5")), ZemDcComparable::CMP_EQUAL);
}

}  // namespace
