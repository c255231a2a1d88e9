#include "inflight/detail_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inflight/inflight_rows.h"
#include "inflight/tests/inflight_records.h"

namespace hoz {
namespace {

using testing::ClientRef;
using testing::Event;
using testing::ManualClock;
using testing::RowCapture;

const std::vector<std::string> kDetailRoutes = {"SrvComp", kClientComponent};

Event at(int32_t type, const char* tag, const char* component, uint32_t seconds) {
  Event e;
  e.type = type;
  e.tag = tag;
  e.component = component;
  e.seconds = seconds;
  return e;
}

struct Rendered {
  std::vector<const InflightDetailItem*> rows;
  int complete = 0;
};

Rendered render(ClientRef& client, int sampleType = kSampleInflight, TimeValue now = {2000, 0}) {
  InflightDataItem* entry = FirstEntry(client.ref.inflightList);
  RowCapture capture(kInflightRowBytes);
  RenderEntry(*entry, capture.Request(sampleType), now);
  Rendered out;
  for (GenericItem* i = entry->details.Head(); i; i = i->Next())
    out.rows.push_back(static_cast<const InflightDetailItem*>(i->Object()));
  out.complete = entry->Complete;
  return out;
}

TEST(InflightDetailRows, ASendAloneGivesItsRowThenOneRowPerUnconfirmedRoute) {
  ClientRef client;
  client.Place(Event{}, &kDetailRoutes);
  const Rendered r = render(client);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0]->rowType, 11u);
  EXPECT_EQ(r.rows[0]->operationKind, 0u);
  EXPECT_EQ(r.rows[0]->branchText, "1");
  EXPECT_EQ(r.rows[1]->rowType, 112u);
  EXPECT_EQ(r.rows[1]->operationKind, 29u);
  EXPECT_EQ(r.rows[1]->component, "SrvComp");
  EXPECT_EQ(r.rows[2]->rowType, 113u);
  EXPECT_EQ(r.rows[2]->operationKind, 28u);
  EXPECT_EQ(r.rows[2]->running, 1);
  EXPECT_EQ(r.complete, 0);
}

TEST(InflightDetailRows, AReceiptWithItsReplyIsOneStepAndTheClientsReceiptEndsThePath) {
  ClientRef client;
  client.Place(Event{}, &kDetailRoutes);
  client.Place(at(kRcveRequest, "1.2", "SrvComp", 1002));
  client.Place(at(kSendReply, "1.3", "SrvComp", 1004));
  client.Place(at(kRcveReply, "1.4", kClientComponent, 1007));
  const Rendered r = render(client);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[1]->rowType, 12u);
  EXPECT_EQ(r.rows[1]->operationKind, 5u);
  EXPECT_STREQ(OperationText(r.rows[1]->operationKind), "_[Get_Request,_Put_Response]");
  EXPECT_EQ(r.rows[1]->applicationTime.seconds, 2u);
  EXPECT_EQ(r.rows[1]->received.seconds, 1002u);
  EXPECT_EQ(r.rows[1]->sent.seconds, 1004u);
  EXPECT_EQ(r.rows[2]->rowType, 13u);
  EXPECT_EQ(r.rows[2]->operationKind, 2u);
  EXPECT_EQ(r.rows[2]->responseTime.seconds, 7u);  // received - sent
  EXPECT_EQ(r.rows[2]->running, 0);
  EXPECT_EQ(r.complete, 1);
}

// Spans of wall-clock times never run backwards: a clock set back under a
// request still running, or a server whose clock is behind the client's,
// gives zero, not some 136 years.
TEST(InflightDetailRows, AClockBehindTheStartGivesZeroSpans) {
  ClientRef client;
  client.Place(Event{}, &kDetailRoutes);
  client.Place(at(kRcveRequest, "1.2", "SrvComp", 1004));
  client.Place(at(kSendReply, "1.3", "SrvComp", 1002));
  const Rendered r = render(client, kSampleInflight, TimeValue{900, 0});
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[1]->applicationTime.seconds, 0u);
  EXPECT_EQ(r.rows[1]->applicationTime.millis, 0u);
  for (const InflightDetailItem* row : r.rows) {
    EXPECT_LT(row->responseTime.seconds, 1000u) << row->rowType;
    EXPECT_LT(row->transportTime.seconds, 1000u) << row->rowType;
  }
  EXPECT_EQ(r.rows[2]->running, 1);
  EXPECT_EQ(r.rows[2]->responseTime.seconds, 0u);
}

