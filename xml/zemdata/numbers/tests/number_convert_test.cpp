/*
 * Checks ZemDcNumHelper::convert, first over a full grid of source and target classes, then at the
 * limits of rounding, range, precision and not-a-number bits. The number_support helpers build the
 * sources, and outcome folds a result and its VobRc into one text that the tables can spell out.
 * The grid finds its expected cell by the position of the source, so sources() and the rows have
 * to change together. Further tests reach the conversion through a typed reference and look at
 * what it traces.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "numbers/tests/number_support.h"
#include "zemutil/return_codes.h"

namespace {

using H = ZemDcNumHelper;

// One source value per class, in the helpers' slot order.
std::vector<ZemDcObjectRef> sources() {
  // The values sit around the limits of the targets: 200 is too big for Int8 but not for UInt8,
  // 40000 fits UInt16 but not Int16, 70000 needs 32 bits and 9007199254740992 needs 64. The halves
  // show that rounding goes away from zero.
  return {flt(2.5f),
          dbl(-2.5),
          textNum<ZemDcDecimal>("300.5"),
          textNum<ZemDcBigInteger>("-129"),
          num<ZemDcUInt8>(200),
          num<ZemDcInt8>(-1),
          num<ZemDcUInt16>(40000),
          num<ZemDcInt16>(-300),
          num<ZemDcUInt32>(70000),
          num<ZemDcInt32>(300),
          num<ZemDcUInt64>(9007199254740992ull),
          num<ZemDcInt64>(-5)};
}

// "=" the same object, "N" the negative message, "F" the range message,
// else the trace form of the result without its type name.
TEST(ZemDcNumHelper, EveryConversionCell) {
  // Negative sources get "N" from the unsigned targets even where the size is wrong as well, as
  // with -300 to UInt8, so the sign is judged before the range. For ZEMDC_INTEGER an integer
  // source comes back untouched, while 2.5 becomes an Int64 and 300.5 a BigInteger.
  const struct {
    ZemDcTypeId target;
    const char* cells[12];
  } rows[] = {
      {ZEMDC_INTEGER,
       {"Int64(3)", "Int64(-3)", "BigInteger(301)", "=", "=", "=", "=", "=", "=", "=", "=", "="}},
      {ZEMDC_INT64,
       {"3", "-3", "301", "-129", "200", "-1", "40000", "-300", "70000", "300", "9007199254740992",
        "="}},
      {ZEMDC_UINT64, {"3", "N", "301", "N", "200", "N", "40000", "N", "70000", "300", "=", "N"}},
      {ZEMDC_INT32,
       {"3", "-3", "301", "-129", "200", "-1", "40000", "-300", "70000", "=", "F", "-5"}},
      {ZEMDC_UINT32, {"3", "N", "301", "N", "200", "N", "40000", "N", "=", "300", "F", "N"}},
      {ZEMDC_INT16, {"3", "-3", "301", "-129", "200", "-1", "F", "=", "F", "300", "F", "-5"}},
      {ZEMDC_UINT16, {"3", "N", "301", "N", "200", "N", "=", "N", "F", "300", "F", "N"}},
      {ZEMDC_INT8, {"3", "-3", "F", "F", "F", "=", "F", "F", "F", "F", "F", "-5"}},
      {ZEMDC_UINT8, {"3", "N", "F", "N", "=", "N", "F", "N", "F", "F", "F", "N"}},
      {ZEMDC_BIGINTEGER,
       {"3", "-3", "301", "=", "200", "-1", "40000", "-300", "70000", "300", "9007199254740992",
        "-5"}},
      {ZEMDC_DECIMAL,
       {"2.5", "-2.5", "=", "-129.0", "200.0", "-1.0", "40000.0", "-300.0", "70000.0", "300.0",
        "9007199254740992.0", "-5.0"}},
      {ZEMDC_DOUBLE,
       {"2.5E0", "=", "3.005E2", "-1.29E2", "2.0E2", "-1.0E0", "4.0E4", "-3.0E2", "7.0E4", "3.0E2",
        "9.007199254740992E15", "-5.0E0"}},
      {ZEMDC_FLOAT,
       {"=", "-2.5E0", "3.005E2", "-1.29E2", "2.0E2", "-1.0E0", "4.0E4", "-3.0E2", "7.0E4", "3.0E2",
        "9.007199E15", "-5.0E0"}},
  };
  const std::vector<ZemDcObjectRef> from = sources();
  int cells = 0;
  for (const auto& row : rows) {
    for (size_t i = 0; i < from.size(); ++i) {
      const ZemDcObjectRef& source = from[i];
      // A row needs all twelve cells, since a missing one would be a null pointer, which
      // std::string cannot take.
      const std::string want = row.cells[i];
      VobRc rc;
      ZemDcRef<ZemDcNumber> number(source);
      ZemDcObjectRef made = H::convert(rc, VobFastHeapRef(), *number, row.target, 0);
      SCOPED_TRACE(zemDcTraceForm(*source) + " to " + std::to_string(row.target));
      if (want == "=") {
        // Compares addresses, not values: converting to the class a number already has must hand
        // back the source without a copy.
        EXPECT_EQ(made.get(), source.get());
      } else if (want == "N") {
        EXPECT_EQ(outcome(made, rc), "!Negative number cannot be converted to an unsigned number.");
        EXPECT_EQ(rc.getRc(), ZEMRC_CONVERSION_FAILED);
      } else if (want == "F") {
        // rfind with position 0 only matches at the start, so this tests the beginning of the
        // message and leaves out the target name that follows.
        EXPECT_EQ(
            outcome(made, rc).rfind("!Number " + zemDcTraceForm(*source) + " does not fit ", 0), 0u)
            << outcome(made, rc);
      } else {
        ASSERT_TRUE(made) << rc.getMsg();
        const std::string form = zemDcTraceForm(*made);
        // A cell with a bracket names its class too, which the ZEMDC_INTEGER row needs because the
        // class there depends on the source. For other cells the form is compared from its bracket
        // on.
        if (want.find('(') != std::string::npos)
          EXPECT_EQ(form, want);
        else
          EXPECT_EQ(form.substr(form.find('(')), "(" + want + ")");
        // For ZEMDC_INTEGER the class id is compared with itself and passes, as the cell text has
        // already settled the class.
        EXPECT_EQ(made->getClassId(),
                  row.target == ZEMDC_INTEGER ? made->getClassId() : row.target);
        // The new object must be held by made alone; a higher count would mean the conversion kept
        // a reference and the object would leak.
        EXPECT_EQ(made->getRefCount(), 1u);
      }
      // Counted so that a dropped row or source is noticed: 13 targets times 12 sources make 156.
      ++cells;
    }
  }
  // 108 integer cells and the 44 of the other four targets (their own class
  // counted once more as the identity).
  EXPECT_EQ(cells, 156);
}

// A not-a-number between float and double keeps its bits, signalling ones
// too, or is refused when a float has no room for its payload.
TEST(ZemDcNumHelper, NotANumberConversionsKeepTheirBits) {
  // A double has 52 fraction bits and a float 23, so the two patterns differ by a shift of 29
  // bits. Payload bit 0 of the float 0xFFC00001 therefore becomes 0x20000000 in the double, and a
  // double with any of its low 29 bits set has no float form.
  struct Case {
    ZemDcObjectRef source;
    ZemDcTypeId target;
    uint64_t bits;  // of the result; 0: refused
  } cases[] = {
      {dbl(std::bit_cast<double>(0x7FF8000020000000ull)), ZEMDC_FLOAT, 0x7FC00001u},
      {dbl(std::bit_cast<double>(0xFFF4000000000000ull)), ZEMDC_FLOAT, 0xFFA00000u},
      {dbl(std::bit_cast<double>(0x7FF8000000000001ull)), ZEMDC_FLOAT, 0},
      {flt(std::bit_cast<float>(0x7FA00000u)), ZEMDC_DOUBLE, 0x7FF4000000000000ull},
      {flt(std::bit_cast<float>(0xFFC00001u)), ZEMDC_DOUBLE, 0xFFF8000020000000ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits));
    VobRc rc;
    ZemDcRef<ZemDcNumber> number(c.source);
    const ZemDcObjectRef made = H::convert(rc, VobFastHeapRef(), *number, c.target, 0);
    // Zero can mark a refusal because no not-a-number has an all-zero pattern.
    if (!c.bits) {
      EXPECT_EQ(outcome(made, rc), "!Number Double(NaN) does not fit float.");
      continue;
    }
    ASSERT_TRUE(made) << rc.getMsg();
    // Compared as bit patterns, since a not-a-number is unequal even to itself and == would say
    // nothing about its payload.
    if (c.target == ZEMDC_FLOAT)
      EXPECT_EQ(
          std::bit_cast<uint32_t>(static_cast<const ZemDcFloat*>(made->cast(ZEMDC_FLOAT))->get()),
          c.bits);
    else
      EXPECT_EQ(
          std::bit_cast<uint64_t>(static_cast<const ZemDcDouble*>(made->cast(ZEMDC_DOUBLE))->get()),
          c.bits);
  }
}

TEST(ZemDcNumHelper, ConversionEdgeCases) {
  // This option makes conversion strict. Decimal(2.0) is refused as an integer although nothing
  // would be lost, and large integers are refused for floating targets. The limits differ: for
  // double, 9007199254740992 is already refused and only one less passes, while for float 16777216
  // still passes and -16777217 does not.
  const uint32_t MH = ZemDcOptions::MH_API;
  // Range is checked after rounding: 127.5 becomes 128 and misses Int8, while -128.4 becomes -128
  // and fits. The sign of a double is checked before rounding, so -0.3 is refused for UInt8 though
  // it would round to 0. Negative zero does not count as negative and gives 0.
  const struct {
    ZemDcObjectRef source;
    ZemDcTypeId target;
    uint32_t options;
    const char* want;
  } cases[] = {
      {num<ZemDcInt32>(300), ZEMDC_UINT8, 0, "!Number Int32(300) does not fit UInt8."},
      {dbl(2.5), ZEMDC_INT32, 0, "Int32(3)"},
      {dbl(-2.5), ZEMDC_INT32, 0, "Int32(-3)"},
      {dbl(2.4999), ZEMDC_INT32, 0, "Int32(2)"},
      {dbl(-0.5), ZEMDC_INT32, 0, "Int32(-1)"},
      {dbl(127.5), ZEMDC_INT8, 0, "!Number Double(1.275E2) does not fit Int8."},
      {dbl(-128.4), ZEMDC_INT8, 0, "Int8(-128)"},
      {dbl(-0.3), ZEMDC_UINT8, 0, "!Negative number cannot be converted to an unsigned number."},
      {dbl(-0.0), ZEMDC_UINT8, 0, "UInt8(0)"},
      {dbl(NAN), ZEMDC_UINT32, 0, "!Number Double(NaN) does not fit UInt32."},
      {dbl(-INFINITY), ZEMDC_UINT16, 0,
       "!Negative number cannot be converted to an unsigned number."},
      {dbl(1e19), ZEMDC_UINT64, 0, "UInt64(10000000000000000000)"},
      {dbl(18446744073709551616.0), ZEMDC_UINT64, 0,
       "!Number Double(1.8446744073709552E19) does not fit UInt64."},
      {dbl(9223372036854775808.0), ZEMDC_INT64, 0,
       "!Number Double(9.223372036854776E18) does not fit Int64."},
      // Written from its shortest digits, as every double becomes text.
      {dbl(9223372036854775808.0), ZEMDC_INTEGER, 0, "BigInteger(9223372036854776000)"},
      {dbl(1e20), ZEMDC_INTEGER, 0, "BigInteger(100000000000000000000)"},
      {dbl(NAN), ZEMDC_INTEGER, 0, "!Number Double(NaN) does not fit BigInteger."},
      {textNum<ZemDcDecimal>("2.0"), ZEMDC_INTEGER, MH, "!Cannot convert Decimal(2.0) to integer."},
      {textNum<ZemDcDecimal>("-0.3"), ZEMDC_INT64, 0, "Int64(0)"},
      {textNum<ZemDcBigInteger>("256"), ZEMDC_UINT8, 0,
       "!Number BigInteger(256) does not fit UInt8."},
      {num<ZemDcUInt64>(18446744073709551615ull), ZEMDC_INT64, 0,
       "!Number UInt64(18446744073709551615) does not fit Int64."},
      {num<ZemDcInt64>(std::numeric_limits<int64_t>::min()), ZEMDC_BIGINTEGER, 0,
       "BigInteger(-9223372036854775808)"},
      {num<ZemDcInt64>(std::numeric_limits<int64_t>::min()), ZEMDC_DECIMAL, 0,
       "Decimal(-9223372036854775808.0)"},
      {textNum<ZemDcDecimal>("9.5"), ZEMDC_BIGINTEGER, 0, "BigInteger(10)"},
      {textNum<ZemDcDecimal>("-0.4"), ZEMDC_BIGINTEGER, 0, "BigInteger(0)"},
      {textNum<ZemDcDecimal>("12.0"), ZEMDC_BIGINTEGER, MH,
       "!Cannot convert Decimal(12.0) to integer."},
      {dbl(0.49), ZEMDC_BIGINTEGER, 0, "BigInteger(0)"},
      {dbl(-0.3), ZEMDC_BIGINTEGER, 0, "BigInteger(0)"},
      {dbl(2.0), ZEMDC_BIGINTEGER, MH, "!Cannot convert Double(2.0E0) to integer."},
      {dbl(INFINITY), ZEMDC_DECIMAL, MH, "!Number Double(INF) does not fit Decimal."},
      {flt(0.1f), ZEMDC_DECIMAL, 0, "Decimal(0.10000000149011612)"},
      {dbl(1e-7), ZEMDC_DECIMAL, 0, "Decimal(0.0000001)"},
      {dbl(123), ZEMDC_DECIMAL, 0, "Decimal(123.0)"},
      {num<ZemDcInt64>(9007199254740992ll), ZEMDC_DOUBLE, MH,
       "!Precision loss during number conversion."},
      {num<ZemDcInt64>(9007199254740992ll), ZEMDC_DOUBLE, 0, "Double(9.007199254740992E15)"},
      {num<ZemDcInt64>(-9007199254740991ll), ZEMDC_DOUBLE, MH, "Double(-9.007199254740991E15)"},
      {num<ZemDcInt64>(-9007199254740992ll), ZEMDC_DOUBLE, MH,
       "!Precision loss during number conversion."},
      {num<ZemDcInt32>(16777216), ZEMDC_FLOAT, MH, "Float(1.6777216E7)"},
      {num<ZemDcInt32>(-16777217), ZEMDC_FLOAT, MH, "!Precision loss during number conversion."},
      {num<ZemDcUInt32>(16777217), ZEMDC_FLOAT, 0, "Float(1.6777216E7)"},
      {num<ZemDcInt16>(-32768), ZEMDC_FLOAT, MH, "Float(-3.2768E4)"},
      {dbl(1e39), ZEMDC_FLOAT, MH, "!Number Double(1.0E39) does not fit float."},
      {dbl(1e-50), ZEMDC_FLOAT, 0, "Float(0)"},
      {dbl(INFINITY), ZEMDC_FLOAT, 0, "Float(INF)"},
      {textNum<ZemDcDecimal>("0.1"), ZEMDC_DOUBLE, MH, "Double(1.0E-1)"},
      {textNum<ZemDcBigInteger>(("1" + std::string(400, '0')).c_str()), ZEMDC_DOUBLE, 0,
       "!String contains an invalid number: BigInteger(1"},
      {num<ZemDcInt32>(5), ZEMDC_BOOLEAN, 0, "!Cannot convert number to a non-number."},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcNumber> number(c.source);
    ZemDcObjectRef made = H::convert(rc, VobFastHeapRef(), *number, c.target, c.options);
    const std::string got = outcome(made, rc);
    // Only as many characters as want has are compared, which lets the case with 401 digits stop
    // after the first one. Other entries should run to their closing bracket or full stop, or a
    // longer result would pass unnoticed.
    EXPECT_EQ(got.substr(0, std::strlen(c.want)), c.want) << zemDcTraceForm(*c.source);
    if (!made) {
      EXPECT_EQ(rc.getRc(), ZEMRC_CONVERSION_FAILED);
    }
  }
}

TEST(ZemDcNumHelper, CodeOnlyFailureHasNoMessage) {
  // VobNullRc carries the code without a text, so a caller that needs only success or failure
  // still gets the empty result and ZEMRC_CONVERSION_FAILED.
  VobNullRc rc;
  ZemDcRef<ZemDcNumber> number(num<ZemDcInt32>(300));
  EXPECT_FALSE(H::convert(rc, VobFastHeapRef(), *number, ZEMDC_UINT8, 0));
  EXPECT_EQ(rc.getRc(), ZEMRC_CONVERSION_FAILED);
  // Both a null pointer and an empty string count as no message.
  EXPECT_TRUE(rc.getMsg() == nullptr || *rc.getMsg() == '\0');
}

TEST(ZemDcNumHelper, ConversionThroughGetObjectOfType) {
  VobRc rc;
  // Building a typed reference from an object of another class runs the conversion. When it fails,
  // the reference stays empty and rc holds the reason, so both have to be looked at.
  ZemDcRef<ZemDcUInt8> narrowed(rc, num<ZemDcInt32>(300));
  EXPECT_FALSE(narrowed);
  EXPECT_STREQ(rc.getMsg(), "Number Int32(300) does not fit UInt8.");
  // A second rc keeps the error of the first conversion out of this one.
  VobRc ok;
  ZemDcRef<ZemDcInt32> rounded(ok, dbl(2.5));
  ASSERT_TRUE(rounded);
  EXPECT_EQ(rounded->getInt32(), 3);
}

}  // namespace

namespace {

// Cells that can fail trace their source and options; widening cells do not.
TEST(ZemDcNumHelper, CheckingCellsTrace) {
  // tracedBy runs the lambda and returns the trace text, in which both conversions would show up.
  // The results are dropped because only the trace matters here.
  const std::string all = tracedBy([] {
    VobNullRc rc;
    ZemDcRef<ZemDcNumber> narrow(num<ZemDcInt32>(300));
    H::convert(rc, VobFastHeapRef(), *narrow, ZEMDC_UINT8, ZemDcOptions::MH_API);
    ZemDcRef<ZemDcNumber> wide(num<ZemDcInt8>(-7));
    H::convert(rc, VobFastHeapRef(), *wide, ZEMDC_INT64, 0);
  });
  // The target is traced as the number of its type id, so renumbering the ids changes this text.
  // 300 to UInt8 can fail on range, which is why its arguments are traced.
  EXPECT_NE(all.find("Args - source(Int32(300)) target(19) opt(MH_API)"), std::string::npos) << all;
  // Any Int8 fits Int64, so this conversion has no failure to explain and must leave its source
  // out of the trace.
  EXPECT_EQ(all.find("Int8(-7)"), std::string::npos) << all;
}

}  // namespace
