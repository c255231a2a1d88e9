/*
 * Checks the date and time values from text to object and back: strict and loose parsing, range
 * checks, normalising to UTC, printing, conversion between classes, comparing and cloning. Most
 * tests start from a text that goes through ZemDcGBase::fromString and then look at the class, the
 * components or the printed form of the result. Expected refusals are compared as one string of
 * return code and message, so both are fixed by the tests. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tests/test_support.h"
#include "zemdata/compare_params.h"
#include "zemdata/date_time.h"
#include "zemutil/return_codes.h"

namespace {

using C = ZemDcComparable;

// A refused text is recorded as a test failure with its message, but the null reference is still
// returned. Callers that go on to use the value have to check it first if they are to survive a
// refusal.
ZemDcRef<ZemDcGBase> parse(const char* text, uint32_t options = 0) {
  VobRc rc;
  ZemDcRef<ZemDcGBase> value =
      ZemDcGBase::fromString(rc, VobFastHeapRef(), VobUniString(text), options);
  EXPECT_TRUE(value) << text << ": " << (rc.getMsg() ? rc.getMsg() : "");
  return value;
}

// The result joins code and message, as in "20202 Invalid date/time value.", so one comparison
// covers both. A missing message becomes an empty string.
std::string failure(const char* text, uint32_t options = 0) {
  VobRc rc;
  ZemDcRef<ZemDcGBase> value =
      ZemDcGBase::fromString(rc, VobFastHeapRef(), VobUniString(text), options);
  EXPECT_FALSE(value) << text;
  return std::to_string(rc.getRc()) + " " + (rc.getMsg() ? rc.getMsg() : "");
}

// Builds the full message of the strict reader around a reason. With an empty reason the blank
// after "date/time." stays, and the expected text relies on it. The loose reader does not use this
// wrapper.
std::string invalid(const char* text, const char* reason) {
  return std::string("20202 String \"") + text + "\" contains invalid date/time. " + reason;
}

// The class follows from the form of the text alone. Printing is not always the input again: a
// time gets at least three fraction digits, so 10:20:30Z comes back as 10:20:30.000Z and .25 as
// .250, while hour 24 is kept as written.
TEST(ZemDcGBase, StrictFormsPickTheClass) {
  const struct {
    const char* text;
    ZemDcTypeId type;
    const char* printed;
  } cases[] = {
      {"2004-05-06", ZEMDC_DATE, "2004-05-06"},
      {"2004-05", ZEMDC_GYEARMONTH, "2004-05"},
      {"2004", ZEMDC_GYEAR, "2004"},
      {"--05-06", ZEMDC_GMONTHDAY, "--05-06"},
      {"--05--", ZEMDC_GMONTH, "--05--"},
      {"---06", ZEMDC_GDAY, "---06"},
      {"-0044-03-15", ZEMDC_DATE, "-0044-03-15"},
      {"12345-01-01", ZEMDC_DATE, "12345-01-01"},
      {"10:20:30Z", ZEMDC_TIME, "10:20:30.000Z"},
      {"2004-05-06T24:00:00", ZEMDC_DATETIME, "2004-05-06T24:00:00.000"},
      {"2004-05-06T10:20:30.25+02:00", ZEMDC_DATETIME, "2004-05-06T10:20:30.250+02:00"},
      {"2004-05-06+14:00", ZEMDC_DATE, "2004-05-06+14:00"},
      {"--02-29", ZEMDC_GMONTHDAY, "--02-29"},
      {"10:20:30.000000001", ZEMDC_TIME, "10:20:30.000000001"},
  };
  for (const auto& c : cases) {
    ZemDcRef<ZemDcGBase> value = parse(c.text);
    // parse has already recorded the failure; skipping the row avoids a null dereference and lets
    // the other rows run.
    if (!value) continue;
    EXPECT_EQ(value->getClassId(), c.type) << c.text;
    EXPECT_EQ(textOf(value), c.printed);
  }
  ZemDcRef<ZemDcGBase> full = parse("2004-05-06T10:20:30.25+02:00");
  // The fraction is held in nanoseconds: .25 of a second is 250000000.
  EXPECT_EQ(full->getNanosec(), 250000000u);
  EXPECT_EQ(full->getTimeZone()->getType(), ZemDcTimeZone::POS);
  EXPECT_EQ(full->getTimeZone()->getHours(), 2u);
  // These compare addresses, not contents: a text without a zone shares the one "unknown" zone
  // object, and one with Z shares the UTC object.
  EXPECT_EQ(parse("2004")->getTimeZone().get(), ZemDcTimeZone::getUnknown().get());
  EXPECT_EQ(parse("2004Z")->getTimeZone().get(), ZemDcTimeZone::getUTC().get());
}

// Some rows sit just past a limit. Ten fraction digits fail in two ways: 1234567891 is too large a
// number, 0000000001 is small but too long. Zone +14:00 is the last one accepted, so +14:01 is
// refused with a message about the hours. Second 60 fails at 23:58, though validateTime takes it
// at 23:59.
TEST(ZemDcGBase, StrictFormFailures) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"--05", "GMonth presentation: \"--MM--\"."},
      {"2004--06", "Year and Day provided without Month."},
      {"2147483648-01-01", "Year is too big."},
      {"04-05-06", "Year should have at least four digits."},
      {"", "Year should have at least four digits."},
      {"2004-05-06T", "No TIME provided after 'T'."},
      {"2004-05-06T10:20", "No TIME provided after 'T'."},
      {"10:20:30.1234567891", "Fractional part of seconds should be less 1000000000."},
      {"10:20:30.0000000001", "Fractional part of seconds is too long."},
      {"10:20:30.", "No digits after \".\" ."},
      {"1900-02-29", "Invalid day: 29."},
      {"2003-02-29", "Invalid day: 29."},
      {"2004-13", "Invalid month: 13."},
      {"0000-01-01", "Year cannot be 0."},
      {"2004-05-06T24:00:01", "Invalid hour: 24."},
      {"2004-05-06T23:58:60", "Invalid seconds: 60."},
      {"---32", "Invalid day: 32."},
      {"2004-05-06+14:01", "Invalid timezone hours: 14. It should be <= 14 and >= -14."},
      {"2004-05-06+15:00", "Invalid timezone hours: 15. It should be <= 14 and >= -14."},
      {"2004-05-06+05:00x", ""},
      {"2004-05-06 ", ""},
      {"abc", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.text), invalid(c.text, c.reason));
  // The length 11 is passed explicitly, so the string holds the ten characters of the date and the
  // NUL after them. The message shows that NUL as a question mark.
  const char16_t withNul[] = u"2004-05-06\0";
  VobRc rc;
  EXPECT_FALSE(ZemDcGBase::fromString(rc, VobFastHeapRef(), VobUniString(withNul, 11u), 0));
  EXPECT_STREQ(rc.getMsg(),
               "String \"2004-05-06?\" contains invalid date/time. NULL character in datetime "
               "string.");
}

// The loose form takes blanks at both ends, a blank between date and time, slashes or dots as
// separators and a one-digit hour.
TEST(ZemDcGBase, LooseForm) {
  const uint32_t LOOSE = ZemDcOptions::COMPAT_FORMATS;
  ZemDcRef<ZemDcGBase> value = parse(" 1999-12-31 23:59:59.5 ", LOOSE);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->getClassId(), ZEMDC_DATETIME);
  EXPECT_EQ(value->getNanosec(), 500000000u);
  // With the same option, printing puts a blank where the strict form has a T.
  EXPECT_EQ(textOf(value, LOOSE), "1999-12-31 23:59:59.500");
  EXPECT_EQ(parse("2004/05/06 10.20.30", LOOSE)->getSecond(), 30u);
  EXPECT_EQ(parse("7:05", LOOSE)->getClassId(), ZEMDC_TIME);
  EXPECT_EQ(parse("2004.05.06", LOOSE)->getClassId(), ZEMDC_DATE);
  EXPECT_EQ(failure("20040506", LOOSE), "20202 Invalid date/time value.");
  EXPECT_EQ(failure("", LOOSE), "20202 Invalid date/time value.");
  EXPECT_EQ(failure("7", LOOSE), "20202 Invalid date/time value.");
  // A well-formed text with a day out of range gets another code, 20210, and the bare reason;
  // texts whose form is not recognised get 20202.
  EXPECT_EQ(failure("1999-02-30", LOOSE), "20210 Invalid day: 30.");
}

// The first rc is shared by the calls in a row, so each isError check also covers the calls before
// it; the failing call has to come last. Year -400 has a 29 February because it divides by 400, as
// 2000 does.
TEST(ZemDcGBase, Checks) {
  VobRc rc;
  ZemDcGBase::validateDate(rc, -1, 1, 1);
  EXPECT_FALSE(rc.isError());
  ZemDcGBase::validateDate(rc, -400, 2, 29);
  EXPECT_FALSE(rc.isError());
  ZemDcGBase::validateDate(rc, 2000, 2, 29);
  EXPECT_FALSE(rc.isError());
  // Second 60 is accepted at 23:59.
  ZemDcGBase::validateTime(rc, 23, 59, 60, 0);
  EXPECT_FALSE(rc.isError());
  // Hour 24 stands only for the exact end of the day; a single nanosecond more is enough to refuse
  // it.
  ZemDcGBase::validateTime(rc, 24, 0, 0, 1);
  EXPECT_EQ(rc.getRc(), ZEMRC_INVALID_DATETIME);
  EXPECT_STREQ(rc.getMsg(), "Invalid hour: 24.");
  // A checking constructor keeps what it was given.
  ZemDcGComponents c;
  c.setDate(2003, 2, 29);
  VobRc failed;
  // The error goes into the rc and nothing is thrown, so the object exists with day 29 although
  // 2003 has no such day. Code using this constructor must look at the rc.
  ZemDcDate date(failed, c, ZemDcTimeZone::getUnknown(), false);
  EXPECT_STREQ(failed.getMsg(), "Invalid day: 29.");
  EXPECT_EQ(date.getDay(), 29u);
  VobRc byParts;
  // Without a year, 29 February is valid, since some year has it.
  ZemDcGMonthDay leapDay(byParts, 2, 29, ZemDcTimeZone::getUTC(), false);
  EXPECT_FALSE(byParts.isError());
  ZemDcGDay day32(byParts, 32, ZemDcTimeZone::getUTC(), false);
  EXPECT_STREQ(byParts.getMsg(), "Invalid day: 32.");
  // The rc still holds the error of the day above; the new failure replaces its message.
  ZemDcTime leap(byParts, 23, 58, 60, 0, ZemDcTimeZone::getUnknown(), false);
  EXPECT_STREQ(byParts.getMsg(), "Invalid seconds: 60.");
}

// normalize changes the object in place, so it works on a local copy built from the parsed
// components and zone. The clone puts the result on a heap, where a reference can hold it for
// printing.
std::string normalized(const char* text) {
  ZemDcRef<ZemDcDateTime> value(parse(text));
  VobNullRc rc;
  ZemDcDateTime copy(rc, value->getComponents(), value->getTimeZone(), true);
  copy.normalize(*ZemDcTimeZone::getUTC());
  return textOf(ZemDcObjectRef(copy.clone(VobFastHeapRef(), 0)));
}

// Each text carries over another boundary. 23:00 at -02:00 is 01:00 UTC of the next day and year.
// 01:00 at +05:00 on the first day of year 1 goes back to year -1, as there is no year 0. Half an
// hour before 1 March lies on 29 February in 2004 but on the 28th in 2003.
TEST(ZemDcDateTime, Normalize) {
  EXPECT_EQ(normalized("2004-12-31T23:00:00-02:00"), "2005-01-01T01:00:00.000Z");
  EXPECT_EQ(normalized("0001-01-01T01:00:00+05:00"), "-0001-12-31T20:00:00.000Z");
  EXPECT_EQ(normalized("2004-03-01T00:30:00+01:00"), "2004-02-29T23:30:00.000Z");
  EXPECT_EQ(normalized("2003-03-01T00:30:00+01:00"), "2003-02-28T23:30:00.000Z");
  EXPECT_EQ(normalized("2004-05-06T24:00:00Z"), "2004-05-07T00:00:00.000Z");
  // Being in UTC is not enough: hour 24 still has to move to 00:00 of the next day.
  EXPECT_FALSE(parse("2004-05-06T24:00:00Z")->isNormalized(*ZemDcTimeZone::getUTC()));
  EXPECT_TRUE(parse("2004-05-06T10:00:00Z")->isNormalized(*ZemDcTimeZone::getUnknown()));
}

TEST(ZemDcGBase, TextForms) {
  // Builds a value straight from components, so these checks of printing do not depend on the
  // parser. Components that the class does not have are passed as 0.
  auto value = [](ZemDcTypeId id, int32_t y, uint32_t mo, uint32_t d, uint32_t h, uint32_t mi,
                  uint32_t s, uint32_t ns, const ZemDcRef<ZemDcTimeZone>& zone) {
    ZemDcGComponents c;
    c.set(y, mo, d, h, mi, s, ns);
    return zemDcCreateDateTime(VobFastHeapRef(), c, zone, id);
  };
  const ZemDcRef<ZemDcTimeZone>& none = ZemDcTimeZone::getUnknown();
  EXPECT_EQ(textOf(value(ZEMDC_GYEAR, -1, 0, 0, 0, 0, 0, 0, none)), "-0001");
  EXPECT_EQ(textOf(value(ZEMDC_GMONTH, 0, 5, 0, 0, 0, 0, 0, none)), "--05--");
  EXPECT_EQ(textOf(value(ZEMDC_GDAY, 0, 0, 7, 0, 0, 0, 0, none)), "---07");
  // The fraction prints in groups of three digits, as few as hold it exactly: .120, then .123400,
  // then .000000005.
  EXPECT_EQ(textOf(value(ZEMDC_TIME, 0, 0, 0, 1, 2, 3, 120000000, none)), "01:02:03.120");
  EXPECT_EQ(textOf(value(ZEMDC_TIME, 0, 0, 0, 1, 2, 3, 123400000, none)), "01:02:03.123400");
  EXPECT_EQ(textOf(value(ZEMDC_TIME, 0, 0, 0, 1, 2, 3, 5, none)), "01:02:03.000000005");
  ZemDcRef<ZemDcGBase> dt(
      value(ZEMDC_DATETIME, 2004, 2, 29, 13, 5, 0, 999000000, ZemDcTimeZone::getUTC()));
  // The last argument limits the fraction digits. 0 drops the fraction and its point, 2 cuts .999
  // to .99 without rounding, and 20 adds no zeros to .999.
  EXPECT_EQ(dt->format(0, ZemDcGBase::FORMAT_TZ, 0).toString(), "2004-02-29T13:05:00Z");
  EXPECT_EQ(dt->format(0, ZemDcGBase::FORMAT_UTC_Z, 2).toString(), "2004-02-29T13:05:00.99Z");
  EXPECT_EQ(dt->format(0, ZemDcGBase::FORMAT_NO_TZ, 20).toString(), "2004-02-29T13:05:00.999");
  EXPECT_EQ(dt->format(ZemDcOptions::COMPAT_FORMATS, ZemDcGBase::FORMAT_TZ, 9).toString(),
            "2004-02-29 13:05:00.999Z");
  // The plain compatible text leaves the zone out, while format with FORMAT_TZ above prints it
  // under the same option.
  EXPECT_EQ(textOf(dt, ZemDcOptions::COMPAT_FORMATS), "2004-02-29 13:05:00.999");
}

// A conversion may drop components but not invent them: a date takes a text with a time and keeps
// its zone, while a date-time refuses a text without one. The dropped year of the month-day reads
// as 0.
TEST(ZemDcGBase, ConversionsAndClasses) {
  VobRc rc;
  ZemDcRef<ZemDcDate> date =
      ZemDcDate::fromString(rc, VobFastHeapRef(), VobUniString("2004-05-06T10:00:00+01:00"), 0);
  ASSERT_TRUE(date) << rc.getMsg();
  EXPECT_EQ(textOf(date), "2004-05-06+01:00");
  VobRc refused;
  EXPECT_FALSE(ZemDcDateTime::fromString(refused, VobFastHeapRef(), VobUniString("2004-05-06"), 0));
  EXPECT_TRUE(refused.isError());
  ZemDcRef<ZemDcGMonthDay> md(parse("2004-05-06T10:00:00"));
  ASSERT_TRUE(md);
  EXPECT_EQ(textOf(md), "--05-06");
  EXPECT_EQ(md->getYear(), 0);
  ZemDcRef<ZemDcGYear> fromString(str("2004-05"));
  ASSERT_TRUE(fromString);
  EXPECT_EQ(fromString->getYear(), 2004);
}

// The right value is brought to the class of the left one, so a date equals a date-time of that
// day, but the reverse is not comparable. A value without a zone compares here as if in UTC: 10:00
// is greater than 10:00+01:00, which is 09:00Z. Likewise --05-06+14:00 begins at 10:00 UTC on 5
// May, after --05-05Z.
TEST(ZemDcGBase, Compare) {
  auto cmp = [](const char* a, const char* b) {
    return ZemDcRef<ZemDcComparable>(ZemDcObjectRef(parse(a)))->compare(parse(b), nullptr);
  };
  EXPECT_EQ(cmp("10:00:00+01:00", "09:00:00Z"), C::CMP_EQUAL);
  EXPECT_EQ(cmp("2004-05-06T12:00:00+02:00", "2004-05-06T10:00:00Z"), C::CMP_EQUAL);
  EXPECT_EQ(cmp("2004-05-06T10:00:00", "2004-05-06T10:00:01"), C::CMP_LESS);
  EXPECT_EQ(cmp("2004-05-06T10:00:00", "2004-05-06T10:00:00+01:00"), C::CMP_GREATER);
  EXPECT_EQ(cmp("2004-05-06", "2004-05-06T10:00:00"), C::CMP_EQUAL);
  EXPECT_EQ(cmp("2004-05-06T10:00:00", "2004-05-06"), C::CMP_NOT_COMPARABLE);
  EXPECT_EQ(cmp("-0001", "0001"), C::CMP_LESS);
  EXPECT_EQ(cmp("--05-06+14:00", "--05-05Z"), C::CMP_GREATER);
  EXPECT_EQ(cmp("2004-05-06", "2004-05-06+01:00"), C::CMP_GREATER);
}

// Hour 24 and second 60 are the first instant of the next day or minute:
// the order holds with them in one zone and across zones.
TEST(ZemDcGBase, OrderAroundHour24AndSecond60) {
  // The first three rows compare three spellings of one instant in pairs, so equality has to be
  // transitive. Second 60.5 is half a second past midnight and thus greater than 00:00:00. Times
  // without a date wrap round, which makes 24:00:00Z equal to 00:00:00Z.
  expectOrders(
      {
          {"2004-05-06T24:00:00Z", "2004-05-07T00:00:00Z", C::CMP_EQUAL},
          {"2004-05-06T24:00:00Z", "2004-05-07T01:00:00+01:00", C::CMP_EQUAL},
          {"2004-05-07T00:00:00Z", "2004-05-07T01:00:00+01:00", C::CMP_EQUAL},
          {"2004-05-06T24:00:00Z", "2004-05-07T00:00:00.5Z", C::CMP_LESS},
          {"2004-05-06T24:00:00Z", "2004-05-06T23:59:59Z", C::CMP_GREATER},
          {"2004-12-31T23:59:60Z", "2005-01-01T00:00:00Z", C::CMP_EQUAL},
          {"2004-12-31T23:59:60.5Z", "2005-01-01T00:00:00Z", C::CMP_GREATER},
          {"2004-12-31T23:59:60+01:00", "2004-12-31T23:00:00Z", C::CMP_EQUAL},
          {"2004-05-06T24:00:00", "2004-05-07T00:00:00", C::CMP_EQUAL},
          {"24:00:00Z", "00:00:00Z", C::CMP_EQUAL},
          {"23:59:60Z", "00:00:00Z", C::CMP_EQUAL},
      },
      [](const char* text) { return parse(text); });
}

// A normalised year past the 32-bit range is refused, not wrapped.
TEST(ZemDcDateTime, NormalizeRefusesAYearOutOfRange) {
  // Three ways to carry into year 2147483648, one more than a signed 32-bit year can hold: the
  // zone shift of two hours, hour 24 and second 60.
  const char* const texts[] = {"2147483647-12-31T23:00:00-02:00", "2147483647-12-31T24:00:00Z",
                               "2147483647-12-31T23:59:60Z"};
  for (const char* text : texts) {
    ZemDcRef<ZemDcDateTime> value(parse(text));
    ASSERT_TRUE(value) << text;
    VobNullRc rc;
    ZemDcDateTime copy(rc, value->getComponents(), value->getTimeZone(), true);
    EXPECT_FALSE(copy.normalize(*ZemDcTimeZone::getUTC())) << text;
    // A refused normalize leaves the value as it was, not half carried.
    EXPECT_EQ(textOf(ZemDcObjectRef(copy.clone(VobFastHeapRef(), 0))),
              textOf(ZemDcObjectRef(value)))
        << text;
    ZemDcRef<ZemDcComparable> comparable(ZemDcObjectRef(parse(text)));
    // Comparing needs the normalised instant, so such a value has no order even against a date far
    // from the limit.
    EXPECT_EQ(comparable->compare(parse("2004-05-06T10:00:00Z"), nullptr), C::CMP_NOT_COMPARABLE)
        << text;
  }
  VobNullRc rc;
  // The last year itself is no obstacle: 22:00 at -01:00 is 23:00 UTC on the same day, and nothing
  // carries.
  ZemDcRef<ZemDcDateTime> edge(parse("2147483647-12-31T22:00:00-01:00"));
  ZemDcDateTime copy(rc, edge->getComponents(), edge->getTimeZone(), true);
  EXPECT_TRUE(copy.normalize(*ZemDcTimeZone::getUTC()));
  EXPECT_EQ(textOf(ZemDcObjectRef(copy.clone(VobFastHeapRef(), 0))),
            "2147483647-12-31T23:00:00.000Z");
}

// The constructor from year, month and day traces its arguments along with the hour, which a date
// leaves at 0.
TEST(ZemDcGBase, CheckingConstructorTraces) {
  const std::string all = tracedBy([] {
    VobRc rc;
    ZemDcDate date(rc, 2004, 2, 29, ZemDcTimeZone::getUnknown(), false);
  });
  EXPECT_NE(all.find("Args - year(2004) month(2) day(29) hour(0)"), std::string::npos) << all;
}

TEST(ZemDcGBase, CloneSharesOnItsOwnHeap) {
  VobFastHeapRef heap = VobFastHeap::create(0);
  VobRc rc;
  ZemDcRef<ZemDcGBase> value =
      ZemDcGBase::fromString(rc, heap, VobUniString("2004-05-06+01:00"), 0);
  ASSERT_TRUE(value);
  // On its own heap a clone is the same object again, so a caller must not take it for a private
  // copy to change.
  EXPECT_EQ(value->clone(heap, 0).get(), ZemDcObjectRef(value).get());
  const VobFastHeapRef other = VobFastHeap::create(0);
  ZemDcObjectRef copy = value->clone(other, 0);
  expectCloneOnto(copy, ZemDcObjectRef(value), other);
  // Even on another heap the copy refers to the same zone object; only the value itself is new.
  EXPECT_EQ(ZemDcRef<ZemDcGBase>(copy)->getTimeZone().get(), value->getTimeZone().get());
  EXPECT_EQ(textOf(copy), "2004-05-06+01:00");
}

}  // namespace
