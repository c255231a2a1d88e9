// The records of a journey reach the catcher in whatever order the
// client's ring, the other agents and the process's end make: every order
// is played to two processes of one client, one of which ends on the way,
// and each table shows the ended one exactly as the one still running.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"
#include "inflight/detail_rows.h"
#include "inflight/ete_rows.h"
#include "inflight/frozen_entry.h"
#include "inflight/inflight_rows.h"
#include "inflight/tests/inflight_records.h"
#include "testing/fake_agent.h"
#include "testing/service_bench.h"

namespace hoz {
namespace {

using Rows = std::vector<std::string>;

const std::vector<std::string> kJourneyRoutes = {"SrvComp", kClientComponent};

// The in-flight records of one round trip, as the catcher gets them.
enum class Hop { kSend, kGet, kPut, kReply };

testing::Event journeyHop(Hop hop, unsigned char theme) {
  const struct {
    int32_t type;
    const char* tag;
    const char* component;
    const char* queue;
    uint32_t millis;
  } hops[] = {{kSendRequest, "1.1", kClientComponent, "", 0},
              {kRcveRequest, "1.2", "SrvComp", "Q1", 0},
              {kSendReply, "1.3", "SrvComp", "Q1", 250},
              {kRcveReply, "1.4", kClientComponent, "", 0}};
  const auto index = static_cast<size_t>(hop);
  testing::Event e;
  e.theme = theme;
  e.type = hops[index].type;
  e.tag = hops[index].tag;
  e.component = hops[index].component;
  e.queue = hops[index].queue;
  e.seconds = 1000u + theme * 10u + static_cast<uint32_t>(index);
  e.millis = hops[index].millis;
  return e;
}

// The end-to-end events the client accumulates for the message.
std::vector<testing::EteEvent> journeyEteEvents(unsigned char theme) {
  const uint32_t s = 1000u + theme * 10u;
  return {{kSendRequest, "1.1", kClientComponent, s},
          {kRcveRequest, "1.2", "SrvComp", s + 1},
          {kSendReply, "1.3", "SrvComp", s + 2},
          {kRcveReply, "1.4", kClientComponent, s + 3}};
}

// A play: words, each a record of message 1 (send get put reply; ete the
// whole end-to-end record, ete1 and ete2 its first event and the rest),
// "end" (the first process ends), "view" (every table is read) or "next"
// (message 2's records, all in the natural order).
struct Play {
  const char* name;
  const char* steps;
};

const Play kPlays[] = {
    {"natural", "send get put reply ete next view end view"},
    {"the server's receipt before the client's send", "get send put reply ete next end view"},
    {"both server hops parked, then adopted", "get put send reply ete next view end view"},
    {"parked, adopted, then the next message", "get send next put reply ete end view"},
    {"the end between a parked hop and its send", "get end send put reply ete next view"},
    {"viewed while parked", "get view send view put reply ete end view next view"},
    {"server hops after the client's end", "send reply ete end view get put next view"},
    {"the end-to-end record after the end", "send get put reply view end ete view next view"},
    {"the end-to-end record split over the end", "send ete1 view end get view put ete2 reply view"},
    {"nothing but the end-to-end record", "ete1 end view ete2 next view"},
    {"everything after the end", "end get send put reply ete2 ete1 next view"},
};

class ArrivalOrder : public ::testing::TestWithParam<Play> {
 protected:
  void SetUp() override { InstallModelHooks(); }
  void TearDown() override {
    for (AnchorRef* ref : refs) {
      RemoveList(ref->inflightList);
      RemoveList(ref->eteList);
    }
  }
  // Two processes of the client, started alike.
  void attachTwins() {
    for (auto& anchor : anchors) {
      testing::ServiceSetup setup;
      setup.name = "CLIENT1";
      setup.kind = kElementClient;
      setup.retaininterval = 1800;
      setup.identity = &identity;  // rows show the process's start
      anchor = bench.Attach(setup);
      ASSERT_NE(anchor, nullptr);
      anchor->pRef->etemessages = 10;
      anchor->pRef->inflightmessages = 10;
      refs.push_back(anchor->pRef);
    }
  }

  // One in-flight record to both processes, the way the catcher's fan-out
  // hands it over: one item, counted by every list that keeps it.
  void inflight(Hop hop, unsigned char theme) {
    const testing::Event e = journeyHop(hop, theme);
    testing::HeldItem item(testing::EventBytes(e), kRecordInflight);
    std::unique_ptr<testing::HeldItem> workflow;
    if (hop == Hop::kSend)
      workflow = std::make_unique<testing::HeldItem>(testing::WorkflowBytes(kJourneyRoutes),
                                                     kRecordWorkflow);
    auto* extra = new ExtraInflight(refs[0]->service, TimeValue{e.seconds, e.millis});
    BeginAddUsers(&extra);
    for (AnchorRef* ref : refs) {
      ElementLock lock(*ref->Owner());
      AnchorRefFanOut(*ref, workflow ? workflow->get() : nullptr, item.get(), extra,
                      IdentityOf(InflightRecord(item.get())), kSampleInflight, 0);
    }
    EndAddUsers(&extra);
  }
  void ete(unsigned char theme, size_t first, size_t count) {
    const std::vector<testing::EteEvent> all = journeyEteEvents(theme);
    const std::vector<testing::EteEvent> part(all.begin() + first, all.begin() + first + count);
    testing::HeldItem item(testing::eteRecord(part, static_cast<uint32_t>(count), theme),
                           kRecordEte);
    for (AnchorRef* ref : refs) AnchorRefUpdateEteData(*ref, item.get());
  }
  void wholeMessage(unsigned char theme) {
    for (Hop hop : {Hop::kSend, Hop::kGet, Hop::kPut, Hop::kReply}) inflight(hop, theme);
    ete(theme, 0, 4);
  }

