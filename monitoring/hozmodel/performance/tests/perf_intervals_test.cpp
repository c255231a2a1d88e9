#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hozbase/record_types.h"
#include "performance/perf_list.h"
#include "performance/tests/perf_records.h"

namespace hoz {
namespace {

using testing::PerfBytes;
using testing::PerfSample;
using testing::PerfService;

PerfRecord view(const std::vector<unsigned char>& bytes) {
  return PerfRecord(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<std::string> names(const PerfBSList& list) {
  std::vector<std::string> out;
  for (const PerfBSItem* at = list.First(); at; at = PerfBSList::Next(at))
    out.push_back(std::string(at->BusinessService) + "/" + at->BusinessFlow);
  return out;
}

TEST(PerfRecord, ARecordCountingNoEntryOrCutShortIsNotValid) {
  std::vector<unsigned char> bytes = PerfBytes(PerfSample{});
  EXPECT_TRUE(view(bytes).Valid());
  std::vector<unsigned char> none = bytes;
  none[28] = 0;
  EXPECT_FALSE(view(none).Valid());
  std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + kPerfHeaderBytes + 100);
  EXPECT_FALSE(view(cut).Valid());
  std::vector<unsigned char> huge = bytes;
  huge[31] = 0x7F;  // a count far past the bytes reads only the entries there
  EXPECT_TRUE(view(huge).Valid());
}

TEST(PerfRecord, TheLastEntryDecidesTheClass) {
  struct Case {
    uint32_t msgKind, callType;
    PerfClass expected;
  } cases[] = {
      {2, 0, kClassResponse},        {6, 0, kClassNotification},     {4, 0, kClassNotification},
      {1, 2, kClassRequest},         {0, 1, kClassDatagramTransmit}, {0, 5, kClassDatagramTransmit},
      {0, 2, kClassDatagramReceive}, {0, 6, kClassDatagramReceive},
  };
  for (const Case& c : cases) {
    PerfSample sample;
    sample.msgKind = c.msgKind;
    sample.callType = c.callType;
    EXPECT_EQ(view(PerfBytes(sample)).Class(), c.expected) << c.msgKind << "/" << c.callType;
  }
}

TEST(PerfList, TheFirstRecordMakesTheGrandTotalStartingAtInitTime) {
  PerfBSList list;
  list.UpdatePerfData(PerfService(500, false), view(PerfBytes(PerfSample{})), ZeroTime(), 0);
  ASSERT_EQ(names(list), std::vector<std::string>{"Total/Total"});
  const PerfBSItem& total = *list.First();
  EXPECT_EQ(total.Current.StartTime.seconds, 500u);
  EXPECT_EQ(total.Current.StartTime.millis, 250u);
  EXPECT_EQ(total.History.StartTime.seconds, 500u);
  EXPECT_EQ(total.Current.groups[kClassDatagramReceive].Count, 1u);
}

TEST(PerfList, DetailAddsTheServiceAndFlowWithTheirFallbacks) {
  PerfBSList list;
  const InlineServiceInfo service = PerfService(500, true);
  PerfSample named;
  named.businessService = "Pay";
  named.businessFlow = "Run";
  list.UpdatePerfData(service, view(PerfBytes(named)), ZeroTime(), 0);
  PerfSample blank;
  blank.businessService = " x";
  list.UpdatePerfData(service, view(PerfBytes(blank)), ZeroTime(), 0);
  PerfSample total;
  total.businessService = "Pay";
  total.businessFlow = "Total";
  list.UpdatePerfData(service, view(PerfBytes(total)), ZeroTime(), 0);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Total/Total", "Pay/Total", "Pay/Run",
                                                   "SVC/Total", "SVC/SVC"}));
  // A flow named "Total" counts twice in its service's total.
  const PerfBSItem* payTotal = PerfBSList::Next(list.First());
  EXPECT_EQ(payTotal->Current.groups[kClassDatagramReceive].Count, 3u);
  EXPECT_EQ(list.First()->Current.groups[kClassDatagramReceive].Count, 3u);
}

