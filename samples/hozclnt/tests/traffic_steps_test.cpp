#include "traffic_steps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace hozclnt {
namespace {

TEST(TrafficSteps, RangeCoversItsEndsWithoutOverflow) {
  EXPECT_EQ(pickInRange(256, 1000, 0), 256);
  EXPECT_EQ(pickInRange(256, 1000, RAND_MAX), 1000);
  EXPECT_EQ(pickInRange(0, 2000000000, RAND_MAX), 2000000000);
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = pickInRange(300, 600, std::rand());
    EXPECT_GE(v, 300);
    EXPECT_LE(v, 600);
  }
}

// Two letters per message: N new theme or U use the theme; then R retain,
// C close or - neither. The last message ends the run.
std::string themeMarks(int32_t setSize, int messages) {
  SetPosition set;
  set.setSize = setSize;
  set.position = setSize;
  std::string marks;
  for (int i = 0; i < messages; ++i) {
    const uint32_t bits = applyThemeBits(0x40000000, set, i == messages - 1);
    EXPECT_TRUE(bits & 0x40000000);
    EXPECT_NE(bool(bits & 0x10), bool(bits & 0x20));
    EXPECT_FALSE((bits & 0x40) && (bits & 0x80));
    marks += bits & 0x20 ? 'N' : 'U';
    marks += bits & 0x80 ? 'C' : bits & 0x40 ? 'R' : '-';
    marks += ' ';
  }
  return marks;
}

TEST(TrafficSteps, ThemeBitsBySetTable) {
  struct Case {
    int32_t setSize;
    int messages;
    const char* want;
  };
  const Case cases[] = {
      {4, 10, "NR UR UR UC NR UR UR UC NR UC "},
      {1, 3, "NC NC NC "},
      {3, 3, "NR UR UC "},
      {0, 3, "NR U- UC "},
  };
  for (const Case& c : cases) EXPECT_EQ(themeMarks(c.setSize, c.messages), c.want) << c.setSize;
}

