// The messages of an ended client: kept compact, shown as before, and
// still taking the records that come late.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"
#include "inflight/detail_rows.h"
#include "inflight/ete_rows.h"
#include "inflight/frozen_entry.h"
#include "inflight/tests/inflight_records.h"
#include "testing/fake_agent.h"
#include "testing/fake_request.h"
#include "testing/service_bench.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using Rows = std::vector<std::string>;

// One whole round of a message: the client's request, the server's
// receipt and reply, the client's receipt.
std::vector<testing::EteEvent> roundTrip(uint32_t seconds) {
  return {{kSendRequest, "1.1", kClientComponent, seconds},
          {kRcveRequest, "1.2", "SrvComp", seconds + 1},
          {kSendReply, "1.3", "SrvComp", seconds + 2},
          {kRcveReply, "1.4", kClientComponent, seconds + 3}};
}

class EndedClient : public ::testing::Test {
 protected:
  void SetUp() override { InstallModelHooks(); }

  AvoAnchor* attach() {
    testing::ServiceSetup setup;
    setup.name = "CLIENT1";
    setup.kind = kElementClient;
    setup.retaininterval = 1800;
    AvoAnchor* anchor = bench.Attach(setup);
    if (!anchor) return nullptr;
    anchor->pRef->etemessages = 10;
    StatBEItem& element = *list.FindSubnode("CLIENT1");
    element.SetSubnode(detail.NewRequest());
    element.SetSubnode(summary.NewRequest());
    return anchor;
  }
  void send(AnchorRef& ref, unsigned char theme) {
    testing::HeldItem item(testing::eteRecord(roundTrip(1000u + theme), 4, theme), kRecordEte);
    AnchorRefUpdateEteData(ref, item.get());
  }
  // The rows of both tables for every reference of the client.
  Rows view() {
    for (testing::FakeSample* sample : {&detail, &summary}) {
      sample->table.added.clear();
      static_cast<StatRef*>(sample->requests.FirstObject())->GetData();
    }
    Rows rows = detail.table.added;
    rows.insert(rows.end(), summary.table.added.begin(), summary.table.added.end());
    return rows;
  }

  testing::TraceCapture trace;
  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
  testing::FakeSample detail{kSampleEteDetail, kInteractive, kEteDetailRowBytes};
  testing::FakeSample summary{kSampleEteSummary, kInteractive, kEteSummaryRowBytes};
};

TEST_F(EndedClient, RoundsThatEndedHoldTheirRowsAndLittleElse) {
  constexpr int kRounds = 5;
  constexpr unsigned char kMessages = 10;
  std::vector<AnchorRef*> ended;
  size_t liveBytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    AvoAnchor* anchor = attach();
    ASSERT_NE(anchor, nullptr);
    AnchorRef* ref = anchor->pRef;
    for (unsigned char theme = 1; theme <= kMessages; ++theme) send(*ref, theme);
    ASSERT_EQ(ref->eteList.entries.Count(), kMessages);
    const Rows before = view();
    ASSERT_FALSE(before.empty());
    liveBytes = HeldBytes(ref->eteList);
    bench.End(anchor);
    ASSERT_EQ(ref->Anchor(), nullptr);
    ASSERT_NE(ref->Owner(), nullptr) << "kept for its retain interval";
    EXPECT_EQ(view(), before) << "round " << round;
    ended.push_back(ref);
  }
  size_t endedBytes = 0;
  for (const AnchorRef* ref : ended) {
    for (GenericItem* at = ref->eteList.entries.Head(); at; at = at->Next()) {
      const auto* entry = static_cast<const InflightDataItem*>(at->Object());
      EXPECT_NE(entry->frozen, nullptr);
      EXPECT_EQ(entry->FirstBranch(), nullptr);
    }
    endedBytes += HeldBytes(ref->eteList);
  }
  // Live, each message holds its four cached records with their origins.
  EXPECT_GT(liveBytes, kMessages * 4u * kInflightRecordBytes);
  EXPECT_LT(endedBytes, kRounds * liveBytes / 2) << "live " << liveBytes;
}

