// Date-time patterns: what a pattern is made of, which patterns are
// refused, how texts read and values write, two-digit years and spaces.
#include "zempatt/datetime_format.h"

#include <gtest/gtest.h>

#include "vobmf/primitive_def.h"
#include "zemdata/date_time.h"

namespace {

// What one read or write came to: the message is empty on success and the value is empty on a
// refusal.
struct Outcome {
  bool ok;
  std::string message;
  std::string value;  // the value's lexical form
};

// Builds the format, reads the text and prints the value's components by their own type. A refused
// pattern already fails the test here, so the refusals a caller checks for come from parse.
Outcome read(const char16_t* pattern, const char16_t* text, int32_t cutOff = 30) {
  VobRc rc;
  const ZemDateTimeFormat format(rc, VobUniString(pattern), cutOff);
  EXPECT_TRUE(rc.isOk()) << (rc.getMsg() ? rc.getMsg() : "");
  ZemDcRef<ZemDcValue> value;
  format.parse(rc, VobUniString(text), value);
  // The value is still null after a failed parse, so the return code has to be tested before the
  // cast.
  if (rc.isError()) return {false, rc.getMsg() ? rc.getMsg() : "", ""};
  auto* g = static_cast<ZemDcGBase*>(value->cast(ZEMDC_GBASE));
  return {true, "", g->getComponents().print(g->getComponentsType(), 0, 3).toString()};
}

ZemDcRef<ZemDcValue> value(ZemDcTypeId id, const ZemDcGComponents& components) {
  const ZemDcObjectRef made =
      zemDcCreateDateTime(VobFastHeapRef(), components, ZemDcTimeZone::getUnknown(), id);
  return ZemDcRef<ZemDcValue>(static_cast<ZemDcValue*>(made->cast(ZEMDC_VALUE)));
}

Outcome write(const char16_t* pattern, const ZemDcRef<ZemDcValue>& v, int32_t cutOff = 30) {
  VobRc rc;
  const ZemDateTimeFormat format(rc, VobUniString(pattern), cutOff);
  EXPECT_TRUE(rc.isOk());
  // Filled beforehand so that a format that appended to out, or succeeded without setting it,
  // would show "old" in the result.
  VobUniString out(u"old");
  format.format(rc, v, out);
  if (rc.isError()) return {false, rc.getMsg() ? rc.getMsg() : "", ""};
  return {true, "", out.toString()};
}

// The constructor does the checking: the fields must form a whole date, a time without gaps from
// the hours down, or both. "YYYYMMDDmm" has minutes without hours, "HHss" skips the minutes,
// "YYYY-MM-DD-DD" sets the day twice, and two spaces are a delimiter with no field at all.
TEST(DateTimeFormatTest, PatternsAreCheckedWhenBuilt) {
  struct Case {
    const char16_t* pattern;
    const char* message;  // null: accepted
  } cases[] = {
      {u"YYYY-MM-DD", nullptr},
      {u"HH:mm:ss.SSS", nullptr},
      {u"YYMMDD", nullptr},
      {u"HH", nullptr},
      {u"", "Empty pattern for date/time."},
      {u"YYYY-MM", "Wrong date/time pattern: YYYY-MM"},
      {u"YYYYMMDDmm", "Wrong date/time pattern: YYYYMMDDmm"},
      {u"HHss", "Wrong date/time pattern: HHss"},
      {u"YYYY-MM-DDTHH", "Date/time pattern contains illegal character: T."},
      {u"YYY-MM-DD", "Date/time pattern contains unknown token: YYY"},
      {u"YYYY-M-DD", "Date/time pattern contains unknown token: M"},
      {u"YYYY-MM-DD-DD", "Wrong date/time pattern: YYYY-MM-DD-DD"},
      {u"  ", "Wrong date/time pattern:   "},
  };
  for (const Case& c : cases) {
    VobRc rc;
    const ZemDateTimeFormat format(rc, VobUniString(c.pattern), 30);
    if (!c.message) {
      EXPECT_TRUE(rc.isOk()) << VobUniString(c.pattern).toString() << ": "
                             << (rc.getMsg() ? rc.getMsg() : "");
      continue;
    }
    // Code and full message are both pinned, so rewording a message breaks this test.
    EXPECT_EQ(rc.getRc(), -1);
    EXPECT_EQ(std::string(rc.getMsg() ? rc.getMsg() : ""), c.message);
  }
}

// Widths count characters of the text. The single space in "HH mm" stands for one to four spaces,
// hence 5 to 8. Schema types run against the kinds: kind 1 is 2^37, kind 2 is 2^36 and kind 3 is
// 2^35.
TEST(DateTimeFormatTest, KindsWidthsAndSchemaTypes) {
  struct Case {
    const char16_t* pattern;
    int32_t kind, minWidth, maxWidth;
    uint64_t schemaType;
  } cases[] = {
      {u"YYYYMMDDHHmmss", 3, 14, 14, uint64_t{1} << 35},
      {u"HH:mm", 2, 5, 5, uint64_t{1} << 36},
      {u"DD.MM.YYYY", 1, 10, 10, uint64_t{1} << 37},
      {u"HH mm", 2, 5, 8, uint64_t{1} << 36},
  };
  for (const Case& c : cases) {
    VobRc rc;
    const ZemDateTimeFormat format(rc, VobUniString(c.pattern), 30);
    EXPECT_EQ(format.getKind(), c.kind);
    EXPECT_EQ(format.getMinWidth(), c.minWidth);
    EXPECT_EQ(format.getMaxWidth(), c.maxWidth);
    VobCountRef<VobObjectImpl> impl(new VobDateTimeDefImpl);
    auto& def = static_cast<VobDateTimeDefImpl&>(*impl);
    def.setTextPresentation(c.pattern);
    // zemGetSchemaType gets the definition alone, not the format built above, so this ties the two
    // results together.
    EXPECT_EQ(zemGetSchemaType(vobPtrCast<VobDateTimeDef>(def.getPeer())), c.schemaType);
  }
  VobCountRef<VobObjectImpl> impl(new VobDateTimeDefImpl);
  auto& def = static_cast<VobDateTimeDefImpl&>(*impl);
  // A date without its day is refused as a pattern; the function has no return code to set and
  // answers 0.
  def.setTextPresentation(u"YYYY-MM");
  EXPECT_EQ(zemGetSchemaType(vobPtrCast<VobDateTimeDef>(def.getPeer())), 0u);
}

// With a cut-off of 50 the year 49 reads as 2049 and 50 as 1950. Refusals listed without a
// message, 30 February and 24:30, may carry any wording. One space in a pattern accepts a run of
// spaces, while two spaces must be matched exactly.
TEST(DateTimeFormatTest, TextsReadAsValues) {
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
    int32_t cutOff;
    const char* value;    // null: refused
    const char* message;  // the refusal
  } cases[] = {
      {u"YYYY-MM-DD", u"2004-02-29", 30, "2004-02-29", nullptr},
      {u"YYYY-MM-DD", u"2004-02-30", 30, nullptr, nullptr},
      {u"YYYY-MM-DD", u"2004/02/29", 30, nullptr,
       "Delimiter is incorrect: '/02/29'. Expected: '-'."},
      {u"YYYY-MM-DD", u"2004-02-2", 30, nullptr, "Error during parsing date/time. Wrong width."},
      {u"YYYY-MM-DD", u"20x4-02-29", 30, nullptr, "Wrong value of Year: '20x4'"},
      {u"YYMMDD", u"491231", 50, "2049-12-31", nullptr},
      {u"YYMMDD", u"500101", 50, "1950-01-01", nullptr},
      {u"HHmm", u"0930", 30, "09:30:00.000", nullptr},
      {u"HH mm", u"09    30", 30, "09:30:00.000", nullptr},
      {u"HH mm", u"09 30", 30, "09:30:00.000", nullptr},
      {u"HH  mm", u"09 300", 30, nullptr, "Delimiter is incorrect: ' 300'. Expected: '  '."},
      {u"HH:mm:ss.SSS", u"23:59:59.999", 30, "23:59:59.999", nullptr},
      {u"HH:mm", u"24:30", 30, nullptr, nullptr},
      {u"YYYYMMDDHHmmss", u"20040107123456", 30, "2004-01-07T12:34:56", nullptr},
  };
  for (const Case& c : cases) {
    const Outcome got = read(c.pattern, c.text, c.cutOff);
    const std::string name = VobUniString(c.text).toString();
    if (c.value) {
      EXPECT_TRUE(got.ok) << name << ": " << got.message;
      // Searching backwards from position 0 tests for a prefix, so anything printed after the
      // expected text is not compared.
      EXPECT_EQ(got.value.rfind(c.value, 0), 0u) << name << " read as " << got.value;
    } else {
      EXPECT_FALSE(got.ok) << name;
      if (c.message) {
        EXPECT_EQ(got.message, c.message) << name;
      }
    }
  }
}