// Records alternating between services each count in their own items, also
// after the list was emptied (ASan checks that no item it freed is used).
TEST(PerfList, AlternatingServicesAndAnEmptiedListCountInTheirOwnItems) {
  PerfBSList list;
  const InlineServiceInfo service = PerfService(500, true);
  PerfSample pay;
  pay.businessService = "Pay";
  pay.businessFlow = "Run";
  PerfSample ship;
  ship.businessService = "Ship";
  ship.businessFlow = "Go";
  for (int i = 0; i < 3; ++i) {
    list.UpdatePerfData(service, view(PerfBytes(pay)), ZeroTime(), 0);
    list.UpdatePerfData(service, view(PerfBytes(ship)), ZeroTime(), 0);
  }
  EXPECT_EQ(names(list), (std::vector<std::string>{"Total/Total", "Pay/Total", "Pay/Run",
                                                   "Ship/Total", "Ship/Go"}));
  const std::vector<uint32_t> counts{6, 3, 3, 3, 3};
  std::vector<uint32_t> seen;
  for (const PerfBSItem* at = list.First(); at; at = PerfBSList::Next(at))
    seen.push_back(at->Current.groups[kClassDatagramReceive].Count);
  EXPECT_EQ(seen, counts);
  list.RemoveList();
  list.UpdatePerfData(service, view(PerfBytes(ship)), ZeroTime(), 0);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Total/Total", "Ship/Total", "Ship/Go"}));
  for (const PerfBSItem* at = list.First(); at; at = PerfBSList::Next(at))
    EXPECT_EQ(at->Current.groups[kClassDatagramReceive].Count, 1u);
}

// A name that fills its whole field, without a NUL, is kept cut by one byte:
// every record of it still counts in the one item it made.
TEST(PerfList, ANameFillingItsWholeFieldCountsInOneItem) {
  PerfBSList list;
  const InlineServiceInfo service = PerfService(500, true);
  PerfSample sample;
  sample.businessFlow = "Run";
  std::vector<unsigned char> bytes = PerfBytes(sample);
  constexpr size_t kFirstEntryService = kPerfHeaderBytes + 294;
  std::fill_n(bytes.begin() + kFirstEntryService, kRecordText, 'N');
  for (int i = 0; i < 3; ++i) list.UpdatePerfData(service, view(bytes), ZeroTime(), 0);
  const std::string kept(kPerfNameBytes - 1, 'N');
  EXPECT_EQ(names(list), (std::vector<std::string>{"Total/Total", kept + "/Total", kept + "/Run"}));
  for (const PerfBSItem* at = list.First(); at; at = PerfBSList::Next(at))
    EXPECT_EQ(at->Current.groups[kClassDatagramReceive].Count, 3u) << at->BusinessFlow;
}

TEST(PerfItem, ServiceTimesCountOnlyWhenMatched) {
  PerfBSItem item(TimeValue{1, 0}, "Total", "Total");
  PerfSample response;
  response.msgKind = 2;
  item.UpdatePerf(view(PerfBytes(response)), 1, TimeValue{2, 500}, 1);
  item.UpdatePerf(view(PerfBytes(response)), 1, ZeroTime(), 0);
  EXPECT_EQ(item.Current.groups[kClassResponse].Count, 2u);
  EXPECT_EQ(item.Current.RespCount, 1u);
  EXPECT_EQ(item.Current.RespTimeSum.seconds, 2u);
  EXPECT_EQ(item.LastRespServiceTime.seconds, 0u);
  PerfSample notify;
  notify.msgKind = 6;
  item.UpdatePerf(view(PerfBytes(notify)), 1, TimeValue{0, 300}, 1);
  EXPECT_EQ(item.Current.NotifCount, 1u);
  EXPECT_EQ(item.LastNotifServiceTime.millis, 300u);
  EXPECT_EQ(item.Current.RespCount, 1u);
  // A class without messages keeps its cleared extremes.
  EXPECT_EQ(item.Current.groups[kClassRequest].SizeMin, UINT32_MAX);
  EXPECT_EQ(item.History.RespTimeMin.seconds, UINT32_MAX);
}

