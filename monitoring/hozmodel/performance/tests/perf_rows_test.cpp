#include "performance/perf_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "hozbase/anchor_ref.h"
#include "performance/tests/perf_records.h"
#include "rows/tests/model_records.h"

namespace hoz {
namespace {

using testing::PerfBytes;
using testing::PerfSample;
using testing::PerfService;
using testing::RowCapture;

void feed(PerfBSList& list, PerfSample sample, TimeValue serviceTime = ZeroTime(), int matched = 0,
          bool detail = true) {
  const std::vector<unsigned char> bytes = PerfBytes(sample);
  list.UpdatePerfData(PerfService(1000, detail),
                      PerfRecord(bytes.data(), static_cast<uint32_t>(bytes.size())), serviceTime,
                      matched);
}

PerfSample sized(uint32_t size, uint32_t kind = 1) {
  PerfSample s;
  s.msgKind = kind;
  s.msgSize = size;
  s.msgLen = size / 2;
  s.businessService = "Pay";
  s.businessFlow = "Run";
  return s;
}

PerfRowOrigin origin() {
  PerfRowOrigin at;
  at.node = "hostA";
  at.hasInitTime = true;
  at.initTime = TimeValue{1000, 250};
  return at;
}

TEST(PerfRows, TheHeadNamesTheElementAndTheOrigin) {
  PerfBSList list;
  feed(list, sized(100));
  RowCapture rows(kTfcCountsRowBytes);
  ASSERT_EQ(GetPerfDetail(list, rows.Request(4), origin(), TimeValue{1010, 0}), 1);
  ASSERT_EQ(rows.rows.size(), 2u);  // the grand total and Pay's total
  EXPECT_EQ(rows.Trimmed(0, 0, 64), "PAYROLL0001:hostA:UQ");
  EXPECT_EQ(rows.Trimmed(0, 64, 64), "hostA");
  EXPECT_EQ(rows.Trimmed(0, 128, 132), "GROUP1 extra");
  EXPECT_EQ(rows.Trimmed(0, 260, 132), "PAYROLL");
  EXPECT_EQ(rows.Trimmed(0, 392, 264), "GROUP1.PAYROLL");
  EXPECT_EQ(rows.Trimmed(0, 656, 132), "Total");
  EXPECT_EQ(rows.Text(0, 788, 16), TimeStamp(TimeValue{1000, 250}));
  EXPECT_EQ(rows.Trimmed(1, 656, 132), "Pay");
  EXPECT_EQ(rows.Trimmed(1, 908, 132), "Total");
  EXPECT_EQ(rows.Word(0, 836), 1u);  // one request in the current interval
}

TEST(PerfRows, WithoutAReferenceTheNodeIsPylNodeNameAndInitTimeBlank) {
  PerfBSList list;
  feed(list, sized(100));
  RowCapture rows(kTfcCountsRowBytes);
  RowRequest request = rows.Request(4);
  request.startGroup = "";
  unsetenv("PYLNODENAME");
  GetPerfDetail(list, request, PerfOriginOf(nullptr), TimeValue{1010, 0});
  setenv("PYLNODENAME", "nodeX", 1);
  GetPerfDetail(list, request, PerfOriginOf(nullptr), TimeValue{1010, 0});
  unsetenv("PYLNODENAME");
  ASSERT_EQ(rows.rows.size(), 4u);
  EXPECT_EQ(rows.Trimmed(0, 64, 64), "NA");
  EXPECT_EQ(rows.Trimmed(2, 64, 64), "nodeX");
  EXPECT_EQ(rows.Text(0, 788, 16), std::string(16, ' '));
  EXPECT_EQ(rows.Trimmed(0, 392, 264), ".PAYROLL");
}

TEST(PerfRows, SizeAveragesKeepTwoDecimalsAndAnEmptyClassShowsZeros) {
  PerfBSList list;
  for (uint32_t size : {100u, 100u, 101u}) feed(list, sized(size));
  RowCapture rows(kMsgSizeRowBytes);
  GetPerfDetail(list, rows.Request(0), origin(), TimeValue{1010, 0});
  ASSERT_GE(rows.rows.size(), 1u);
  EXPECT_EQ(rows.Word(0, 804), 101u);    // latest request
  EXPECT_EQ(rows.Word(0, 856), 10033u);  // average
  EXPECT_EQ(rows.Word(0, 860), 10000u);  // minimum
  EXPECT_EQ(rows.Word(0, 864), 10100u);  // maximum
  for (size_t offset : {868u, 872u, 876u}) EXPECT_EQ(rows.Word(0, offset), 0u);
  RowCapture appl(kMsgSizeRowBytes);
  GetPerfDetail(list, appl.Request(1), origin(), TimeValue{1010, 0});
  EXPECT_EQ(appl.Word(0, 856), 5000u);  // 50, 50, 50
}

TEST(PerfRows, LargeSizesAreAveragedWithoutThirtyTwoBitOverflow) {
  PerfBSList list;
  feed(list, sized(40000000));
  feed(list, sized(40000000));
  RowCapture rows(kMsgSizeRowBytes);
  GetPerfDetail(list, rows.Request(0), origin(), TimeValue{1010, 0});
  EXPECT_EQ(rows.Word(0, 856), 4000000000u);
}

// A near-term interval that is never rolled over: its bytes pass 32 bits
// and the averages stay right.
TEST(PerfRows, AnIntervalsBytesPastThirtyTwoBitsKeepTheAverage) {
  PerfBSList list;
  for (int i = 0; i < 1000; ++i) feed(list, sized(5000000));  // 5 GB, 2.5 GB of data
  for (const auto& [sampleType, average] : {std::pair{0, 500000000u}, std::pair{1, 250000000u}}) {
    RowCapture rows(kMsgSizeRowBytes);
    GetPerfDetail(list, rows.Request(sampleType), origin(), TimeValue{1010, 0});
    ASSERT_GE(rows.rows.size(), 1u);
    EXPECT_EQ(rows.Word(0, 856), average) << sampleType;
  }
}

TEST(PerfRows, ServiceTimesRoundToHundredths) {
  struct Case {
    uint32_t seconds, millis, hundredths, average;
  } cases[] = {{1, 235, 124, 123}, {1, 234, 123, 123}, {0, 5, 1, 0}, {0, 4, 0, 0}};
  for (const Case& c : cases) {
    PerfBSList list;
    feed(list, sized(10, 2), TimeValue{c.seconds, c.millis}, 1);
    RowCapture rows(kSvcTimeRowBytes);
    GetPerfDetail(list, rows.Request(3), origin(), TimeValue{1010, 0});
    EXPECT_EQ(rows.Word(0, 804), c.hundredths) << c.millis;  // SERVCETIME
    EXPECT_EQ(rows.Word(0, 844), c.average) << c.millis;     // AVGSVCTIME truncates
    EXPECT_EQ(rows.Word(0, 848), c.hundredths) << c.millis;  // MINSVCTIME
    EXPECT_EQ(rows.Word(0, 856), 0u);                        // no notifications
    EXPECT_EQ(rows.Word(0, 860), 0u);                        // empty minimum
  }
}

TEST(PerfRows, RatesAreMessagesPerSecondTimesHundred) {
  PerfBSList list;
  for (int i = 0; i < 30; ++i) feed(list, sized(10));
  feed(list, sized(10, 2));
  RowCapture rows(kMsgRateRowBytes);
  GetPerfDetail(list, rows.Request(2), origin(), TimeValue{1010, 250});
  EXPECT_EQ(rows.Word(0, 836), 310u);  // 31 messages in 10 s
  EXPECT_EQ(rows.Word(0, 840), 300u);
  EXPECT_EQ(rows.Word(0, 844), 10u);
  RowCapture quick(kMsgRateRowBytes);
  GetPerfDetail(list, quick.Request(2), origin(), TimeValue{1000, 750});
  EXPECT_EQ(quick.Word(0, 836), 0u);  // under a second
}

TEST(PerfRows, AFlowFilterComparesWithoutCaseAndRefusedRowsAreNotCounted) {
  PerfBSList list;
  feed(list, sized(10));
  RowCapture rows(kTfcCountsRowBytes);
  RowRequest request = rows.Request(4);
  request.hasFlowFilter = true;
  request.flowFilter = "RUN";
  EXPECT_EQ(GetPerfDetail(list, request, origin(), TimeValue{1010, 0}), 1);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.Trimmed(0, 908, 132), "Run");
  rows.refuse = "Run";
  EXPECT_EQ(GetPerfDetail(list, request, origin(), TimeValue{1010, 0}), 0);
  EXPECT_EQ(GetPerfDetail(list, rows.Request(5), origin(), TimeValue{1010, 0}), 0);
}

TEST(PerfRows, AnIntervalizedRequestRollsOnlyTheEntriesItShows) {
  PerfBSList list;
  feed(list, sized(10));
  RowCapture rows(kTfcCountsRowBytes);
  GetPerfDetail(list, rows.Request(4, 1), origin(), TimeValue{1010, 0});
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.Word(0, 836), 1u);
  EXPECT_EQ(rows.Word(0, 888), 1u);  // folded before the row
  const PerfBSItem* total = list.First();
  EXPECT_EQ(total->Current.groups[kClassRequest].Count, 0u);
  EXPECT_EQ(total->Current.StartTime.seconds, 1010u);
  int left = 0;
  for (const PerfBSItem* at = list.First(); at; at = PerfBSList::Next(at))
    left += static_cast<int>(at->Current.groups[kClassRequest].Count);
  EXPECT_EQ(left, 1);  // Pay/Run kept its interval
}

}  // namespace
}  // namespace hoz