  struct Table {
    int kind;
    size_t bytes;
    InflightDataList AnchorRef::*list;
  };
  static constexpr Table kTables[] = {
      {kSampleInflightRows, kInflightRowBytes, &AnchorRef::inflightList},
      {kSampleEteSummary, kEteSummaryRowBytes, &AnchorRef::eteList},
      {kSampleEteDetail, kEteDetailRowBytes, &AnchorRef::eteList}};

  // The rows a table shows of one process, newest message first.
  static Rows rowsOf(AnchorRef& ref, const Table& table) {
    Rows rows;
    RowRequest request;
    request.SampleType = table.kind;
    request.elementName = "CLIENT1";
    request.addRow = [&rows, &table](const void* row) {
      rows.emplace_back(static_cast<const char*>(row), table.bytes);
      return 1;
    };
    ElementLock lock(*ref.Owner());
    GetInflightData(ref.*table.list, request, ref.service);
    return rows;
  }
  // Makes every message of both processes render afresh at the next read.
  void renderAgain() {
    for (AnchorRef* ref : refs)
      for (InflightDataList* list : {&ref->inflightList, &ref->eteList})
        for (InflightDataItem* at = FirstEntry(*list); at; at = NextEntry(at)) --at->shownUpdates;
  }
  // Each table of both processes alike. Rows of a message still waiting
  // for its reply count the time up to the reading: rows that differ are
  // read again until both readings fall in one millisecond.
  void view(const std::string& at) {
    for (const Table& table : kTables) {
      bool read = false;
      for (int tries = 0; tries < 200 && !read; ++tries) {
        const TimeValue start = CurrentTime();
        while (tries > 0 && CompareTime(CurrentTime(), start) == 0) {
        }
        const TimeValue from = CurrentTime();
        const Rows running = rowsOf(*refs[1], table);
        const Rows ended = rowsOf(*refs[0], table);
        const bool oneMillisecond = CompareTime(CurrentTime(), from) == 0;
        if (ended != running && !oneMillisecond) {
          renderAgain();
          continue;
        }
        read = true;
        ASSERT_EQ(ended.size(), running.size()) << at << ", kind " << table.kind;
        for (size_t i = 0; i < running.size(); ++i)
          EXPECT_EQ(ended[i], running[i]) << at << ", kind " << table.kind << ", row " << i;
      }
      ASSERT_TRUE(read) << "no reading within one millisecond at " << at;
    }
    ++views;
  }

  static size_t messagesShown(const InflightDataList& list) {
    size_t shown = 0;
    for (const InflightDataItem* at = FirstEntry(list); at; at = NextEntry(at))
      shown += at->details.Count() > 0 ? 1 : 0;
    return shown;
  }

  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
  ProcInfo identity;
  AvoAnchor* anchors[2] = {};
  std::vector<AnchorRef*> refs;
  int views = 0;
};

TEST_P(ArrivalOrder, TheEndedProcessShowsWhatTheRunningOneShows) {
  const Play& play = GetParam();
  attachTwins();
  ASSERT_FALSE(HasFatalFailure());
  size_t inflightMessages = 0;
  size_t eteMessages = 0;
  bool ended = false;
  std::istringstream words(play.steps);
  std::string done;
  for (std::string step; words >> step;) {
    done += (done.empty() ? "" : " ") + step;
    if (step == "send") inflight(Hop::kSend, 1);
    if (step == "get") inflight(Hop::kGet, 1);
    if (step == "put") inflight(Hop::kPut, 1);
    if (step == "reply") inflight(Hop::kReply, 1);
    if (step == "ete") ete(1, 0, 4);
    if (step == "ete1") ete(1, 0, 1);
    if (step == "ete2") ete(1, 1, 3);
    if (step == "next") wholeMessage(2);
    if (step == "send" || step == "next") ++inflightMessages;
    if (step == "ete" || step == "ete1" || step == "next") ++eteMessages;
    if (step == "view") view(done);
    if (step == "end") {
      bench.End(anchors[0]);
      ASSERT_EQ(refs[0]->Anchor(), nullptr);
      ASSERT_NE(refs[0]->Owner(), nullptr) << "kept for its retain interval";
      ended = true;
    }
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(ended);
  ASSERT_GT(views, 0);
  // Every message the play made shows in both processes, none hidden.
  for (AnchorRef* ref : refs) {
    EXPECT_EQ(messagesShown(ref->inflightList), inflightMessages) << play.name;
    EXPECT_EQ(messagesShown(ref->eteList), eteMessages) << play.name;
    EXPECT_EQ(ref->inflightList.early.Count(), 0) << play.name;
  }
  for (const InflightDataItem* at = FirstEntry(refs[0]->eteList); at; at = NextEntry(at))
    EXPECT_NE(at->frozen, nullptr) << "the ended process keeps its messages packed";
}

INSTANTIATE_TEST_SUITE_P(Plays, ArrivalOrder, ::testing::ValuesIn(kPlays),
                         [](const ::testing::TestParamInfo<Play>& info) {
                           std::string name;
                           for (const char* at = info.param.name; *at; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace
}  // namespace hoz
