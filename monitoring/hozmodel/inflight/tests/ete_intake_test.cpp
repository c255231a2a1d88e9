// End-to-end records into the in-flight model: one in-flight record per
// event within the record, all received at the last event's time.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hozbase/record_types.h"
#include "hozmodel/model_intake.h"
#include "inflight/ete_records.h"
#include "inflight/ete_rows.h"
#include "inflight/extra_inflight.h"
#include "inflight/tests/inflight_records.h"
#include "rows/row_fields.h"

namespace hoz {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::EteEvent;
using testing::eteRecord;

const std::vector<EteEvent> kThree = {{kSendRequest, "1.1", kClientComponent, 1000},
                                      {kRcveRequest, "1.2", "SrvComp", 1001},
                                      {kSendReply, "1.3", "SrvComp", 1002}};

TEST(EteIntake, EachEventBecomesAnInflightRecordOfTheClient) {
  testing::ClientRef client;
  SetOwnCatcherList("http://10.1.2.3:1920");
  const Bytes record = eteRecord(kThree, 3);
  Bytes inflight(kInflightRecordBytes, 0xEE);
  ExtraInflight extra;
  Ete2Inflight(client.ref, record.data(), 1, inflight.data(), extra);
  CacheItem item;
  item.data = inflight.data();
  item.length = kInflightRecordBytes;
  const InflightRecord view(&item);
  EXPECT_EQ(RecordWord(inflight.data(), kInflightRecordBytes, 0), 4u);
  EXPECT_EQ(view.EventType(), kRcveRequest);
  EXPECT_EQ(view.Index(), 0u);
  EXPECT_EQ(view.TimeStamp().seconds, 1001u);
  EXPECT_EQ(view.MsgLen(), 100u);
  EXPECT_EQ(view.Service(), "PAYSVC");
  EXPECT_EQ(view.Component(), "SrvComp");
  EXPECT_EQ(view.Tag(), "1.2");
  EXPECT_EQ(view.Catcher(), "http://10.1.2.3:1920");
  EXPECT_EQ(view.Client(), "CLIENT1");
  EXPECT_EQ(view.Operation(), "OPER");
  EXPECT_EQ(view.QueueName(), "");
  EXPECT_EQ(std::string(extra.Node), std::string(64, 'n'));
  EXPECT_STREQ(extra.Element, "ELEM");
  EXPECT_EQ(extra.EnvironmentType, 6u);
  item.data = nullptr;
  SetOwnCatcherList("");
}

TEST(EteIntake, ThreeEventsMakeOneMessageReceivedAtTheLastEventsTime) {
  testing::ClientRef client;
  testing::HeldItem item(eteRecord(kThree, 3), kRecordEte);
  Ete2Workflow(client.ref, *item.get());
  const InflightDataItem* entry = FirstEntry(client.ref.eteList);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Updates, 3u);
  size_t events = 0;
  const std::function<void(const InflightBranch*)> walk = [&](const InflightBranch* branch) {
    for (; branch; branch = static_cast<const InflightBranch*>(branch->item.NextObject())) {
      for (auto* at = branch->FirstEvent(); at;
           at = static_cast<HOZINFLIGHT*>(at->item.NextObject())) {
        ++events;
        EXPECT_EQ(at->extra->Received.seconds, 1002u);
      }
      walk(branch->FirstSub());
    }
  };
  walk(entry->FirstBranch());
  EXPECT_EQ(events, 3u);
  EXPECT_EQ(client.ref.inflightList.entries.Count(), 0u) << "end-to-end lists only";
}

TEST(EteIntake, CountsOfNoneOrPastTheRecordReadNothingOutsideIt) {
  testing::ClientRef client;
  for (uint32_t counted : {0u, 0xFFFFFFFFu, 40u}) {
    Bytes bytes = eteRecord(kThree, counted);
    bytes.resize(kEteHeaderBytes + 2 * kEteEventBytes);  // two whole events, no spare slot
    testing::HeldItem item(bytes, kRecordEte);
    Ete2Workflow(client.ref, *item.get());
  }
  const InflightDataItem* entry = FirstEntry(client.ref.eteList);
  ASSERT_NE(entry, nullptr) << "the two whole events were read";
  EXPECT_EQ(entry->Updates, 2u * 2u) << "two records of two events each";
  testing::HeldItem cut(Bytes(kEteHeaderBytes - 1, 0), kRecordEte);
  Ete2Workflow(client.ref, *cut.get());
}

// The client's own step through PAYSVC on a closed branch.
InflightDetailItem clientStep() {
  InflightDetailItem detail;
  detail.node = "hostA";
  detail.element = "CLIENT1";
  detail.component = "ClComp";
  detail.service = "PAYSVC";
  detail.branchText = "1.2.CLOSETHEME";
  detail.responseTime = TimeValue{2, 500};
  detail.accumulatedServiceTime = TimeValue{1, 200};
  return detail;
}

