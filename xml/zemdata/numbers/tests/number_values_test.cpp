/*
 * Checks the numeric value classes from text to result: reading and printing, negation,
 * arithmetic, comparison, rounding to float, bit operations and cloning. Many checks turn a result
 * into a short string such as "Int8(127)", so one comparison covers both the class and the value.
 * Small lambdas in the tests do the same for operations and give a failure as its message or as a
 * word such as "null". Integer limits, signed zeros, NaN and the edges of the float range get
 * cases of their own, because a plain C++ conversion would change or hide the value there.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "numbers/tests/number_support.h"
#include "values/value_parsers.h"
#include "zemutil/return_codes.h"

namespace {

using C = ZemDcComparable;

// Reads the text with a null heap reference and hands both the value and the return code to
// outcome, so a table row can expect either a value or a message that starts with "!".
std::string parsedNumber(ZemDcTypeId type, const char* text, uint32_t options = 0) {
  VobRc rc;
  ZemDcObjectRef made = zemDcParseValue(rc, VobFastHeapRef(), VobUniString(text), type, options);
  if (made) {
    // Type ids up to ZEMDC_INTEGER may yield a more specific class than the one asked for:
    // ZEMDC_NUMBER with "12" and ZEMDC_INTEGER with "2.5" both give a BigInteger. For the ids
    // above it, the class must be exactly the requested one.
    EXPECT_TRUE(made->getClassId() == type || type <= ZEMDC_INTEGER) << text;
  }
  return outcome(made, rc);
}

// For a general number the notation picks the class: plain digits give a BigInteger, a decimal
// point a Decimal, and an exponent, INF or NaN a Double. The integer types round a fraction, with
// positive halves going up and not to even: 1.5 becomes 2 and 2.5 becomes 3. The special names are
// case-sensitive, so "inf" is refused.
TEST(ZemDcNumber, FromText) {
  const struct {
    ZemDcTypeId type;
    const char* text;
    // NO_CONVERT refuses "1.5e2" as a Decimal but still lets "12" become an Int32. Without the
    // option the same scientific text is accepted and gives 150.0.
    uint32_t options;
    const char* want;
  } cases[] = {
      {ZEMDC_NUMBER, "12", 0, "BigInteger(12)"},
      {ZEMDC_NUMBER, "12.50", 0, "Decimal(12.5)"},
      {ZEMDC_NUMBER, " 007 ", 0, "BigInteger(7)"},
      {ZEMDC_NUMBER, "1e3", 0, "Double(1.0E3)"},
      {ZEMDC_NUMBER, "1E3", 0, "Double(1.0E3)"},
      {ZEMDC_NUMBER, "-0.0", 0, "BigInteger(0)"},
      {ZEMDC_NUMBER, "-INF", 0, "Double(-INF)"},
      {ZEMDC_NUMBER, "NaN", 0, "Double(NaN)"},
      {ZEMDC_NUMBER, "inf", 0, "!String contains an invalid number: inf."},
      {ZEMDC_NUMBER, "Infinity", 0, "!String contains an invalid number: Infinity."},
      {ZEMDC_NUMBER, "abc", 0, "!String contains an invalid number: abc."},
      {ZEMDC_NUMBER, "  ", 0, "!String does not have any digits."},
      {ZEMDC_NUMBER, "e", 0, "!String contains an invalid number: e."},
      {ZEMDC_DECIMAL, "1.5e2", ZemDcOptions::NO_CONVERT,
       "!Scientific number 1.5e2 cannot be set to Decimal. Conversion disallowed."},
      {ZEMDC_DECIMAL, "1.5e2", 0, "Decimal(150.0)"},
      {ZEMDC_DECIMAL, "5", 0, "Decimal(5.0)"},
      {ZEMDC_INT8, "127", 0, "Int8(127)"},
      {ZEMDC_INT8, "abc", 0, "!String contains an invalid number: abc."},
      {ZEMDC_INT32, "12", ZemDcOptions::NO_CONVERT, "Int32(12)"},
      {ZEMDC_UINT8, "256", 0, "!Number BigInteger(256) does not fit UInt8."},
      {ZEMDC_INT32, "1.5", 0, "Int32(2)"},
      {ZEMDC_BIGINTEGER, "2.5", 0, "BigInteger(3)"},
      {ZEMDC_INTEGER, "2.5", 0, "BigInteger(3)"},
      {ZEMDC_DOUBLE, "2.5", 0, "Double(2.5E0)"},
      {ZEMDC_FLOAT, "0.1", 0, "Float(1.0E-1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsedNumber(c.type, c.text, c.options), c.want) << c.text;
}

// A float or double keeps the sign of a zero written with a minus, however
// the zero is written; a general number has none.
TEST(ZemDcNumber, FloatAndDoubleTextsKeepTheSignOfZero) {
  const struct {
    const char* text;
    bool negative;
  } cases[] = {
      {"-0", true},     {"-0.0", true}, {" -0.000 ", true}, {"-0E0", true}, {"-00", true},
      {"-0.0E5", true}, {"0", false},   {"0.0", false},     {"+0", false},  {"0E0", false},
  };
  for (const auto& c : cases) {
    for (ZemDcTypeId type : {ZEMDC_FLOAT, ZEMDC_DOUBLE}) {
      VobRc rc;
      ZemDcObjectRef made = zemDcParseValue(rc, VobFastHeapRef(), VobUniString(c.text), type, 0);
      ASSERT_TRUE(made) << c.text << ": " << (rc.getMsg() ? rc.getMsg() : "");
      // cast returns an untyped pointer, so the static_cast must name the very class whose id was
      // passed in.
      const double value = type == ZEMDC_FLOAT
                               ? static_cast<ZemDcFloat*>(made->cast(ZEMDC_FLOAT))->get()
                               : static_cast<ZemDcDouble*>(made->cast(ZEMDC_DOUBLE))->get();
      // This holds for either sign, since -0.0 == 0.0 is true. The signbit check below is what
      // tells the two zeros apart.
      EXPECT_EQ(value, 0.0) << c.text;
      EXPECT_EQ(std::signbit(value), c.negative) << c.text << " as type " << type;
      // A zero prints without point or exponent, unlike 1.0, which prints as "1.0E0".
      EXPECT_EQ(textOf(made), c.negative ? "-0" : "0") << c.text;
    }
  }
  EXPECT_EQ(parsedNumber(ZEMDC_NUMBER, "-0"), "BigInteger(0)");
  EXPECT_EQ(parsedNumber(ZEMDC_FLOAT, "-INF"), "Float(-INF)");
  EXPECT_EQ(parsedNumber(ZEMDC_DOUBLE, "NaN"), "Double(NaN)");
  EXPECT_EQ(parsedNumber(ZEMDC_FLOAT, "-inf"), "!String contains an invalid number: -inf.");
}

// Pins the canonical texts. A Double has one digit before the point and at least one after it, so
// 123456 prints as 1.23456E5. A Decimal drops trailing zeros but keeps one digit after the point,
// so 100.00 prints as 100.0, while zero is just "0".
TEST(ZemDcNumber, TextsOfTheClasses) {
  EXPECT_EQ(textOf(num<ZemDcInt8>(-128)), "-128");
  EXPECT_EQ(textOf(num<ZemDcUInt16>(65535)), "65535");
  EXPECT_EQ(textOf(num<ZemDcInt64>(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(textOf(dbl(1.0)), "1.0E0");
  EXPECT_EQ(textOf(dbl(123456.0)), "1.23456E5");
  EXPECT_EQ(textOf(dbl(1e-7)), "1.0E-7");
  EXPECT_EQ(textOf(textNum<ZemDcBigInteger>(" +0042 ")), "42");
  EXPECT_EQ(textOf(textNum<ZemDcDecimal>("100.00")), "100.0");
  EXPECT_EQ(textOf(textNum<ZemDcDecimal>("-0.50")), "-0.5");
  EXPECT_EQ(textOf(textNum<ZemDcDecimal>("0.000")), "0");
}

TEST(ZemDcNumber, SignAndMinus) {
  // A null result is a legal answer of minus, so it is turned into the word "null" before anything
  // is dereferenced.
  auto minusOf = [](const ZemDcObjectRef& value) {
    ZemDcRef<ZemDcNumber> number(value);
    ZemDcRef<ZemDcNumber> negated = number->minus();
    return negated ? zemDcTraceForm(*negated) : std::string("null");
  };
  EXPECT_EQ(minusOf(textNum<ZemDcBigInteger>("42")), "BigInteger(-42)");
  EXPECT_EQ(minusOf(textNum<ZemDcBigInteger>("-42")), "BigInteger(42)");
  EXPECT_EQ(minusOf(textNum<ZemDcBigInteger>("0")), "BigInteger(0)");
  EXPECT_EQ(minusOf(textNum<ZemDcDecimal>("-0.5")), "Decimal(0.5)");
  EXPECT_EQ(minusOf(dbl(0.0)), "Double(-0)");
  EXPECT_EQ(minusOf(dbl(INFINITY)), "Double(-INF)");
  // Small integers are negated in the 64-bit class of their own signedness, so the result is an
  // Int64 or a UInt64 and not the operand's class.
  EXPECT_EQ(minusOf(num<ZemDcInt16>(5)), "Int64(-5)");
  EXPECT_EQ(minusOf(num<ZemDcUInt8>(0)), "UInt64(0)");
  // No negation of their type exists for these: no result instead of a wrap.
  EXPECT_EQ(minusOf(num<ZemDcUInt8>(5)), "null");
  // The opposite of -9223372036854775808 would be 9223372036854775808, one more than an Int64 can
  // hold.
  EXPECT_EQ(minusOf(num<ZemDcInt64>(std::numeric_limits<int64_t>::min())), "null");
  // isNegative judges the value and not the sign bit: -0.0 is not below zero, and NaN is not
  // either.
  EXPECT_FALSE(ZemDcRef<ZemDcNumber>(dbl(-0.0))->isNegative());
  EXPECT_FALSE(ZemDcRef<ZemDcNumber>(dbl(NAN))->isNegative());
  EXPECT_TRUE(ZemDcRef<ZemDcNumber>(dbl(-1e-300))->isNegative());
  EXPECT_TRUE(ZemDcRef<ZemDcNumber>(textNum<ZemDcDecimal>("-0.5"))->isNegative());
  EXPECT_FALSE(ZemDcRef<ZemDcNumber>(textNum<ZemDcDecimal>("0"))->isNegative());
}

TEST(ZemDcNumber, Arithmetic) {
  // Runs one operation chosen by name. A null result is reported as the return code followed by
  // the message, so a check pins both, as in "20011 Divide by 0."
  auto run = [](const ZemDcObjectRef& a, const char* op, const ZemDcObjectRef& b) {
    ZemDcRef<ZemDcNumber> x(a), y(b);
    VobRc rc;
    ZemDcRef<ZemDcNumber> r;
    std::string name = op;
    if (name == "add") r = x->add(rc, y);
    if (name == "sub") r = x->sub(rc, y);
    if (name == "mul") r = x->mul(rc, y);
    if (name == "div") r = x->div(rc, y);
    if (name == "rem") r = x->rem(rc, y);
    if (!r) return std::to_string(rc.getRc()) + " " + rc.getMsg();
    return zemDcTraceForm(*r);
  };
  // The result is a Double even for two integers, so 7 div 2 is 3.5 and not 3.
  EXPECT_EQ(run(num<ZemDcInt32>(7), "div", num<ZemDcInt32>(2)), "Double(3.5E0)");
  EXPECT_EQ(run(num<ZemDcInt32>(7), "rem", num<ZemDcInt32>(2)), "Double(1.0E0)");
  // The remainder takes the sign of the dividend: -7 is -3 times 2 with -1 left over.
  EXPECT_EQ(run(num<ZemDcInt32>(-7), "rem", num<ZemDcInt32>(2)), "Double(-1.0E0)");
  EXPECT_EQ(run(num<ZemDcInt32>(1), "div", num<ZemDcInt32>(0)), "20011 Divide by 0.");
  EXPECT_EQ(run(num<ZemDcInt32>(1), "rem", num<ZemDcInt32>(0)), "20011 Divide by 0.");
  // A negative zero counts as zero here, so the division is refused and does not give an infinity.
  EXPECT_EQ(run(num<ZemDcInt32>(1), "div", dbl(-0.0)), "20011 Divide by 0.");
  // 9223372036854775807 needs 63 bits and a double holds 53, so even adding 0 rounds the operand
  // up to 2^63.
  EXPECT_EQ(run(num<ZemDcInt64>(std::numeric_limits<int64_t>::max()), "add", num<ZemDcInt32>(0)),
            "Double(9.223372036854776E18)");
  EXPECT_EQ(run(textNum<ZemDcDecimal>("1.5"), "mul", num<ZemDcInt8>(2)), "Double(3.0E0)");
  EXPECT_EQ(run(num<ZemDcInt8>(2), "sub", textNum<ZemDcDecimal>("1.5")), "Double(5.0E-1)");
}

TEST(ZemDcNumber, CompareAcrossClasses) {
  auto cmp = [](const ZemDcObjectRef& a, const ZemDcObjectRef& b) {
    return ZemDcRef<ZemDcNumber>(a)->compare(b, nullptr);
  };
  // The usual C++ conversion would turn -1 into 18446744073709551615 and make the two equal. The
  // classes have to compare the mathematical values.
  EXPECT_EQ(cmp(num<ZemDcUInt64>(18446744073709551615ull), num<ZemDcInt64>(-1)), C::CMP_GREATER);
  EXPECT_EQ(ZemDcRef<ZemDcNumber>(num<ZemDcUInt64>(18446744073709551615ull))
                ->equal(num<ZemDcInt64>(-1), nullptr),
            C::EQ_NOT_EQUAL);
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold. With the float on the left
  // the pair is not comparable, with the integer on the left it is ordered, so swapping the
  // operands need not mirror the result.
  EXPECT_EQ(cmp(flt(2.0f), num<ZemDcInt32>(16777217)), C::CMP_NOT_COMPARABLE);
  EXPECT_EQ(cmp(num<ZemDcInt32>(16777217), flt(2.0f)), C::CMP_GREATER);
  EXPECT_EQ(cmp(num<ZemDcInt32>(-5), flt(-2.5f)), C::CMP_LESS);
  EXPECT_EQ(cmp(num<ZemDcInt64>(0), textNum<ZemDcDecimal>("0")), C::CMP_EQUAL);
  EXPECT_EQ(ZemDcRef<ZemDcNumber>(num<ZemDcInt64>(0))->equal(textNum<ZemDcDecimal>("0"), nullptr),
            C::EQ_EQUAL);
  EXPECT_EQ(cmp(textNum<ZemDcBigInteger>("99999999999999999999"), num<ZemDcUInt64>(5)),
            C::CMP_GREATER);
  // Rounding -2.5 to -3 before comparing would make the two equal, so the fraction has to count.
  EXPECT_EQ(cmp(num<ZemDcInt8>(-3), textNum<ZemDcDecimal>("-2.5")), C::CMP_LESS);
  // A string is not read as a number for a comparison, even when its text is one.
  EXPECT_EQ(cmp(num<ZemDcInt32>(5), str("5")), C::CMP_NOT_COMPARABLE);
  EXPECT_EQ(ZemDcRef<ZemDcNumber>(num<ZemDcInt32>(5))->equal(str("5"), nullptr),
            C::EQ_NOT_COMPARABLE);
}

// Not-a-number is unordered against every number, itself included, and
// equal to none.
TEST(ZemDcNumber, NotANumberIsNotComparable) {
  // Both widths of NaN are among the partners, so NaN also meets NaN of its own and of the other
  // class. Each pair is tried both ways round, because the left operand's class does the
  // comparing.
  const ZemDcObjectRef others[] = {
      dbl(NAN),      flt(NAN),           dbl(1.0),           flt(-1.0f),
      dbl(INFINITY), num<ZemDcInt64>(1), num<ZemDcUInt8>(0), textNum<ZemDcDecimal>("2.5")};
  for (const ZemDcObjectRef& nan : {dbl(NAN), flt(NAN)}) {
    for (const ZemDcObjectRef& other : others) {
      SCOPED_TRACE(zemDcTraceForm(*nan) + " " + zemDcTraceForm(*other));
      EXPECT_EQ(ZemDcRef<ZemDcNumber>(nan)->compare(other, nullptr), C::CMP_NOT_COMPARABLE);
      EXPECT_EQ(ZemDcRef<ZemDcNumber>(other)->compare(nan, nullptr), C::CMP_NOT_COMPARABLE);
      EXPECT_EQ(ZemDcRef<ZemDcNumber>(nan)->equal(other, nullptr), C::EQ_NOT_COMPARABLE);
      EXPECT_EQ(ZemDcRef<ZemDcNumber>(other)->equal(nan, nullptr), C::EQ_NOT_COMPARABLE);
    }
  }
}

// The canonical text of a float reads back as the same float, the largest
// and smallest magnitudes included.
TEST(ZemDcNumber, FloatTextReadsBackEqual) {
  // Besides the limits, the list has the smallest subnormal (1.4e-45) and the float just below
  // FLT_MAX (3.4028233e38). The literal 16777217.0f already is 16777216, since a float cannot hold
  // the odd number.
  const float values[] = {FLT_MAX,   -FLT_MAX, FLT_MIN,     1.4e-45f,
                          -1.4e-45f, 0.1f,     16777217.0f, 3.4028233e38f};
  for (float value : values) {
    ZemDcObjectRef made = flt(value);
    const std::string text = textOf(made);
    VobRc rc;
    // Building the reference from a string value converts it. A failure shows as a null reference,
    // with the reason in rc.
    ZemDcRef<ZemDcFloat> back(rc, str(text.c_str()));
    ASSERT_TRUE(back) << text << ": " << (rc.getMsg() ? rc.getMsg() : "");
    EXPECT_EQ(back->get(), value) << text;
  }
  EXPECT_EQ(textOf(flt(FLT_MAX)), "3.4028235E38");
  // The largest double that still rounds to a finite float, and the first
  // that does not.
  VobRc rc;
  ZemDcRef<ZemDcFloat> edge(rc, str("3.4028235677973362E38"));
  ASSERT_TRUE(edge) << rc.getMsg();
  EXPECT_EQ(edge->get(), FLT_MAX);
  // 3.4028235677973366E38 is 2^128 - 2^103, the middle between FLT_MAX and 2^128. A tie there
  // rounds up, out of the float range, and must be an error rather than an infinity.
  VobRc refused;
  EXPECT_FALSE(ZemDcRef<ZemDcFloat>(refused, str("3.4028235677973366E38")));
  EXPECT_TRUE(refused.isError());
  // A text is rounded once, to the float nearest to it: just above the
  // middle of 1 and the next float, a double read first holds the middle
  // itself, which would round to even (1).
  const struct {
    // The last rows lie around half of the smallest float, about 7.006E-46. 7.1E-46 is above it
    // and rounds up to the smallest float, while 1.0E-46 is below it and becomes a zero that keeps
    // its sign. Neither is an error.
    const char* text;
    // Bit patterns are compared because == would accept a zero of the wrong sign: 0x00000000 and
    // 0x80000000 are equal as floats.
    uint32_t bits;
  } nearest[] = {
      {"1.000000059604644775390625000001", 0x3F800001},
      {"1.0000000596046447753906249999999", 0x3F800000},
      {"-1.000000059604644775390625000001E0", 0xBF800001},
      {"1.0E-46", 0x00000000},
      {"-1.0E-46", 0x80000000},
      {"7.1E-46", 0x00000001},
  };
  for (const auto& c : nearest) {
    for (bool fromText : {true, false}) {
      VobRc read;
      // Through the float's own reader and through a string value.
      ZemDcRef<ZemDcFloat> value =
          fromText ? ZemDcFloat::fromString(read, VobFastHeapRef(), VobUniString(c.text), 0)
                   : ZemDcRef<ZemDcFloat>(read, str(c.text));
      ASSERT_TRUE(value) << c.text << ": " << read.getMsg();
      EXPECT_EQ(std::bit_cast<uint32_t>(value->get()), c.bits) << c.text;
    }
  }
  VobRc fromDouble;
  ZemDcRef<ZemDcFloat> narrowed(fromDouble, dbl(3.4028234663852886e38));
  ASSERT_TRUE(narrowed);
  // FLT_MAX prints as 3.4028235E38, which is slightly more than its exact value. Reading must
  // round that back down to FLT_MAX and not refuse it as too large.
  ZemDcRef<ZemDcFloat> again(rc, str(textOf(ZemDcObjectRef(narrowed)).c_str()));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->get(), FLT_MAX);
}

TEST(ZemDcInteger, BitOperations) {
  // Any name other than the first three runs bneg, which takes one operand. The second argument is
  // unused then, and the callers pass a null reference.
  auto bit = [](const ZemDcObjectRef& a, const char* op, const ZemDcObjectRef& b) {
    ZemDcRef<ZemDcInteger> x(a), y(b);
    VobRc rc;
    const std::string name = op;
    ZemDcRef<ZemDcInteger> r = name == "band"   ? x->band(rc, y)
                               : name == "bor"  ? x->bor(rc, y)
                               : name == "bxor" ? x->bxor(rc, y)
                                                : x->bneg(rc);
    return r ? zemDcTraceForm(*r) : "!" + std::string(rc.getMsg() ? rc.getMsg() : "");
  };
  // Two signed operands give an Int64, and one unsigned operand is enough to make the result a
  // UInt64.
  EXPECT_EQ(bit(num<ZemDcInt32>(12), "band", num<ZemDcInt16>(10)), "Int64(8)");
  EXPECT_EQ(bit(num<ZemDcUInt32>(12), "band", num<ZemDcUInt8>(10)), "UInt64(8)");
  EXPECT_EQ(bit(num<ZemDcInt32>(12), "band", num<ZemDcUInt8>(10)), "UInt64(8)");
  // -1 is extended to 64 bits with its sign, so all 64 bits are set in the unsigned result.
  EXPECT_EQ(bit(num<ZemDcInt32>(-1), "bor", num<ZemDcUInt8>(0)), "UInt64(18446744073709551615)");
  EXPECT_EQ(bit(num<ZemDcInt16>(5), "bneg", ZemDcObjectRef()), "Int64(-6)");
  // The operand is widened before its bits are flipped, so the result has 64 set bits and is not
  // 255.
  EXPECT_EQ(bit(num<ZemDcUInt8>(0), "bneg", ZemDcObjectRef()), "UInt64(18446744073709551615)");
  EXPECT_EQ(bit(textNum<ZemDcBigInteger>("18446744073709551615"), "band", num<ZemDcInt8>(1)),
            "UInt64(1)");
  EXPECT_EQ(bit(textNum<ZemDcBigInteger>("-1"), "bxor", num<ZemDcInt64>(0)), "Int64(-1)");
  // 18446744073709551616 is 2^64, one more than the largest 64-bit value, so the operation fails
  // and the message says which operand was at fault.
  const std::string failed =
      bit(textNum<ZemDcBigInteger>("18446744073709551616"), "band", num<ZemDcInt8>(1));
  // rfind with start position 0 can match just at the beginning, which makes this a prefix test.
  EXPECT_EQ(failed.rfind("!The first operand", 0), 0u) << failed;
  EXPECT_NE(failed.find("does not fit UInt64"), std::string::npos) << failed;
  // A null second operand gives a null result without a message, hence the bare "!".
  EXPECT_EQ(bit(num<ZemDcInt8>(1), "band", ZemDcObjectRef()), "!");
}

TEST(ZemDcNumber, CloneOntoAnotherHeapCopies) {
  VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDcObjectRef value = textNum<ZemDcDecimal>("2.5");
  ZemDcObjectRef copy = value->clone(heap, 0);
  EXPECT_NE(copy.get(), value.get());
  EXPECT_EQ(textOf(copy), "2.5");
  EXPECT_EQ(copy->getFastHeap().get(), heap.get());
  // With SHARE_ON_CLONE the same object comes back, although the target heap is a different one.
  EXPECT_EQ(value->clone(heap, ZemDcOptions::SHARE_ON_CLONE).get(), value.get());
}

}  // namespace
