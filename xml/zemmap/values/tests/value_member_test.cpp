/*
 * Checks the members that read parts of strings, binary data, durations, zones, dates and arrays,
 * by calling them by name on parsed or constructed values. Results are mostly compared as one line
 * of text, either the value or the code and message. The error cases separate an index out of
 * range, a value type the member has no overload for, and a name that is no member at all.
 */
#include <gtest/gtest.h>

#include "builtins/tests/builtin_test_support.h"
#include "zemdata/array.h"

namespace {

class ValueMembers : public BuiltinCall {
 protected:
  std::string outcome(const char* name, std::vector<ZemDcObjectRef> args) {
    // An error left by the previous call would otherwise show up in this outcome. The "ok " in
    // front tells an empty text from a failure.
    rc.setOk();
    const ZemDcObjectRef value = callMember(name, std::move(args));
    return value ? "ok " + zemTestText(value) : failure();
  }
  static ZemDcObjectRef s(const char16_t* text) { return zemTestString(text); }
  static ZemDcObjectRef i(int32_t value) { return zemTestInt32(value); }
};

TEST_F(ValueMembers, StringMembers) {
  // substr takes a start and a length and cuts the length to what is there, but a start equal to
  // the string length is an error, even 0 on an empty string. slice takes a start and an exclusive
  // end and never fails here: -1 as the end of "abcdef" means 5 and gives "bcde", -10 is raised to
  // 0, and an end before the start gives an empty text. len counts UTF-16 units, so a letter and
  // an emoji make 1 + 2 = 3.
  struct Case {
    const char* member;
    std::vector<ZemDcObjectRef> args;
    const char* expected;
  } cases[] = {
      {"substr", {s(u"abc"), i(1)}, "ok bc"},
      {"substr", {s(u"abc"), i(1), i(5)}, "ok bc"},
      {"substr", {s(u"abc"), i(3)}, "20312 Index in string is out of bounds: "},
      {"substr", {s(u""), i(0)}, "20312 Index in string is out of bounds: "},
      {"slice", {s(u"abcdef"), i(-2)}, "ok ef"},
      {"slice", {s(u"abcdef"), i(1), i(-1)}, "ok bcde"},
      {"slice", {s(u"abcdef"), i(4), i(2)}, "ok "},
      {"slice", {s(u"abcdef"), i(-10)}, "ok abcdef"},
      {"at", {s(u"abc"), i(2)}, "ok c"},
      {"at", {s(u"abc"), i(3)}, "20312 Position is above string length."},
      {"len", {s(u"a\U0001F600")}, "ok 3"},
  };
  // The insert of the out-of-bounds message is the data core's.
  for (Case& c : cases) {
    EXPECT_EQ(outcome(c.member, c.args).substr(0, std::string(c.expected).size()), c.expected)
        << c.member;
  }
}

TEST_F(ValueMembers, BinaryMembers) {
  const ZemDcObjectRef bytes = zemTestBinary({255, 1, 2});
  // Bytes are read as unsigned, so 255 must not come back as -1.
  EXPECT_EQ(outcome("at", {bytes, i(0)}), "ok 255");
  EXPECT_EQ(outcome("at", {bytes, i(3)}), "20312 Position is above binary sequence length.");
  EXPECT_EQ(outcome("len", {bytes}), "ok 3");
  EXPECT_EQ(zemTestBytes(callMember("slice", {bytes, i(1)})), (std::vector<uint8_t>{1, 2}));
}

TEST_F(ValueMembers, DurationAndZoneMembers) {
  // A zero duration has no sign at all, while one nanosecond below zero is enough for a minus.
  const ZemDcObjectRef zero = zemTestParse(ZEMDC_DURATION, u"PT0S");
  EXPECT_EQ(outcome("sign", {zero}), "ok ");
  const ZemDcObjectRef negative = zemTestParse(ZEMDC_DURATION, u"-PT0.000000001S");
  EXPECT_EQ(outcome("sign", {negative}), "ok -");
  const ZemDcObjectRef span = zemTestParse(ZEMDC_DURATION, u"P1Y2M3DT4H5M6.5S");
  EXPECT_EQ(outcome("years", {span}), "ok 1");
  EXPECT_EQ(outcome("months", {span}), "ok 2");
  EXPECT_EQ(outcome("days", {span}), "ok 3");
  EXPECT_EQ(outcome("hours", {span}), "ok 4");
  EXPECT_EQ(outcome("minutes", {span}), "ok 5");
  // Seconds come back as a double with their fraction, unlike the whole numbers of the other
  // parts.
  EXPECT_EQ(outcome("seconds", {span}), "ok 6.5E0");

  // Hours and minutes of a negative zone are plain amounts; the direction is found only in sign.
  const ZemDcObjectRef zone = call("TimeZone", {s(u"-"), i(5), i(30)});
  EXPECT_EQ(outcome("hours", {zone}), "ok 5");
  EXPECT_EQ(outcome("minutes", {zone}), "ok 30");
  EXPECT_EQ(outcome("sign", {zone}), "ok -");
  EXPECT_EQ(outcome("type", {zone}), "ok HH_MM");
  // A zero offset counts as UTC even when it was built with a plus sign.
  EXPECT_EQ(outcome("type", {call("TimeZone", {s(u"+"), i(0), i(0)})}), "ok UTC");
  // No zone is passed, so the date still has a zone object, but one of type UNKNOWN.
  const ZemDcObjectRef date = call("Date", {i(2004), i(1), i(2)});
  EXPECT_EQ(outcome("type", {callMember("timeZone", {date})}), "ok UNKNOWN");
}

TEST_F(ValueMembers, DateAndTimeParts) {
  const ZemDcObjectRef dateTime = zemTestParse(ZEMDC_DATETIME, u"2004-10-07T03:04:30.5Z");
  EXPECT_EQ(outcome("year", {dateTime}), "ok 2004");
  EXPECT_EQ(outcome("month", {dateTime}), "ok 10");
  EXPECT_EQ(outcome("day", {dateTime}), "ok 7");
  EXPECT_EQ(outcome("hour", {dateTime}), "ok 3");
  EXPECT_EQ(outcome("minute", {dateTime}), "ok 4");
  // Declared Int32, the value keeps its fraction.
  EXPECT_EQ(outcome("second", {dateTime}), "ok 3.05E1");
  EXPECT_EQ(outcome("type", {callMember("timeZone", {dateTime})}), "ok UTC");
  const ZemDcObjectRef yearMonth = zemTestParse(ZEMDC_GYEARMONTH, u"2004-10");
  EXPECT_EQ(outcome("month", {yearMonth}), "ok 10");
  // A year and month have no day, so no overload fits and the call fails on the type, not on the
  // value.
  EXPECT_EQ(outcome("day", {yearMonth}),
            "20001 No overloaded functions match the passed parameters.");
  EXPECT_EQ(outcome("len", {zemTestParse(ZEMDC_DATE, u"2004-10-07")}),
            "20001 No overloaded functions match the passed parameters.");
}

TEST_F(ValueMembers, ArrayMembers) {
  ZemDcRef<ZemDcObjectArray> array = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  // The elements are 0, 10, 20 and 30, so each value tells which index it came from.
  for (int32_t n = 0; n < 4; ++n) array->setAt(rc, static_cast<uint32_t>(n), i(n * 10), 0);
  EXPECT_EQ(outcome("len", {array}), "ok 4");
  EXPECT_EQ(outcome("at", {array, i(3)}), "ok 30");
  EXPECT_EQ(outcome("at", {array, i(4)}), "20001 Array index out of bounds: 4.");
  // The next call doesn't go through outcome, so the bounds error above has to be cleared by hand.
  rc.setOk();
  // The end -1 counts from the length and is exclusive: 4 - 1 = 3 leaves the elements 1 and 2,
  // that is 10 and 20.
  const ZemDcObjectRef slice = callMember("slice", {array, i(1), i(-1)});
  ZemDcRef<ZemDcArray> sliced(rc, slice);
  ASSERT_TRUE(sliced) << failure();
  EXPECT_EQ(sliced->getLen(), 2u);
  EXPECT_EQ(zemTestText(sliced->getAt(rc, 0, 0)), "10");
  ZemDcRef<ZemDcObjectArray> empty = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  // Slicing an empty array at 0 gives an empty array, whereas substr on an empty string at 0 is an
  // error.
  EXPECT_EQ(outcome("len", {callMember("slice", {empty, i(0)})}), "ok 0");
}

// An unknown name has its own message, distinct from the one for a known member called on a wrong
// type.
TEST_F(ValueMembers, AMethodNameOfNoMemberIsUnknown) {
  EXPECT_EQ(outcome("string", {s(u"x")}), "20001 Unknown method 'string.'");
}

}  // namespace
