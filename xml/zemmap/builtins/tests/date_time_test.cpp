/*
 * Checks how the date and time functions build values from numbers or from a date and a time, and
 * how they take values apart again. The argument count and types select the form, and a call that
 * matches none fails at binding with 20001. Numbers outside their range fail with 20210. Where the
 * text form is not enough, the value helper gives access to the fields and the zone.
 */
#include <gtest/gtest.h>

#include "builtins/tests/builtin_test_support.h"
#include "zemdata/date_time.h"

namespace {

class DateTimeFuncs : public BuiltinCall {
 protected:
  // The reference points into the result's object, so the result has to stay alive while it is
  // used.
  const ZemDcGBase& value(const ZemDcObjectRef& result) {
    EXPECT_TRUE(result) << failure();
    return *static_cast<ZemDcGBase*>(result->cast(ZEMDC_GBASE));
  }
};

TEST_F(DateTimeFuncs, DateTimeFromFourToSevenNumbers) {
  // Year, month, day and hour are given; the parts left out become zero, and the zone is unknown
  // rather than UTC.
  const ZemDcObjectRef four =
      call("datetime", {zemTestInt32(2004), zemTestInt32(10), zemTestInt32(7), zemTestInt32(3)});
  EXPECT_EQ(zemTestText(four), "2004-10-07T03:00:00.000");
  EXPECT_EQ(value(four).getTimeZone()->getType(), ZemDcTimeZone::UNKNOWN);
  const ZemDcObjectRef seven =
      call("datetime", {zemTestInt32(2004), zemTestInt32(10), zemTestInt32(7), zemTestInt32(3),
                        zemTestInt32(4), zemTestInt32(5), zemTestInt32(250)});
  EXPECT_EQ(value(seven).getNanosec(), 250000000u);
  EXPECT_EQ(value(seven).getSecond(), 5u);
}

// Three numbers fall between the form taking a date and a time and those taking four to seven
// numbers.
TEST_F(DateTimeFuncs, ThreeArgumentsMatchNoForm) {
  EXPECT_FALSE(call("datetime", {zemTestInt32(2004), zemTestInt32(10), zemTestInt32(7)}));
  EXPECT_EQ(failure(), "20001 No overloaded functions match the passed parameters.");
}

// The two zones differ on purpose. Both are dropped and the clock fields are taken as they stand,
// with no shift by an offset.
TEST_F(DateTimeFuncs, DateAndTimeGiveADateTimeWithoutZone) {
  const ZemDcObjectRef date = zemTestParse(ZEMDC_DATE, u"2004-10-07+02:00");
  const ZemDcObjectRef time = zemTestParse(ZEMDC_TIME, u"10:30:15.5-05:00");
  const ZemDcObjectRef result = call("datetime", {date, time});
  EXPECT_EQ(zemTestText(result), "2004-10-07T10:30:15.500");
  EXPECT_EQ(value(result).getTimeZone()->getType(), ZemDcTimeZone::UNKNOWN);
}

TEST_F(DateTimeFuncs, DateAndTimeFromNumbers) {
  EXPECT_EQ(zemTestText(call("date", {zemTestInt32(2004), zemTestInt32(2), zemTestInt32(29)})),
            "2004-02-29");
  EXPECT_EQ(zemTestText(call("time", {zemTestInt32(23), zemTestInt32(59)})), "23:59:00.000");
  // 2003 is no leap year, so the day that was valid for 2004 is refused.
  EXPECT_FALSE(call("date", {zemTestInt32(2003), zemTestInt32(2), zemTestInt32(29)}));
  EXPECT_EQ(failure(), "20210 Invalid day: 29.");
}

TEST_F(DateTimeFuncs, MillisecondsOfASecondOrMoreAreRefusedNotWrapped) {
  struct Case {
    uint32_t millis;
    const char* failure;
  } cases[] = {{999, ""},
               {1000, "20210 Invalid nanoseconds: 1000000000."},
               {4295, "20210 Invalid nanoseconds: 4295000000."},
               {4294967295u, "20210 Invalid nanoseconds: 4294967295000000."}};
  for (const Case& c : cases) {
    rc.setOk();
    const ZemDcObjectRef time =
        call("time", {zemTestInt32(1), zemTestInt32(2), zemTestInt32(3), zemTestUInt32(c.millis)});
    // An empty failure text marks the case that must succeed.
    if (*c.failure == 0) {
      EXPECT_EQ(value(time).getNanosec(), c.millis * 1000000u);
    } else {
      EXPECT_FALSE(time);
      EXPECT_EQ(failure(), c.failure);
    }
  }
}

// A year can be negative and is therefore an INT32, while the day is a UINT32. Milliseconds are
// cut, not rounded: .2509 gives 250, not 251.
TEST_F(DateTimeFuncs, PartsIgnoreTheZone) {
  const ZemDcObjectRef date = zemTestParse(ZEMDC_DATE, u"-0044-03-15Z");
  EXPECT_EQ(zemTestText(call("year", {date})), "-44");
  EXPECT_EQ(call("year", {date})->getClassId(), ZEMDC_INT32);
  EXPECT_EQ(zemTestText(call("month", {date})), "3");
  EXPECT_EQ(call("day", {date})->getClassId(), ZEMDC_UINT32);
  const ZemDcObjectRef time = zemTestParse(ZEMDC_TIME, u"13:14:15.2509");
  EXPECT_EQ(zemTestText(call("hours", {time})), "13");
  EXPECT_EQ(zemTestText(call("minutes", {time})), "14");
  EXPECT_EQ(zemTestText(call("seconds", {time})), "15");
  EXPECT_EQ(zemTestText(call("mseconds", {time})), "250");
}

TEST_F(DateTimeFuncs, NothingGivesNothingWithoutRunning) {
  EXPECT_FALSE(call("year", {ZemDcObjectRef()}));
  // A null result alone could also be a failure; the clean rc tells them apart.
  EXPECT_TRUE(rc.isOk()) << failure();
}

}  // namespace
