/*
 * Checks the record arithmetic on hand-made records, without a server. The helpers write and read
 * the fixed-width stamps, and the interval tests call process_record repeatedly on one pair,
 * because the baseline left by one call decides the figures of the next.
 */
#include "record/dir_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace nyf {
namespace {

// Stamps fill their 16 bytes without a terminator, so the width must be given.
std::string stampAt(const DirRecord& record, RecordField field) {
  return std::string(record.data() + field, kStampWidth);
}

void putStamp(DirRecord& record, RecordField field, const char* stamp) {
  std::memcpy(record.data() + field, stamp, kStampWidth);
}

TEST(ComputeDelta, WrapsAtTheLargestSigned32BitNumber) {
  struct Case {
    // 190 after 200 is -10 + 2147483647. In the last case -4294967295 + 2147483647 gives
    // INT32_MIN, which only comes out right when the subtraction has more than 32 bits.
    int32_t now, old, delta;
  } const cases[] = {
      {500, 200, 300},
      {200, 200, 0},
      {190, 200, 2147483647 - 10},
      {0, 2147483647, 0},
      {INT32_MIN, INT32_MAX, static_cast<int32_t>(int64_t{INT32_MIN} - INT32_MAX + 0x7FFFFFFF)},
  };
  for (const Case& c : cases) {
    int32_t field = c.now;
    compute_delta(&field, c.old);
    EXPECT_EQ(field, c.delta) << c.now << " - " << c.old;
  }
}

TEST(ConvertTimestamp, MakesTheSixteenCharacterStamp) {
  struct Case {
    // For 2026 the year field is 2026 - 1900 = 126, followed by the ten digits from month to
    // second and "000". The years 1900 and 2899 are the ends of the range, 000 and 999.
    const char* time;
    const char* stamp;
  } const cases[] = {
      {"20261229120809Z", "1261229120809000"},
      {"19991231235959Z", "0991231235959000"},
      {"19000101000000Z", "0000101000000000"},
      {"28991231235959Z", "9991231235959000"},
  };
  for (const Case& c : cases) {
    char stamp[kStampWidth];
    ASSERT_TRUE(convert_timestamp(c.time, stamp)) << c.time;
    EXPECT_EQ(std::string(stamp, kStampWidth), c.stamp) << c.time;
  }
}

// Years the three-digit field cannot hold would shift every later field.
TEST(ConvertTimestamp, RefusesShortOrMalformedTimes) {
  for (const char* bad :
       {"", "2026122912080", "2026-12-29T12Z", "abcdefghijklmn", "29000101000000Z",
        "99991231235959Z", "18991231235959Z", "10000101000000Z", "00000101000000Z"}) {
    char stamp[kStampWidth];
    // The filler shows that a refused time writes nothing, not even part of a stamp.
    std::memset(stamp, 'x', sizeof stamp);
    EXPECT_FALSE(convert_timestamp(bad, stamp)) << bad;
    EXPECT_EQ(std::string(stamp, kStampWidth), std::string(kStampWidth, 'x')) << bad;
  }
}

TEST(BlankPad, PadsOnlyBelowTheSize) {
  char field[8];
  std::memset(field, 'x', sizeof field);
  blank_pad(field, 3, 8);
  EXPECT_EQ(std::string(field, 8), "xxx     ");
  std::memset(field, 'x', sizeof field);
  blank_pad(field, 8, 8);
  EXPECT_EQ(std::string(field, 8), "xxxxxxxx");
  // Eleven characters are cut to the width of eight, with no room left for padding or a
  // terminator.
  copyBlankPadded(field, "abcdefghijk", 8);
  EXPECT_EQ(std::string(field, 8), "abcdefgh");
}

TEST(ProcessRecord, FirstIntervalStartsAtServerStartThenAtPreviousEnd) {
  RecordPair pair;
  // All zeros means that no run is known yet, so the first call takes over the record's start
  // time.
  char sverinit[kStampWidth] = {};
  putStamp(pair.current, kSverInit, "1261229100000000");
  putStamp(pair.current, kInteTime, "1261229110000000");
  setField(pair.current, kOperComplt, 40);
  setField(pair.current, kActThreads, 3);
  process_record(pair, sverinit);
  EXPECT_EQ(stampAt(pair.current, kIntsTime), "1261229100000000");
  EXPECT_EQ(std::string(sverinit, kStampWidth), "1261229100000000");
  EXPECT_EQ(getField(pair.current, kOperComplt), 40);
  EXPECT_EQ(getField(pair.previous, kOperComplt), 40);

  // Cleared and filled with raw totals again, since the last call left interval figures in
  // current.
  pair.current = {};
  putStamp(pair.current, kSverInit, "1261229100000000");
  putStamp(pair.current, kInteTime, "1261229120000000");
  setField(pair.current, kOperComplt, 145);
  setField(pair.current, kNewConn, 30);
  setField(pair.current, kActThreads, 2);
  process_record(pair, sverinit);
  EXPECT_EQ(stampAt(pair.current, kIntsTime), "1261229110000000");
  // The total gives 145 - 40 = 105, while the thread level below stays 2 and is not reduced by the
  // earlier 3.
  EXPECT_EQ(getField(pair.current, kOperComplt), 105);
  EXPECT_EQ(getField(pair.current, kNewConn), 30);
  EXPECT_EQ(getField(pair.current, kActThreads), 2);
  // The baseline keeps the raw totals and the newest levels and times.
  EXPECT_EQ(getField(pair.previous, kOperComplt), 145);
  EXPECT_EQ(getField(pair.previous, kActThreads), 2);
  EXPECT_EQ(stampAt(pair.previous, kInteTime), "1261229120000000");
}

// A disconnect forgets the monitor's start time; the next pair starts a run.
TEST(ProcessRecord, AfterAForgottenStartTimeTheRunStartsAgain) {
  RecordPair pair;
  char sverinit[kStampWidth] = {};
  putStamp(pair.current, kSverInit, "1261229100000000");
  putStamp(pair.current, kInteTime, "1261229110000000");
  setField(pair.current, kOperInit, 900);
  process_record(pair, sverinit);
  std::memset(sverinit, 0, sizeof sverinit);
  pair.current = {};
  putStamp(pair.current, kSverInit, "1261229115000000");  // restarted
  putStamp(pair.current, kInteTime, "1261229120000000");
  setField(pair.current, kOperInit, 10);
  process_record(pair, sverinit);
  EXPECT_EQ(stampAt(pair.current, kIntsTime), "1261229115000000");
  EXPECT_EQ(std::string(sverinit, kStampWidth), "1261229115000000");
  // The earlier total is still the baseline: 10 - 900 = -890, plus 2147483647. For requests with
  // an interval, TakeSample takes one extra sample when the start time differs, so the published
  // row is measured against totals of the new run.
  EXPECT_EQ(getField(pair.current, kOperInit), 2147483647 - 890);
}

}  // namespace
}  // namespace nyf
