// A client's watch list against an add-on whose answers the test sets:
// which calls each answer leads to, the timer that asks again, the entry
// the agent completes itself, the log record and what is reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hozbase/hoz_error.h"
#include "hozmodel/stat_ref.h"
#include "hozmodel/watch_addon.h"
#include "inflight/detail_rows.h"
#include "inflight/tests/inflight_records.h"
#include "reported_codes.h"
#include "testing/fake_agent.h"
#include "trace_capture.h"
#include "watch/ete_item.h"
#include "watch/tests/bound_addon.h"
#include "watch/watch_log.h"
#include "watch/watch_sync.h"

namespace hoz {
namespace {

// What the fake add-on answers and what it was asked.
struct AddOnScript {
  int32_t open = 0;
  int32_t active = 0;
  int32_t complete = -1;
  uint32_t startedBefore = 1000;  // ms before the call, as the entry's start
  std::vector<std::string> calls;
  struct Logged {
    bool withEntry = false;
    uint32_t status = 0, start = 0, end = 0, elapsed = 0;
    std::string themeId, client, service;
    uint32_t components = 0, sendLength = 0, receiveLength = 0;
    int32_t days = 0;
  };
  std::vector<Logged> logged;
};
AddOnScript* script = nullptr;

int32_t openRequest(int32_t entries, int32_t complete, int32_t active) {
  script->calls.push_back("OpenRequest " + std::to_string(entries) + " " +
                          std::to_string(complete) + " " + std::to_string(active));
  return script->open;
}
int32_t getActiveEntry(char* entry, int32_t processId) {
  script->calls.push_back("GetActiveEntry " + std::to_string(processId));
  if (script->active == 0 || script->active == -2)
    LumetraPutEntryWord(entry, LUMETRA_START_TIME, LumetraTickCount() - script->startedBefore);
  return script->active;
}
int32_t queryEntryComplete(char*) {
  script->calls.push_back("QueryEntryComplete");
  return script->complete;
}
int32_t closeRequest() {
  script->calls.push_back("CloseRequest");
  return 0;
}
int32_t logVelaETE(char* entry, const VelaLogRecord* record, int32_t days) {
  script->calls.push_back("logVelaETE");
  AddOnScript::Logged seen;
  seen.withEntry = entry != nullptr;
  if (entry) {
    seen.status = LumetraEntryWord(entry, LUMETRA_STATUS);
    seen.start = LumetraEntryWord(entry, LUMETRA_START_TIME);
    seen.end = LumetraEntryWord(entry, LUMETRA_END_TIME);
    seen.elapsed = LumetraEntryWord(entry, LUMETRA_ELAPSED_TIME);
  }
  seen.themeId = record->themeId;
  seen.client = record->client;
  seen.service = record->service;
  seen.components = record->numComponents;
  seen.sendLength = record->sendLength;
  seen.receiveLength = record->receiveLength;
  seen.days = days;
  script->logged.push_back(seen);
  return 0;
}

class Watch : public ::testing::Test {
 protected:
  void SetUp() override {
    script = &addOn;
    bound_ = std::make_unique<testing::BoundAddOn>(
        testing::AddOnCalls{openRequest, getActiveEntry, queryEntryComplete, closeRequest,
                            logVelaETE},
        60, 5);
    ClearRecordedLog();
  }
  void TearDown() override {
    RemoveList(list);
    bound_.reset();
    script = nullptr;
  }
  // A request and its reply, the reply last.
  int placeMessage(unsigned char theme) {
    testing::Event send;
    send.theme = theme;
    testing::Event reply;
    reply.theme = theme;
    reply.type = kRcveReply;
    reply.tag = "1.2";
    reply.seconds = 1001;
    client.Place(list, send, nullptr, 1);
    testing::HeldItem item(testing::EventBytes(reply), kRecordInflight);
    auto* extra = new ExtraInflight(client.ref.service, TimeValue{reply.seconds, 0});
    BeginAddUsers(&extra);
    const int placed = UpdateWorkflowData(list, nullptr, item.get(), extra,
                                          IdentityOf(InflightRecord(item.get())), 1, 1);
    EndAddUsers(&extra);
    return placed;
  }
  // The test's own view of the fake agent's one timer of this list.
  const testing::FakeTimer* timer() const {
    auto found = agent.timers.find(list.timer);
    return found == agent.timers.end() ? nullptr : &found->second;
  }