TEST_F(EndedClient, ALateRecordJoinsItsFrozenMessageAndTheRowsShowIt) {
  AvoAnchor* anchor = attach();
  ASSERT_NE(anchor, nullptr);
  AnchorRef* ref = anchor->pRef;
  testing::HeldItem first(testing::eteRecord({roundTrip(1000)[0]}, 1, 3), kRecordEte);
  AnchorRefUpdateEteData(*ref, first.get());
  const size_t clientOnly = view().size();
  bench.End(anchor);
  const auto* entry = static_cast<const InflightDataItem*>(ref->eteList.entries.FirstObject());
  ASSERT_NE(entry->frozen, nullptr);
  const std::vector<testing::EteEvent> all = roundTrip(1000);
  testing::HeldItem rest(testing::eteRecord({all.begin() + 1, all.end()}, 3, 3), kRecordEte);
  AnchorRefUpdateEteData(*ref, rest.get());
  EXPECT_EQ(entry->Updates, 4u);
  EXPECT_NE(entry->frozen, nullptr) << "frozen again";
  const Rows rows = view();
  EXPECT_GT(rows.size(), clientOnly);
  EXPECT_EQ(view(), rows);
}

// The same events in two lists, one frozen between them, render the same.
TEST(FrozenEntry, ThawedEventsRenderAsTheyWereKept) {
  testing::ClientRef live;
  testing::ClientRef frozen;
  const std::vector<std::string> routes = {"SrvComp", kClientComponent};
  const std::vector<testing::Event> early = {
      {kSendRequest, "1.1", kClientComponent, 0, 1000, 5},
      {kRcveRequest, "1.2", "SrvComp", 0, 1001, 0, 1, "Q1"},
  };
  const testing::Event late{kSendReply, "1.2", "SrvComp", 1, 1002, 250};
  for (testing::ClientRef* client : {&live, &frozen})
    for (size_t i = 0; i < early.size(); ++i)
      client->Place(client->ref.eteList, early[i], i == 0 ? &routes : nullptr);
  auto* kept = static_cast<InflightDataItem*>(frozen.ref.eteList.entries.FirstObject());
  ASSERT_NE(kept, nullptr);
  FreezeEntry(*kept);
  ASSERT_NE(kept->frozen, nullptr);
  EXPECT_LT(HeldBytes(frozen.ref.eteList), HeldBytes(live.ref.eteList) / 2);
  for (testing::ClientRef* client : {&live, &frozen}) client->Place(client->ref.eteList, late);
  EXPECT_EQ(kept->frozen, nullptr) << "the late event thawed it";
  auto rowsOf = [](testing::ClientRef& client, TimeValue now) {
    Rows rows;
    RowRequest request;
    request.SampleType = kSampleEteDetail;
    request.addRow = [&rows](const void* row) {
      rows.emplace_back(static_cast<const char*>(row), kEteDetailRowBytes);
      return 1;
    };
    auto& entry = *static_cast<InflightDataItem*>(client.ref.eteList.entries.FirstObject());
    RenderEntry(entry, request, now);
    for (GenericItem* at = entry.details.Head(); at; at = at->Next())
      GetEteDetailData(*static_cast<const InflightDetailItem*>(at->Object()), request,
                       client.ref.service, 1);
    return rows;
  };
  const TimeValue now = CurrentTime();
  const Rows expected = rowsOf(live, now);
  ASSERT_GE(expected.size(), 2u);
  EXPECT_EQ(rowsOf(frozen, now), expected);
}

// An origin's text that fills its whole field (no NUL in it) thaws as it
// was kept, and so does the message.
TEST(FrozenEntry, ATextFillingItsFieldThawsWhole) {
  testing::ClientRef client;
  const std::vector<std::string> routes = {"SrvComp", kClientComponent};
  client.Place(client.ref.eteList, testing::Event{}, &routes);
  auto* entry = static_cast<InflightDataItem*>(client.ref.eteList.entries.FirstObject());
  ASSERT_NE(entry, nullptr);
  ExtraInflight* extra = entry->FirstBranch()->FirstEvent()->extra;
  std::memset(extra->Node, 'x', sizeof extra->Node);
  FreezeEntry(*entry);
  ASSERT_NE(entry->frozen, nullptr);
  ASSERT_TRUE(ThawEntry(*entry));
  EXPECT_EQ(entry->frozen, nullptr);
  ASSERT_NE(entry->FirstBranch(), nullptr);
  const ExtraInflight* thawed = entry->FirstBranch()->FirstEvent()->extra;
  EXPECT_EQ(std::string(thawed->Node, sizeof thawed->Node), std::string(sizeof extra->Node, 'x'));
}

}  // namespace
}  // namespace hoz