TEST(TrafficSteps, TextAndItsSendTime) {
  SetPosition one;
  EXPECT_EQ(messageText(7, 1700000000, 5, one, 1), "7: 1700000000.5: Test message\n");
  SetPosition four;
  four.setSize = 4;
  EXPECT_EQ(messageText(7, 1700000000, 5, four, 2), "7: 1700000000.005: 2 of 4: Test message\n");

  struct Case {
    const char* text;
    bool read;
    uint32_t seconds, millis;
  };
  const Case cases[] = {
      {"7: 1700000000.5: Test message\n", true, 1700000000, 5},
      {"7: 1700000000.005: 2 of 4: Test message\n", true, 1700000000, 5},
      {"MESSAGE WITHOUT COLON", false, 0, 0},
      {"7: 1700000000 no dot", false, 0, 0},
      {"7: 12.5 no second colon", false, 0, 0},
  };
  for (const Case& c : cases) {
    uint32_t seconds = 0, millis = 0;
    EXPECT_EQ(readSendTime(c.text, std::strlen(c.text), &seconds, &millis), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(seconds, c.seconds) << c.text;
    EXPECT_EQ(millis, c.millis) << c.text;
  }
  // The length bounds the reading: a cut text has no second colon.
  const char cut[] = "7: 12.5: Test";
  uint32_t s = 0, m = 0;
  EXPECT_FALSE(readSendTime(cut, 7, &s, &m));
}

TEST(TrafficSteps, RatesOfManyMessages) {
  const Rate rate = messagesPerSecond(5000, 2000);
  EXPECT_EQ(rate.whole, 2500);
  EXPECT_EQ(rate.thousandths, 0);
  const Rate slow = messagesPerSecond(1, 3000);
  EXPECT_EQ(slow.whole, 0);
  EXPECT_EQ(slow.thousandths, 333);
  EXPECT_EQ(messagesPerSecond(10, 0).whole, 0);
}

// A response's service time: the span from its stamp to now, never wrapped
// to a huge figure when the stamp is later than now or decades old.
TEST(TrafficSteps, ServiceTimeOfAStamp) {
  struct Case {
    uint32_t nowSeconds, nowMillis, sentSeconds, sentMillis;
    int64_t millis;
  };
  const Case cases[] = {
      {1000, 500, 1000, 500, 0},       {1001, 200, 1000, 700, 500},
      {1005, 0, 1000, 0, 5000},        {1000, 0, 1001, 0, -1},
      {1000, 100, 1000, 101, -1},      {1767225600, 0, 0, 0, 1767225600000},
      {1000, 0, 999, 4294967295u, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(serviceMillis(c.nowSeconds, c.nowMillis, c.sentSeconds, c.sentMillis), c.millis)
        << c.sentSeconds << "." << c.sentMillis << " at " << c.nowSeconds << "." << c.nowMillis;
}

// The size line of the summary, with no message sent and with a total past
// 32 bits (three messages of 1 GiB, or a long run of small ones).
TEST(TrafficSteps, SentSizesAreWrittenWhole) {
  EXPECT_EQ(sentSizesLine(999999, 0, 0, 0),
            "Sent Data size (bytes) min/avg/max/total = 999999/0/0/0\n");
  EXPECT_EQ(sentSizesLine(256, 1024, 2560, 5),
            "Sent Data size (bytes) min/avg/max/total = 256/512/1024/2560\n");
  EXPECT_EQ(sentSizesLine(1073741824, 1073741824, 3221225472, 3),
            "Sent Data size (bytes) min/avg/max/total = "
            "1073741824/1073741824/1073741824/3221225472\n");
}

// A ramp ends once a step goes past its end; a step from near the 32-bit
// edge (a wait of about 24 days, the largest size) ends it too, never
// wrapping to a wait or size of the other sign.
TEST(TrafficSteps, RampStepsEndPastTheirEnd) {
  struct Case {
    int32_t current, step, end;
    int32_t value;
    bool ended;
  };
  const Case cases[] = {
      {300, 100, 600, 400, false},
      {600, 100, 600, 700, true},
      {5000, -2000, 1000, 3000, false},
      {1000, -2000, 1000, -1000, true},
      {1000, 0, 1000, 1000, false},
      {2147000000, 1000000, 2147483647, 2147483647, true},
      {2147483000, 1000, 2147483647, 2147483647, true},
      {2147483647, 2147483647, 2147483647, 2147483647, true},
      {-2147483647, -2147483647, 0, INT32_MIN, true},
  };
  for (const Case& c : cases) {
    const RampStep step = stepRamp(c.current, c.step, c.end);
    EXPECT_EQ(step.value, c.value) << c.current << " + " << c.step;
    EXPECT_EQ(step.ended, c.ended) << c.current << " + " << c.step;
  }
}

// A long run at a high rate numbers and counts past 32 bits: every figure
// the user reads goes on up, none wraps to a negative one.
TEST(TrafficSteps, CountsPastThirtyTwoBitsAreWrittenWhole) {
  SetPosition one;
  EXPECT_EQ(messageText(2147483648LL, 1700000000, 5, one, 1),
            "2147483648: 1700000000.5: Test message\n");
  SetPosition four;
  four.setSize = 4;
  EXPECT_EQ(messageText(4294967297LL, 1700000000, 5, four, 1),
            "4294967297: 1700000000.005: 1 of 4: Test message\n");
  EXPECT_EQ(countsLine(3000000000LL, 5000000000LL),
            "\nTransactions = 3000000000, Datagrams = 2000000000, Total = 5000000000\n");
  EXPECT_EQ(serviceTimesLine(1, 6000000000LL, 9, 3000000000LL),
            "Transaction service time (ms) min/avg/max = 1/2/9 for 3000000000 responses\n");
}

// Past 2038 the stamp's seconds pass 31 bits; the text keeps them as the
// reader takes them back, so service times are still measured.
TEST(TrafficSteps, AStampPastTheSignedSecondsIsReadBack) {
  SetPosition one;
  const std::string text = messageText(1, 2200000000u, 7, one, 1);
  EXPECT_EQ(text, "1: 2200000000.7: Test message\n");
  uint32_t seconds = 0, millis = 0;
  ASSERT_TRUE(readSendTime(text.data(), text.size(), &seconds, &millis));
  EXPECT_EQ(seconds, 2200000000u);
  EXPECT_EQ(millis, 7u);
}

// The millisecond clock wraps after about 49 days; the run's elapsed time
// goes on across the wrap and past 32 bits.
TEST(TrafficSteps, TheRunsTimeGoesOnAcrossTheClocksWrap) {
  ActivitySpan span(4294967000u);
  span.note(4294967295u);
  span.note(704);
  EXPECT_EQ(span.spanned(), 1000);
  EXPECT_EQ(span.last(), 704u);
  ActivitySpan sixtyDays(123);
  uint32_t now = 123;
  constexpr uint32_t kHour = 3600000;
  for (int hour = 0; hour < 60 * 24; ++hour) sixtyDays.note(now += kHour);
  EXPECT_EQ(sixtyDays.spanned(), int64_t{60} * 24 * kHour);
  // A look at the clock after 25 quiet days, then activity at 50 days (the
  // clock wrapped): the look between keeps the span whole.
  ActivitySpan quiet(0);
  constexpr uint32_t kDay = 24 * kHour;
  quiet.tick(25 * kDay);
  quiet.note(static_cast<uint32_t>(int64_t{50} * kDay));
  EXPECT_EQ(quiet.spanned(), int64_t{50} * kDay);
  EXPECT_EQ(quiet.last(), static_cast<uint32_t>(int64_t{50} * kDay));
  ActivitySpan looked(0);
  looked.tick(kDay);
  EXPECT_EQ(looked.spanned(), 0) << "a look is no activity";
}

}  // namespace
}  // namespace hozclnt