// An event's origin, once nobody holds it, is made again as a plain one.
TEST(EteIntake, AKeptOriginIsMadeAgainPlain) {
  ExtraInflight* extra = MakeKeptExtra();
  ASSERT_NE(extra, nullptr);
  extra->EnvironmentType = 7;
  std::strcpy(extra->Node, "NODE");
  std::strcpy(extra->Element, "ELEMENT");
  extra->Received = TimeValue{5, 6};
  BeginAddUsers(&extra);
  IncrementUsers(&extra);
  EndAddUsers(&extra);
  ASSERT_NE(extra, nullptr) << "still held";
  ExtraInflight* held = extra;
  DecrementUsers(&extra);
  EXPECT_EQ(extra, nullptr);
  ExtraInflight* again = MakeKeptExtra();
  EXPECT_EQ(again, held);
  EXPECT_EQ(again->Users, 0);
  EXPECT_EQ(again->EnvironmentType, 0u);
  EXPECT_STREQ(again->Node, "");
  EXPECT_STREQ(again->Element, "");
  EXPECT_NE(again->Received.seconds, 5u);
  BeginAddUsers(&again);
  EndAddUsers(&again);
  EXPECT_EQ(again, nullptr);
}

TEST(EteRows, ASummaryRowShowsTheNetworkTimeAndTheBranchUnchanged) {
  testing::ClientRef client;
  InflightDetailItem detail = clientStep();
  detail.element = "";
  detail.businessFlow = "FLOW";
  detail.responseType = 2;
  std::vector<unsigned char> taken;
  RowRequest request;
  request.originNode = "ORIGIN:host:UQ";
  request.addRow = [&taken](const void* row) {
    const auto* bytes = static_cast<const unsigned char*>(row);
    taken.assign(bytes, bytes + kEteSummaryRowBytes);
    return 1;
  };
  for (uint32_t type : {1u, 5u, 12u}) {
    detail.rowType = type;
    EXPECT_EQ(GetEteSummaryData(detail, request, client.ref.service, 1), 0) << type;
  }
  EXPECT_TRUE(taken.empty());
  for (uint32_t type : {3u, 13u}) {
    detail.rowType = type;
    ASSERT_EQ(GetEteSummaryData(detail, request, client.ref.service, 0), 1);
    EXPECT_EQ(RowText(taken.data(), 0, 14), "ORIGIN:host:UQ");
    EXPECT_EQ(RowText(taken.data(), 64, 8), "CLIENT1 ");
    EXPECT_EQ(RowText(taken.data(), 276, 6), "alice ");
    EXPECT_EQ(RowWord(taken.data(), 440), 250u);
    EXPECT_EQ(RowWord(taken.data(), 444), 120u);
    EXPECT_EQ(RowWord(taken.data(), 448), 130u);
    EXPECT_EQ(RowText(taken.data(), 636, 15), "1.2.CLOSETHEME ");
    EXPECT_EQ(RowText(taken.data(), 768, 5), "FLOW ");
    EXPECT_EQ(RowWord(taken.data(), 632), 2u);
  }
}

TEST(EteRows, DetailRowsShowTheClientsOwnStepAndTheBranchAsShown) {
  testing::ClientRef client;
  InflightDetailItem detail = clientStep();
  detail.applicationTime = TimeValue{0, 300};
  detail.received = TimeValue{86400, 5};
  std::vector<unsigned char> taken;
  RowRequest request;
  request.level = 1;
  request.addRow = [&taken](const void* row) {
    const auto* bytes = static_cast<const unsigned char*>(row);
    taken.assign(bytes, bytes + kEteDetailRowBytes);
    return 1;
  };
  struct Case {
    uint32_t rowType;
    int first;
    uint32_t shown, transport, appl;
  } cases[] = {{3, 1, 3, 130, 250}, {13, 1, 6, 130, 250}, {13, 0, 3, 130, 250}, {5, 1, 5, 0, 30}};
  for (const Case& c : cases) {
    detail.rowType = c.rowType;
    ASSERT_EQ(GetEteDetailData(detail, request, client.ref.service, c.first), 1);
    EXPECT_EQ(RowWord(taken.data(), 1168), c.shown) << c.rowType << "/" << c.first;
    EXPECT_EQ(RowWord(taken.data(), 1116), c.transport) << c.rowType;
    EXPECT_EQ(RowWord(taken.data(), 1120), c.appl) << c.rowType;
    EXPECT_EQ(RowWord(taken.data(), 1124), 120u);
    EXPECT_EQ(RowText(taken.data(), 324, 3), "NA ") << "the client's own step";
    EXPECT_EQ(RowText(taken.data(), 588, 3), "NA ");
    EXPECT_EQ(RowText(taken.data(), 1876, 10), "1.2.10000 ");
    EXPECT_EQ(RowText(taken.data(), 1128, 16), std::string(16, ' ')) << "no bytes received";
    EXPECT_EQ(RowText(taken.data(), 1612, 3), "NA ");
  }
  EXPECT_EQ(RowText(taken.data(), 2140, 17), "1.2.10000 PAYSVC ");
  EXPECT_EQ(RowText(taken.data(), 852, 32), "1.2.10000 PAYSVC.CLIENT1 (alice)");
  detail.element = "SrvElem";
  detail.bytesReceived = 10;
  ASSERT_EQ(GetEteDetailData(detail, request, client.ref.service, 1), 1);
  EXPECT_EQ(RowText(taken.data(), 324, 7), "ClComp ");
  EXPECT_EQ(RowText(taken.data(), 588, 8), "SrvElem ");
  EXPECT_EQ(RowText(taken.data(), 1128, 16), "0700102000000005");
  EXPECT_EQ(RowText(taken.data(), 852, 24), "1.2.10000 ClComp.SrvElem");
}

}  // namespace
}  // namespace hoz
