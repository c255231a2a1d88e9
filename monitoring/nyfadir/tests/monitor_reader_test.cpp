/*
 * Checks how the entries of a directory's monitor become one fixed-width record, without a server.
 * Tests fill a MonitorData through add, which may refuse an entry, and convert_results then writes
 * the figures into the record. One test goes on to process_record, which turns running totals into
 * changes between two records. The rest cover the filter that decides which entries are worth
 * keeping and the bounds that add enforces.
 */
#include "record/monitor_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace nyf {
namespace {

MonitorEntry entry(std::string dn, std::vector<std::pair<std::string, std::string>> attributes) {
  return {std::move(dn), std::move(attributes)};
}

// The record starts as zero bytes, so a field that convert_results leaves alone reads as 0 or as
// zero bytes, never as leftovers.
DirRecord read(const MonitorData& data) {
  DirRecord record{};
  convert_results(data, record);
  return record;
}

TEST(MonitorReader, ReadsTheFlatMonitorEntry) {
  MonitorData data;
  ASSERT_TRUE(data.add(entry("cn=monitor", {{"threads", "7"},
                                            {"currentconnections", "3"},
                                            {"totalconnections", "44"},
                                            {"dtablesize", "1024"},
                                            {"readwaiters", "1"},
                                            {"writewaiters", "2"},
                                            {"opsinitiated", "500"},
                                            {"opscompleted", "499"},
                                            {"entriessent", "60"},
                                            {"bytessent", "7000"},
                                            {"starttime", "20261229100000Z"},
                                            {"nbackends", "2"},
                                            {"currenttime", "20261229110000Z"},
                                            {"version", "dirsrv"}})));
  const DirRecord record = read(data);
  const struct {
    RecordField field;
    int32_t value;
  } expected[] = {{kActThreads, 7}, {kOpenConn, 3},    {kNewConn, 44},   {kMaxConn, 1024},
                  {kReadWait, 1},   {kWriteWait, 2},   {kOperInit, 500}, {kOperComplt, 499},
                  {kEntrySent, 60}, {kByteSent, 7000}, {kOpenDbase, 2}};
  for (const auto& e : expected) EXPECT_EQ(getField(record, e.field), e.value) << e.field;
  // The 16 characters are built from the server's time: 2026 becomes 126, then month, day and time
  // follow as 1229 and 100000, and three zeros fill the rest.
  EXPECT_EQ(std::string(record.data() + kSverInit, kStampWidth), "1261229100000000");
  EXPECT_EQ(std::string(record.data() + kInteTime, kStampWidth), "1261229110000000");
  EXPECT_EQ(std::string(record.data() + kVersion, 6), "dirsrv");
}

TEST(MonitorReader, ReadsOpenLdapsSubtree) {
  MonitorData data;
  // Here each figure sits in an entry of its own, so the DN decides which field a value feeds. The
  // first name is not enough: cn=Current appears under both cn=Connections and cn=Time. One DN has
  // blanks after its commas and must still match.
  const std::vector<MonitorEntry> entries = {
      entry("cn=Monitor", {{"monitoredInfo", "OpenLDAP: slapd 2.5"}}),
      entry("cn=Active,cn=Threads,cn=Monitor", {{"monitoredInfo", "2"}}),
      entry("cn=Current, cn=Connections, cn=Monitor", {{"monitorCounter", "4"}}),
      entry("cn=Total,cn=Connections,cn=Monitor", {{"monitorCounter", "1001"}}),
      entry("cn=Max File Descriptors,cn=Connections,cn=Monitor", {{"monitorCounter", "1024"}}),
      entry("cn=Read,cn=Waiters,cn=Monitor", {{"monitorCounter", "1"}}),
      entry("cn=Write,cn=Waiters,cn=Monitor", {{"monitorCounter", "0"}}),
      entry("cn=Operations,cn=Monitor",
            {{"monitorOpInitiated", "77"}, {"monitorOpCompleted", "76"}}),
      entry("cn=Entries,cn=Statistics,cn=Monitor", {{"monitorCounter", "12"}}),
      entry("cn=Bytes,cn=Statistics,cn=Monitor", {{"monitorCounter", "3456"}}),
      entry("cn=Start,cn=Time,cn=Monitor", {{"monitorTimestamp", "20261229100000Z"}}),
      entry("cn=Current,cn=Time,cn=Monitor", {{"monitorTimestamp", "20261229100500Z"}}),
      entry("cn=Databases,cn=Monitor", {}),
      entry("cn=Database 0,cn=Databases,cn=Monitor", {}),
      entry("cn=Database 1,cn=Databases,cn=Monitor", {}),
      entry("cn=Database 2,cn=Databases,cn=Monitor", {}),
      entry("cn=Overlay 0,cn=Database 2,cn=Databases,cn=Monitor", {}),
  };
  for (const MonitorEntry& e : entries) ASSERT_TRUE(data.add(e));
  const DirRecord record = read(data);
  EXPECT_EQ(getField(record, kActThreads), 2);
  EXPECT_EQ(getField(record, kOpenConn), 4);
  EXPECT_EQ(getField(record, kNewConn), 1001);
  EXPECT_EQ(getField(record, kMaxConn), 1024);
  EXPECT_EQ(getField(record, kReadWait), 1);
  EXPECT_EQ(getField(record, kOperInit), 77);
  EXPECT_EQ(getField(record, kOperComplt), 76);
  EXPECT_EQ(getField(record, kEntrySent), 12);
  EXPECT_EQ(getField(record, kByteSent), 3456);
  // No entry states this number; it is counted from the direct children of cn=Databases. Databases
  // 0, 1 and 2 give 3, while the container itself and the overlay below Database 2 add nothing.
  EXPECT_EQ(getField(record, kOpenDbase), 3);
  EXPECT_EQ(std::string(record.data() + kSverInit, kStampWidth), "1261229100000000");
  EXPECT_EQ(std::string(record.data() + kInteTime, kStampWidth), "1261229100500000");
  EXPECT_EQ(std::string(record.data() + kVersion, 19), "OpenLDAP: slapd 2.5");
}

TEST(MonitorReader, VersionIsCutAt24OrFollowedByZeroBytes) {
  for (const std::string& version : {std::string("v1.02"), std::string(30, 'V')}) {
    MonitorData data;
    ASSERT_TRUE(data.add(entry("cn=monitor", {{"version", version}})));
    DirRecord record{};
    // The filler makes every written byte visible. "v1.02" must be followed by 19 zero bytes to
    // fill 24, and 30 letters must stop at 24, with the first byte of the server field still '#'
    // in both cases.
    record.fill('#');
    convert_results(data, record);
    const std::string field(record.data() + kVersion, kVersionWidth);
    if (version.size() == 5)
      EXPECT_EQ(field, "v1.02" + std::string(19, '\0'));
    else
      EXPECT_EQ(field, std::string(24, 'V'));
    EXPECT_EQ(record[kServer], '#');
  }
}

TEST(MonitorReader, MissingValuesGiveZeroAndShortTimesAreNotRead) {
  MonitorData data;
  ASSERT_TRUE(data.add(entry("cn=monitor", {{"threads", "5"}, {"starttime", "2026"}})));
  DirRecord record{};
  // Both fields get a value beforehand, to tell "set to zero" from "left alone". The absent
  // backend count overwrites the 9 with 0, but a start time of only four characters leaves the old
  // stamp in place.
  std::memset(record.data() + kSverInit, 'k', kStampWidth);
  setField(record, kOpenDbase, 9);
  convert_results(data, record);
  EXPECT_EQ(getField(record, kActThreads), 5);
  EXPECT_EQ(getField(record, kOpenDbase), 0);
  EXPECT_EQ(std::string(record.data() + kSverInit, kStampWidth), std::string(kStampWidth, 'k'));
}

// A busy server's totals pass 31 bits (bytes within hours): each row still
// shows the change over its interval, while a level stays bounded.
TEST(MonitorReader, TotalsPastThirtyOneBitsGiveTheIntervalsChange) {
  // The totals cross the 31-bit limit, lie beyond 32 bits, and pass the largest unsigned 64-bit
  // number, yet each difference must come out exact. In the last case the total falls by 890, and
  // the expected result is 2147483647 - 890 = 2147482757, not a negative number.
  struct Case {
    const char *before, *after;
    int32_t delta;
  } const cases[] = {
      {"7000", "9000", 2000},
      {"2147483000", "2147484000", 1000},
      {"5000000000", "5000500000", 500000},
      {"18446744073709551615", "18446744073709552615", 1000},
      {"900", "10", 2147483647 - 890},  // a restarted counter, as before
  };
  for (const Case& c : cases) {
    // The pair and the start stamp live across both passes of the inner loop: the first total
    // becomes the baseline that the second is measured against. Declaring them inside that loop
    // would leave nothing to compare with.
    RecordPair pair;
    char sverinit[kStampWidth] = {};
    for (const char* total : {c.before, c.after}) {
      MonitorData data;
      // The start time is the same in both passes, so the case from 900 to 10 shows a falling
      // total without a new start time.
      ASSERT_TRUE(data.add(entry("cn=monitor", {{"bytessent", total},
                                                {"opscompleted", total},
                                                {"currentconnections", "9999999999"},
                                                {"starttime", "20261229100000Z"},
                                                {"currenttime", "20261229110000Z"}})));
      pair.current.fill(0);
      convert_results(data, pair.current);
      process_record(pair, sverinit);
    }
    EXPECT_EQ(getField(pair.current, kByteSent), c.delta) << c.before << " to " << c.after;
    EXPECT_EQ(getField(pair.current, kOperComplt), c.delta) << c.before << " to " << c.after;
    // Open connections are a level, not a total: no difference is taken, and 9999999999 is held at
    // the largest value the field can carry.
    EXPECT_EQ(getField(pair.current, kOpenConn), INT32_MAX);
  }
}

// An entry is kept when a field reads it or when it counts as a database. The container, a
// grandchild and a single connection do neither. In the escaped case the backslash makes the comma
// part of the name, so the DN is still a direct child of cn=Databases and is kept.
TEST(MonitorReader, KeepsOnlyTheEntriesTheRecordReads) {
  const struct {
    const char* dn;
    bool kept;
  } cases[] = {
      {"cn=Monitor", true},
      {"cn=Bytes, cn=Statistics,cn=Monitor", true},
      {"cn=Database 1,cn=Databases,cn=Monitor", true},
      {"cn=Databases,cn=Monitor", false},
      {"cn=x,cn=Database 1,cn=Databases,cn=Monitor", false},
      {"cn=Connection 1001,cn=Connections,cn=Monitor", false},
      {"cn=a\\,b,cn=Databases,cn=Monitor", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FeedsRecord(c.dn), c.kept) << c.dn;
}

TEST(MonitorReader, RefusesWhatIsOverTheBounds) {
  MonitorData data;
  // The DN and the value are each one character over their limit. Neither refused entry may use up
  // a place, since exactly kMaxMonitorEntries further ones must still fit before the next is
  // turned away. Repeated DNs count separately towards that number.
  EXPECT_FALSE(data.add(entry(std::string(kMaxMonitorDnLength + 1, 'a'), {})));
  EXPECT_FALSE(data.add(entry("cn=x", {{"a", std::string(kMaxMonitorValueLength + 1, 'v')}})));
  for (size_t i = 0; i < kMaxMonitorEntries; ++i) ASSERT_TRUE(data.add(entry("cn=x", {})));
  EXPECT_FALSE(data.add(entry("cn=y", {})));
}

}  // namespace
}  // namespace nyf
