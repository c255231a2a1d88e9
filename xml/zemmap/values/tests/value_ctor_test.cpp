/*
 * Checks the constructor functions of durations, zones, dates, times and qualified names, and the
 * one-argument conversions, by calling them by name. Most cases compare one line of text that
 * holds either the value or the code and message. The codes show who refused: in the date, time
 * and zone cases 20002 comes from the constructor's own checks and 20210 from the value being
 * built. Two tests bind String as at compile time without running it.
 */
#include <gtest/gtest.h>

#include "builtins/tests/builtin_test_support.h"
#include "zemdata/date_time.h"
#include "zemdata/duration.h"

namespace {

class ValueCtors : public BuiltinCall {
 protected:
  // "ok <text>" or "<code> <message>".
  std::string outcome(const char* name, std::vector<ZemDcObjectRef> args) {
    // Clears what an earlier call left in rc, so that failure() describes this call. A call that
    // gives neither a value nor an error reads "0 ".
    rc.setOk();
    const ZemDcObjectRef value = call(name, std::move(args));
    return value ? "ok " + zemTestText(value) : failure();
  }
  static ZemDcObjectRef s(const char16_t* text) { return zemTestString(text); }
  static ZemDcObjectRef i(int32_t value) { return zemTestInt32(value); }
  static ZemDcObjectRef d(double value) { return zemTestDouble(value); }
};

TEST_F(ValueCtors, Durations) {
  // Counts left out at the end are zero, so a sign and a single number give years only.
  EXPECT_EQ(outcome("Duration", {s(u""), i(1)}), "ok P1Y");
  // 1.5 seconds must split into 1 whole second and 500000000 nanoseconds. The sign is kept apart,
  // so both numbers stay positive.
  const ZemDcObjectRef half = call("Duration", {s(u"-"), i(0), i(0), i(0), i(0), i(0), d(1.5)});
  ASSERT_TRUE(half) << failure();
  const auto* duration = static_cast<ZemDcDuration*>(half->cast(ZEMDC_DURATION));
  EXPECT_TRUE(duration->isNegative());
  EXPECT_EQ(duration->getSeconds(), 1u);
  EXPECT_EQ(duration->getNanosecs(), 500000000u);
  // 90 minutes stay as given and are not turned into an hour and 30 minutes.
  EXPECT_EQ(outcome("Duration", {s(u"+"), i(0), i(0), i(0), i(0), i(90)}), "ok PT90M");
  EXPECT_EQ(outcome("Duration", {s(u"+-"), i(1)}),
            "20002 Sign should be +, - or empty string, but '+-' passed.");
  EXPECT_EQ(outcome("Duration", {s(u"x"), i(1)}),
            "20002 Sign should be +, - or empty string, but 'x' passed.");
  EXPECT_EQ(outcome("Duration", {s(u""), i(0), i(0), i(0), i(0), i(0), d(-0.5)}),
            "20002 Wrong seconds value: -0.5");
  // 1e20 is far above what 32 bits of whole seconds hold. The message shows it as a stream prints
  // a double by default.
  EXPECT_EQ(outcome("Duration", {s(u""), i(0), i(0), i(0), i(0), i(0), d(1e20)}),
            "20002 Wrong seconds value: 1e+20");
}

// The sign picks the zone type, and an empty one means UTC, which takes no offset, so 5 hours are
// refused. Signed zero offsets are written as Z. The limit is 14:00 exactly: 14 hours pass alone
// but not with 30 minutes. A blank is not an empty sign and fails in the constructor.
TEST_F(ValueCtors, TimeZones) {
  struct Case {
    const char16_t* sign;
    int32_t hours, minutes;
    const char* expected;
  } cases[] = {
      {u"+", 0, 0, "ok Z"},
      {u"-", 0, 0, "ok Z"},
      {u"", 5, 0, "20210 Invalid timezone type: 1."},
      {u"+", 14, 0, "ok +14:00"},
      {u"+", 14, 30, "20210 Invalid timezone hours: 14. It should be <= 14 and >= -14."},
      {u"-", 5, 60, "20210 Invalid timezone minutes: 60."},
      {u" ", 1, 0, "20002 Wrong timezone sign:  ."},
      {u"-", 5, 30, "ok -05:30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome("TimeZone", {s(c.sign), i(c.hours), i(c.minutes)}), c.expected)
        << c.hours << ":" << c.minutes;
  }
}

TEST_F(ValueCtors, DatesAndPartialDates) {
  // 2004 is a leap year and 2003 is not, so the same day passes once and fails once.
  EXPECT_EQ(outcome("Date", {i(2004), i(2), i(29)}), "ok 2004-02-29");
  EXPECT_EQ(outcome("Date", {i(2003), i(2), i(29)}), "20210 Invalid day: 29.");
  EXPECT_EQ(outcome("Date", {i(0), i(1), i(1)}), "20210 Year cannot be 0.");
  const ZemDcObjectRef date = call("Date", {i(2004), i(2), i(29)});
  // Without a zone argument the date holds the one shared unknown zone, hence the comparison of
  // addresses.
  EXPECT_EQ(static_cast<ZemDcGBase*>(date->cast(ZEMDC_GBASE))->getTimeZone().get(),
            ZemDcTimeZone::getUnknown().get());
  const ZemDcObjectRef zone = call("TimeZone", {s(u"+"), i(1), i(0)});
  EXPECT_EQ(outcome("Date", {i(2004), i(2), i(29), zone}), "ok 2004-02-29+01:00");
  // There is no year to check against, so 29 February is accepted.
  EXPECT_EQ(outcome("GMonthDay", {i(2), i(29)}), "ok --02-29");
  EXPECT_EQ(outcome("GDay", {i(31)}), "ok ---31");
  EXPECT_EQ(outcome("GMonth", {i(13)}), "20210 Invalid month: 13.");
  EXPECT_EQ(outcome("GYearMonth", {i(2004), i(12)}), "ok 2004-12");
  EXPECT_EQ(outcome("GYear", {i(1999)}), "ok 1999");
  // One argument is the conversion form.
  EXPECT_EQ(outcome("GYear", {s(u"2001")}), "ok 2001");
}

TEST_F(ValueCtors, TimesWithDoubleSeconds) {
  // An empty list leaves the seconds argument out, which means zero seconds. 60.0 is refused even
  // at 23:59, because Time takes no leap second.
  struct Case {
    std::vector<double> seconds;
    const char* expected;
  } cases[] = {
      {{59.999}, "ok 23:59:59.999"},
      {{60.0}, "20002 Second is greater than 60: 60."},
      {{-1.0}, "20002 Invalid seconds value: -1."},
      {{}, "ok 23:59:00.000"},
  };
  for (const Case& c : cases) {
    std::vector<ZemDcObjectRef> args{i(23), i(59)};
    for (double value : c.seconds) args.push_back(d(value));
    EXPECT_EQ(outcome("Time", args), c.expected);
  }
  const ZemDcObjectRef time = call("Time", {i(10), i(30), d(12.25)});
  // 12.25 is exact in binary, so the fraction gives 250000000 nanoseconds without rounding.
  EXPECT_EQ(static_cast<ZemDcGBase*>(time->cast(ZEMDC_GBASE))->getNanosec(), 250000000u);
  // The member joins seconds and fraction again into one double, written in exponent form.
  EXPECT_EQ(zemTestText(callMember("second", {time})), "1.225E1");
}

// 60 seconds get past the constructor, and the value then accepts them at 23:59 but not at 12:00,
// hence code 20210. 61 and -1 are stopped earlier, with 20002.
TEST_F(ValueCtors, DateTimesWithDoubleSeconds) {
  struct Case {
    int32_t hour, minute;
    double seconds;
    const char* expected;
  } cases[] = {
      {23, 59, 60.0, "ok 2004-12-31T23:59:60.000"},
      {12, 0, 60.0, "20210 Invalid seconds: 60."},
      {12, 0, 61.0, "20002 Seconds are greater than 60: 61."},
      {12, 0, -1.0, "20002 Seconds are less than 0: -1."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome("DateTime", {i(2004), i(12), i(31), i(c.hour), i(c.minute), d(c.seconds)}),
              c.expected);
  }
  // The two zones differ on purpose: the result takes the zone of the time, drops that of the date
  // and shifts no hours.
  const ZemDcObjectRef date = zemTestParse(ZEMDC_DATE, u"2004-10-07+02:00");
  const ZemDcObjectRef time = zemTestParse(ZEMDC_TIME, u"10:30:00-05:00");
  EXPECT_EQ(outcome("DateTime", {date, time}), "ok 2004-10-07T10:30:00.000-05:00");
}

// Two arguments are a name with its prefix and a URI; three are prefix, local part and URI. With
// an empty prefix the name is just "item", without a colon. A name can't start with a digit, so
// "1x" gives no value.
TEST_F(ValueCtors, QNames) {
  const ZemDcObjectRef qualified = call("QName", {s(u"x:item"), s(u"urn:x")});
  ASSERT_TRUE(qualified) << failure();
  EXPECT_EQ(zemTestText(callMember("nsPrefix", {qualified})), "x");
  EXPECT_EQ(zemTestText(callMember("localPart", {qualified})), "item");
  EXPECT_EQ(zemTestText(callMember("nsUri", {qualified})), "urn:x");
  const ZemDcObjectRef parts = call("QName", {s(u""), s(u"item"), s(u"urn:y")});
  ASSERT_TRUE(parts) << failure();
  EXPECT_EQ(zemTestText(callMember("name", {parts})), "item");
  EXPECT_FALSE(call("QName", {s(u"1x"), s(u"urn:x")}));
  EXPECT_EQ(rc.getRc(), 20303) << failure();
}

TEST_F(ValueCtors, StringConvertsAnyValueWithATextForm) {
  EXPECT_EQ(outcome("String", {i(5)}), "ok 5");
  // Binary data becomes upper-case hexadecimal, so the byte 0xab reads AB.
  EXPECT_EQ(outcome("String", {zemTestBinary({0xab})}), "ok AB");
  // Only the type is given here, and it is enough to refuse the call before there is a value.
  EXPECT_FALSE(bindAtCompileTime("String", {ZEMDC_XMLDOC}, {}));
  EXPECT_EQ(failure(), "20001 Can't convert parameter to string.");
  rc.setOk();
  EXPECT_EQ(outcome("String", {zemTestParse(ZEMDC_DATE, u"2004-01-02")}), "ok 2004-01-02");
}

TEST_F(ValueCtors, ConversionFormsConvertOrPassTheirArgument) {
  EXPECT_EQ(outcome("Integer", {s(u"12")}), "ok 12");
  // The text "12" would look the same for an unconverted string, so the type is checked as well.
  EXPECT_TRUE(call("Integer", {s(u"12")})->canCast(ZEMDC_INTEGER));
  EXPECT_EQ(outcome("Boolean", {s(u"true")}), "ok true");
  const ZemDcObjectRef value = i(7);
  // A value of a derived type comes back as it is.
  EXPECT_EQ(call("Number", {value}).get(), value.get());
  // Only the beginning is compared, as the rest of the message comes from the failed conversion.
  EXPECT_EQ(outcome("Decimal", {s(u"x")}).rfind("20002 Error in converting 1 parameter: ", 0), 0u);
}

// The type "any" says nothing about whether a string can be had, so binding must succeed and leave
// the check to the run. The result type is known to be a string all the same.
TEST_F(ValueCtors, StringOfAValueKnownOnlyAtRunTimeBindsThen) {
  ZemMpFunction* string = registry().findFunction(rc, VobUniString(u"String"), false, false);
  static int compiler = 0;
  ZemMpCallInfo info;
  info.compiler = reinterpret_cast<ZemMpCompiler*>(&compiler);
  info.count = 1;
  info.defs = {ZemDcDefinition::getAny()};
  ZemDcObjectRef literal;
  info.values = &literal;
  EXPECT_TRUE(string->bind(rc, info)) << failure();
  EXPECT_EQ(info.resultDef->getType(), ZEMDC_STRING);
}

// Code 0 with no message means that no error was raised: a missing argument makes the whole call
// yield nothing.
TEST_F(ValueCtors, AnEmptyArgumentGivesNothingWithoutRunning) {
  EXPECT_EQ(outcome("Date", {ZemDcObjectRef(), i(1), i(1)}), "0 ");
}

}  // namespace