TEST(InflightDetailRows, AReceiptAloneIsPendingForInflightAndNoPutForEndToEnd) {
  struct Case {
    int sampleType;
    uint32_t kind;
  } cases[] = {{kSampleInflight, 6}, {7, 4}};
  for (const Case& c : cases) {
    ClientRef client;
    client.Place(Event{}, &kDetailRoutes);
    client.Place(at(kRcveRequest, "1.2", "SrvComp", 1002));
    const Rendered r = render(client, c.sampleType);
    ASSERT_GE(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1]->operationKind, c.kind) << c.sampleType;
    EXPECT_EQ(r.complete, 0);
  }
}

TEST(InflightDetailRows, ASubBranchIsASecondPathAndTheForkedEventsShowOnce) {
  ClientRef client;
  client.Place(Event{}, &kDetailRoutes);
  client.Place(at(kRcveRequest, "1.2", "SrvComp", 1002));
  client.Place(at(kSendRequest, "1.2.1.1", "SrvComp", 1003));  // on the message's behalf
  client.Place(at(kRcveRequest, "1.2.1.2", "SubComp", 1004));
  client.Place(at(kSendReply, "1.3", "SrvComp", 1005));
  const Rendered r = render(client);
  ASSERT_EQ(r.rows.size(), 6u);
  // The client's send once; the first path runs down the sub-branch.
  EXPECT_EQ(r.rows[0]->rowType, 11u);
  EXPECT_EQ(r.rows[1]->branchText, "1.2.1");
  EXPECT_EQ(r.rows[1]->sent.seconds, 1003u);
  EXPECT_EQ(r.rows[2]->component, "SubComp");
  EXPECT_EQ(r.rows[2]->operationKind, 6u);
  EXPECT_EQ(r.rows[3]->rowType, 113u);
  // The second path: the server went on after the fork, and replied.
  EXPECT_EQ(r.rows[4]->rowType, 2u);
  EXPECT_EQ(r.rows[4]->branchText, "1");
  EXPECT_EQ(r.rows[4]->sent.seconds, 1005u);
  EXPECT_EQ(r.rows[5]->rowType, 103u);
}

TEST(InflightDetailRows, AnIncompleteEntryExpiresAndLeavesAnIntervalizedList) {
  ManualClock clock(1000);
  ClientRef client;
  InflightDataList own(kSampleInflight, &client.ref);
  client.Place(own, Event{}, &kDetailRoutes, 1);
  RowCapture rows(kInflightRowBytes);
  RowRequest interval = rows.Request(kSampleInflight, 1);
  interval.interval = 60;
  GetInflightData(own, interval, client.ref.service);
  EXPECT_EQ(own.entries.Count(), 1);  // incomplete and young: kept
  const size_t shown = rows.rows.size();
  EXPECT_EQ(shown, 3u);
  // A clock set back leaves the start and the last update ahead of now: no
  // age yet, not an expiry.
  clock.Set(1000 - 900);
  GetInflightData(own, interval, client.ref.service);
  EXPECT_EQ(own.entries.Count(), 1);
  clock.Set(1000 + 700);  // past the retain interval and quiet for longer than 60 s
  GetInflightData(own, interval, client.ref.service);
  EXPECT_EQ(rows.rows.size(), 3 * shown);  // reported at each sample
  EXPECT_EQ(own.entries.Count(), 0);
  RemoveList(own);
}

TEST(InflightDetailRows, ACompleteEntryIsShownOnceToIntervalizedAndAlwaysToInteractive) {
  ClientRef client;
  InflightDataList own(kSampleInflight, &client.ref);
  for (InflightDataList* list : {&own, &client.ref.inflightList}) {
    const int request = list == &own ? 1 : 0;
    client.Place(*list, Event{}, &kDetailRoutes, request);
    client.Place(*list, at(kRcveRequest, "1.2", "SrvComp", 1002), nullptr, request);
    client.Place(*list, at(kSendReply, "1.3", "SrvComp", 1004), nullptr, request);
    client.Place(*list, at(kRcveReply, "1.4", kClientComponent, 1007), nullptr, request);
  }
  RowCapture rows(kInflightRowBytes);
  GetInflightData(own, rows.Request(kSampleInflight, 1), client.ref.service);
  EXPECT_EQ(own.entries.Count(), 0);
  EXPECT_EQ(rows.rows.size(), 3u);
  for (int i = 0; i < 2; ++i)
    GetInflightData(client.ref.inflightList, rows.Request(kSampleInflight, 0), client.ref.service);
  EXPECT_EQ(client.ref.inflightList.entries.Count(), 1);
  EXPECT_EQ(rows.rows.size(), 9u);
  RemoveList(own);
}

}  // namespace
}  // namespace hoz