// Bytes past 32 bits are summed on: the history keeps its counts.
TEST(PerfItem, AHistorysBytesPastThirtyTwoBitsKeepItsCounts) {
  PerfBSItem item(TimeValue{100, 0}, "Total", "Total");
  PerfSample big;
  big.msgLen = 2500000000u;
  big.msgSize = 10;
  item.UpdatePerf(view(PerfBytes(big)), 1, ZeroTime(), 0);
  item.UpdatePerf(view(PerfBytes(big)), 1, ZeroTime(), 0);
  item.UpdateHistory(TimeValue{200, 0});
  item.ClearCurrent(TimeValue{200, 0});
  item.UpdatePerf(view(PerfBytes(big)), 1, ZeroTime(), 0);
  item.UpdateHistory(TimeValue{300, 0});
  const PerfMsgGroup& h = item.History.groups[kClassDatagramReceive];
  EXPECT_EQ(item.History.StartTime.seconds, 100u);
  EXPECT_EQ(item.History.FoldTime.seconds, 300u);
  EXPECT_EQ(h.Count, 3u);
  EXPECT_EQ(h.ApplSum, uint64_t{3} * 2500000000u);
  EXPECT_EQ(h.SizeSum, 30u);
}

// A count that would pass 32 bits restarts the history from its averages,
// one sample per class, at the previous fold.
TEST(PerfItem, AHistoryCountPastThirtyTwoBitsRescalesToOneSampleAtTheLastFold) {
  PerfBSItem item(TimeValue{100, 0}, "Total", "Total");
  PerfMsgGroup& h = item.History.groups[kClassDatagramReceive];
  h.Count = UINT32_MAX;
  h.ApplSum = uint64_t{UINT32_MAX} * 40;
  h.SizeSum = uint64_t{UINT32_MAX} * 50;
  item.History.FoldTime = TimeValue{200, 0};
  PerfSample one;
  one.msgLen = 10;
  one.msgSize = 20;
  item.UpdatePerf(view(PerfBytes(one)), 1, ZeroTime(), 0);
  item.UpdateHistory(TimeValue{300, 0});
  EXPECT_EQ(item.History.StartTime.seconds, 200u);
  EXPECT_EQ(h.Count, 2u);  // one averaged sample plus the new one
  EXPECT_EQ(h.ApplSum, 40u + 10u);
  EXPECT_EQ(h.SizeSum, 50u + 20u);
}

TEST(PerfItem, AServiceTimeSumPastThirtyTwoBitsRescalesTheTimes) {
  PerfBSItem item(TimeValue{100, 0}, "Total", "Total");
  item.History.RespCount = 4;
  item.History.RespTimeSum = TimeValue{4294967000u, 900};
  item.History.FoldTime = TimeValue{150, 0};
  item.Current.RespCount = 1;
  item.Current.RespTimeSum = TimeValue{296, 100};  // the carry takes it past
  item.UpdateHistory(TimeValue{160, 0});
  EXPECT_EQ(item.History.StartTime.seconds, 150u);
  EXPECT_EQ(item.History.RespCount, 2u);
  EXPECT_EQ(item.History.RespTimeSum.seconds, 1073741750u + 296u);
}

TEST(PerfList, RollOverMovesCurrentIntoHistoryAndMergeCopiesWhatIsMissing) {
  PerfBSList list;
  list.UpdatePerfData(PerfService(500, false), view(PerfBytes(PerfSample{})), ZeroTime(), 0);
  list.ResetDetailCurrent(TimeValue{600, 0});
  const PerfBSItem& total = *list.First();
  EXPECT_EQ(total.History.groups[kClassDatagramReceive].Count, 1u);
  EXPECT_EQ(total.Current.groups[kClassDatagramReceive].Count, 0u);
  EXPECT_EQ(total.Current.StartTime.seconds, 600u);
  EXPECT_EQ(total.History.StartTime.seconds, 500u);

  PerfBSList merged(list);
  ASSERT_EQ(merged.Count(), 1);
  EXPECT_EQ(merged.First()->History.groups[kClassDatagramReceive].Count, 1u);
  EXPECT_EQ(merged.First()->Current.StartTime.seconds, 600u);
  merged.MergeFrom(list);
  EXPECT_EQ(merged.Count(), 1);
  EXPECT_EQ(merged.First()->History.groups[kClassDatagramReceive].Count, 2u);
}

}  // namespace
}  // namespace hoz
