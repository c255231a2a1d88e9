/*
 * Checks two opposite conversions: explicitDec builds a decimal from a digit string, a scale and a
 * sign, and implicitDec gives the digits of a number at a scale. The sign is lost on the way to
 * digits, so it has to be supplied again on the way back. Both tests run tables of cases and clear
 * rc before each one.
 */
#include <gtest/gtest.h>

#include "builtins/tests/builtin_test_support.h"

namespace {

class ExplicitDec : public BuiltinCall {};

// A scale equal to the digit count is allowed, 12345 at 5 being 0.12345, and one more is refused.
// The case with bad digits, scale and sign together reports the digits, which shows that they are
// checked first. Blanks around the digits are dropped, but the sign is taken exactly, and a long
// one is quoted up to 16 characters.
TEST_F(ExplicitDec, DigitsScaleAndSign) {
  struct Case {
    const char16_t* digits;
    int32_t scale;
    const char16_t* sign;
    const char* expected;
  } cases[] = {
      {u" 12345 ", 2, u"-", "-123.45"},
      {u"12345", 5, u"+", "0.12345"},
      {u"12345", 0, u"+", "12345.0"},
      {u"007", 1, u"+", "0.7"},
      {u"12345", 6, u"+", "20002 Scale is invalid: 6 ."},
      {u"12a45", 6, u"x", "20002 Invalid implicit decimal number."},
      {u"   ", 0, u"+", "20002 Invalid implicit decimal number."},
      {u"-12", 0, u"+", "20002 Invalid implicit decimal number."},
      {u"12", 0, u" -", "20002 Invalid sign. Sign should be '+' or '-', but ' -' passed."},
      {u"12", 0, u"", "20002 Invalid sign. Sign should be '+' or '-', but '' passed."},
      {u"12", 0, u"0123456789abcdefXYZ",
       "20002 Invalid sign. Sign should be '+' or '-', but '0123456789abcdef' passed."},
  };
  for (const Case& c : cases) {
    rc.setOk();
    const ZemDcObjectRef result = call(
        "explicitDec", {zemTestString(c.digits), zemTestInt32(c.scale), zemTestString(c.sign)});
    if (result) {
      EXPECT_EQ(result->getClassId(), ZEMDC_DECIMAL);
      EXPECT_EQ(zemTestText(result), c.expected);
    } else {
      // The expected text of a refused case begins with the error code, as failure() writes it.
      EXPECT_EQ(failure(), c.expected);
    }
  }
}

// 300 does not fit a byte, so the call fails while converting parameter 2 and never reaches the
// function's own scale check.
TEST_F(ExplicitDec, AScaleAboveAByteFailsItsConversion) {
  EXPECT_FALSE(call("explicitDec", {zemTestString(u"1"), zemTestInt32(300), zemTestString(u"+")}));
  EXPECT_EQ(std::string(rc.getMsg()).rfind("Error in converting 2 parameter: ", 0), 0u)
      << failure();
}

class ImplicitDec : public BuiltinCall {};

// The lowest integers have no positive counterpart in their own type: 128 does not fit an INT8, so
// the sign cannot be dropped by negating in place. Digits beyond the scale are cut, 123.45 at 0
// giving 123. Zero gives as many zeros as the scale, "00" at 2, but still one at scale 0.
TEST_F(ImplicitDec, DigitsOfTheNumberAtTheScale) {
  struct Case {
    ZemDcObjectRef number;
    int32_t scale;
    const char* expected;
  } cases[] = {
      {zemTestDecimal(u"123.45"), 2, "12345"},
      // The sign goes separately, as "explicitDec" takes it.
      {zemTestDecimal(u"-123.45"), 2, "12345"},
      {zemTestDecimal(u"123.45"), 0, "123"},
      {zemTestDecimal(u"1.5"), 3, "1500"},
      {zemTestInt32(7), 2, "700"},
      {zemTestInt32(12), 0, "12"},
      {zemTestInt32(-7), 2, "700"},
      {zemTestParse(ZEMDC_INT8, u"-128"), 0, "128"},
      {zemTestParse(ZEMDC_INT16, u"-32768"), 1, "327680"},
      {zemTestParse(ZEMDC_INT32, u"-2147483648"), 0, "2147483648"},
      {zemTestParse(ZEMDC_INT64, u"-9223372036854775808"), 0, "9223372036854775808"},
      {zemTestParse(ZEMDC_INT64, u"-1"), 3, "1000"},
      {zemTestParse(ZEMDC_BIGINTEGER, u"-123456789012345678901234567890"), 1,
       "1234567890123456789012345678900"},
      {zemTestDecimal(u"-0.5"), 3, "500"},
      {zemTestDecimal(u"-0.001"), 2, "00"},
      {zemTestDouble(-1.5), 1, "15"},
      {zemTestDouble(-0.0), 2, "00"},
      {zemTestParse(ZEMDC_FLOAT, u"-2.25"), 2, "225"},
      {zemTestParse(ZEMDC_FLOAT, u"-0"), 0, "0"},
  };
  for (const Case& c : cases) {
    rc.setOk();
    const ZemDcObjectRef result = call("implicitDec", {c.number, zemTestInt32(c.scale)});
    ASSERT_TRUE(result) << failure();
    // The result is a string because a number could not keep the zeros of "00".
    EXPECT_EQ(result->getClassId(), ZEMDC_STRING);
    EXPECT_EQ(zemTestText(result), c.expected);
  }
}

}  // namespace