// A two-digit year is written only if reading it with the same cut-off gives the year back. With
// 50 the window is 1950 to 2049: 2050 would come out as "50" and read as 1950, so it is refused.
TEST(DateTimeFormatTest, ValuesWriteAndTwoDigitYearsOnlyWhereTheyReadBack) {
  const auto date = [](int32_t y, uint32_t m, uint32_t d) {
    return value(ZEMDC_DATE, ZemDcGComponents::of(y, m, d));
  };
  EXPECT_EQ(write(u"YYYY-MM-DD", date(2004, 1, 7)).value, "2004-01-07");
  EXPECT_EQ(write(u"YYMMDD", date(2049, 12, 31), 50).value, "491231");
  EXPECT_EQ(write(u"YYMMDD", date(1950, 1, 1), 50).value, "500101");
  const Outcome late = write(u"YYMMDD", date(2050, 1, 1), 50);
  EXPECT_FALSE(late.ok);
  EXPECT_EQ(late.message, "Error during formatting Year.");
  // A cut-off above 99 never writes three digits.
  EXPECT_EQ(write(u"YYMMDD", date(2099, 1, 1), 150).value, "990101");
  // 2120 lies below the cut-off of 2150, but its offset from 2000 is 120 and does not fit two
  // digits.
  EXPECT_FALSE(write(u"YYMMDD", date(2120, 1, 1), 150).ok);
  EXPECT_EQ(
      write(u"HH:mm:ss.SSS", value(ZEMDC_TIME, ZemDcGComponents::of(0, 0, 0, 1, 2, 3, 999000000)))
          .value,
      "01:02:03.999");
  const Outcome negative = write(u"YYYY-MM-DD", date(-5, 1, 1));
  EXPECT_EQ(negative.message, "Negaitive year is not supported.");
}

// A time value has no year, and ZemDateTimeComponents holds absent parts as -1. The year element
// must refuse such a part instead of writing the marker as a number.
TEST(DateTimeFormatTest, AMissingComponentIsAFailureNeverMinusOne) {
  const auto time = value(ZEMDC_TIME, ZemDcGComponents::of(0, 0, 0, 9, 30, 0, 0));
  const Outcome got = write(u"YYYY-MM-DD", time);
  EXPECT_FALSE(got.ok);
  EXPECT_EQ(got.message, "Error during formatting Year.");
  EXPECT_EQ(got.value.find("-1"), std::string::npos);
}

}  // namespace