  testing::ManualClock clock{100000};
  testing::FakeAgent agent;
  testing::ClientRef client;
  InflightDataList list{kSampleEteWatch, &client.ref};
  AddOnScript addOn;
  std::unique_ptr<testing::BoundAddOn> bound_;
};

TEST_F(Watch, AnEntryFoundCompleteIsLoggedWithoutAQuery) {
  addOn.active = -2;
  testing::TraceCapture trace;
  EXPECT_EQ(placeMessage(1), 1);
  EXPECT_EQ(list.entries.Count(), 0u) << "logged and gone";
  EXPECT_EQ(addOn.calls,
            (std::vector<std::string>{"OpenRequest 200 60 300", "GetActiveEntry 0", "logVelaETE"}));
  ASSERT_EQ(addOn.logged.size(), 1u);
  EXPECT_TRUE(addOn.logged[0].withEntry);
  EXPECT_EQ(addOn.logged[0].status, 0u) << "the add-on's own completion";
  EXPECT_EQ(addOn.logged[0].themeId, "01" + std::string(46, '0'));
  EXPECT_EQ(addOn.logged[0].days, 5);
  EXPECT_TRUE(trace.saw("logVelaETE with Lumetra data"));
  EXPECT_EQ(list.pending, 0);
  EXPECT_EQ(list.timer, nullptr);
  EXPECT_TRUE(testing::ReportedCodes().empty());
}

struct ForcedCase {
  int32_t active;
  bool withEntry;
  const char* note;
};

TEST_F(Watch, AnEntryNeverCompletedIsForcedAfterTheCompleteInterval) {
  const ForcedCase cases[] = {{0, true, "logVelaETE with Lumetra data"},
                              {-1, false, "logVelaETE with out Lumetra data"}};
  uint32_t now = 100000;
  for (const ForcedCase& c : cases) {
    addOn = AddOnScript{};
    addOn.active = c.active;
    testing::TraceCapture trace;
    clock.Set(now);
    placeMessage(2);
    ASSERT_EQ(list.entries.Count(), 1u) << c.active;
    EXPECT_EQ(list.pending, 1);
    ASSERT_NE(timer(), nullptr);
    EXPECT_EQ(timer()->name, "Lumetra");
    EXPECT_EQ(timer()->seconds, 5u);
    EXPECT_EQ(timer()->argument, &client.ref);
    EXPECT_TRUE(trace.saw("Attempting to start Lumetra timer"));
    // Within the interval, or with the clock set back behind the start, the
    // timer's checks ask again and log nothing.
    for (const uint32_t at : {now + 30, now - 3600}) {
      clock.Set(at);
      CheckLumetraComplete(list);
      EXPECT_TRUE(addOn.logged.empty()) << at;
      EXPECT_EQ(list.entries.Count(), 1u);
    }
    clock.Set(now + 61);
    CheckLumetraComplete(list);
    EXPECT_EQ(list.entries.Count(), 0u);
    ASSERT_EQ(addOn.logged.size(), 1u) << c.active;
    const AddOnScript::Logged& seen = addOn.logged[0];
    EXPECT_EQ(seen.withEntry, c.withEntry);
    if (c.withEntry) {
      EXPECT_EQ(seen.status, 8u);
      EXPECT_EQ(seen.elapsed, seen.end - seen.start);
      EXPECT_GE(seen.elapsed, 1000u);
    }
    EXPECT_TRUE(trace.saw(c.note)) << c.note;
    EXPECT_TRUE(trace.saw("Cancel Lumetra timer"));
    EXPECT_EQ(list.pending, 0);
    EXPECT_EQ(list.timer, nullptr);
    now += 1000;
  }
  EXPECT_TRUE(testing::ReportedCodes().empty());
}

TEST_F(Watch, OpenAnswersAndFailureCodes) {
  struct Case {
    int32_t open, active, complete;
    std::vector<std::string> calls;
    std::vector<int> reported;
    int openAfter;
  } cases[] = {
      // -1 counts as open; "not yet" keeps it open and the found entry is
      // not asked for again.
      {-1,
       0,
       -1,
       {"OpenRequest 200 60 300", "GetActiveEntry 0", "QueryEntryComplete", "QueryEntryComplete"},
       {},
       1},
      // 2: closed without a report, and opened again at the next check.
      {2, 0, -1, {"OpenRequest 200 60 300", "OpenRequest 200 60 300"}, {}, 0},
      {9, 0, -1, {"OpenRequest 200 60 300", "OpenRequest 200 60 300"}, {10074, 10074}, 0},
      // A failing active query closes the add-on and is reported each time.
      {0,
       7,
       -1,
       {"OpenRequest 200 60 300", "GetActiveEntry 0", "CloseRequest", "OpenRequest 200 60 300",
        "GetActiveEntry 0", "CloseRequest"},
       {10075, 10075},
       0},
      // A failing completion query closes it without a report.
      {0,
       0,
       6,
       {"OpenRequest 200 60 300", "GetActiveEntry 0", "QueryEntryComplete", "CloseRequest",
        "OpenRequest 200 60 300", "QueryEntryComplete", "CloseRequest"},
       {},
       0},
  };
  unsigned char theme = 10;
  for (const Case& c : cases) {
    RemoveList(list);
    addOn = AddOnScript{};
    addOn.open = c.open;
    addOn.active = c.active;
    addOn.complete = c.complete;
    bound_->open = 0;
    ClearRecordedLog();
    placeMessage(theme++);
    CheckLumetraComplete(list);
    EXPECT_EQ(addOn.calls, c.calls) << c.open << "/" << c.active << "/" << c.complete;
    EXPECT_EQ(testing::ReportedCodes(), c.reported) << c.open << "/" << c.active;
    EXPECT_EQ(bound_->open, c.openAfter) << c.open << "/" << c.active;
    EXPECT_EQ(list.entries.Count(), 1u) << "still pending";
    EXPECT_TRUE(addOn.logged.empty());
  }
}

TEST_F(Watch, TheLogRecordTakesTheFirstAndLastRowsAndTheHopsBetween) {
  addOn.active = -2;
  // Two detail rows (the client's request and its reply): no component.
  placeMessage(3);
  ASSERT_EQ(addOn.logged.size(), 1u);
  EXPECT_EQ(addOn.logged[0].client, "CLIENT1");
  EXPECT_EQ(addOn.logged[0].service, "SVC");
  EXPECT_EQ(addOn.logged[0].components, 0u);
  // Through a server: its rows between the client's become components.
  std::vector<testing::Event> hops(4);
  const int32_t types[] = {kSendRequest, kRcveRequest, kSendReply, kRcveReply};
  const char* tags[] = {"1.1", "1.2", "1.3", "1.4"};
  for (size_t i = 0; i < hops.size(); ++i) {
    hops[i].theme = 4;
    hops[i].type = types[i];
    hops[i].tag = tags[i];
    hops[i].seconds = 1000 + static_cast<uint32_t>(i);
    if (i == 1 || i == 2) hops[i].component = "SrvComp";
  }
  for (size_t i = 0; i + 1 < hops.size(); ++i) client.Place(list, hops[i], nullptr, 1);
  InflightDataItem* entry = FirstEntry(list);
  ASSERT_NE(entry, nullptr);
  RowRequest request;
  request.SampleType = kSampleEteWatch;
  testing::HeldItem last(testing::EventBytes(hops.back()), kRecordInflight);
  auto* extra = new ExtraInflight(client.ref.service, TimeValue{1003, 0});
  BeginAddUsers(&extra);
  UpdateWorkflowData(list, nullptr, last.get(), extra, IdentityOf(InflightRecord(last.get())), 1,
                     0);
  EndAddUsers(&extra);
  RenderEntry(*entry, request, CurrentTime());
  const uint32_t rows = static_cast<uint32_t>(entry->details.Count());
  ASSERT_GT(rows, 2u);
  int done = 0;
  entry->Complete = 1;
  SyncWithLumetra(list, *entry, 0, done);
  EXPECT_EQ(done, 1);
  delete entry;
  ASSERT_EQ(addOn.logged.size(), 2u);
  EXPECT_EQ(addOn.logged[1].components, rows - 2);
}

TEST_F(Watch, WithoutTheAddOnNothingIsAskedAndForcedEntriesAreNotLogged) {
  SetWatchAddOn(nullptr);
  EXPECT_EQ(WatchAddOnPresent(), 0);
  placeMessage(4);
  EXPECT_EQ(list.entries.Count(), 1u);
  clock.Set(100000 + 400);
  CheckLumetraComplete(list);
  EXPECT_EQ(list.entries.Count(), 0u);
  EXPECT_TRUE(addOn.calls.empty());
  // A half-bound add-on counts as absent.
  WatchAddOn partial = bound_->addOn;
  partial.logVelaETE = nullptr;
  SetWatchAddOn(&partial);
  EXPECT_EQ(WatchAddOnPresent(), 0);
}

TEST_F(Watch, TheTimerSkipsAReferenceWithoutARunningTimer) {
  AnchorRef stranger;
  EXPECT_EQ(LumetraHandler(&stranger), 0);
  EXPECT_EQ(LumetraHandler(nullptr), 0);
  // A watch record of a reference without an element is not placed.
  testing::HeldItem record(std::vector<unsigned char>(24, 1), kRecordWatch);
  EXPECT_EQ(AnchorRefUpdateLumetraData(client.ref, record.get()), 0);
}

}  // namespace
}  // namespace hoz
