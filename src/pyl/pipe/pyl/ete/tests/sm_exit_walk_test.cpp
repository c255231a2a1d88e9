// The walk over the system-management exits as the failure trace sees it:
// every exit that takes part in a report gets a record before its call and
// one with its answer after it, in chain order, with the trace service's
// lines on or off.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/connection.h"
#include "core/failure_trace.h"
#include "core/thread_context.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_reporting.h"
#include "ete/sm_exit_walk.h"
#include "ete/tests/ete_test_support.h"
#include "exits/exits.h"
#include "test_exits/sm_journal.h"

namespace pyl::test {
namespace {

constexpr int32_t kLevel6 = 21, kLevel4 = 22, kLevel3 = 23;

// A record of a call to an exit: its kind and, after the call, the answer.
struct ExitCallRecord {
  uint32_t kind;
  uint32_t answer;
  bool operator==(const ExitCallRecord&) const = default;
};

void noteMethod(void* context, HPYL, int32_t method, uint32_t, uint32_t, const void*, const void*) {
  static_cast<std::vector<int32_t>*>(context)->push_back(method);
}

class SmExitWalkTest : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    handle_ = namedConnection(PYL_ELEMENT_CLIENT, "CLIENTA", "NODE1");
    PylExitNames names{"pyltestsmj6", "pyltestsmj4", "pyltestsmj3"};
    ASSERT_EQ(pylExitInitialize(handle_, nullptr, names, PYL_ELEMENT_CLIENT), 1);
    for (PylExitNode* node = resolveConnection(handle_)->exits.chains[PYLXTYPE_SYSMGMT].head; node;
         node = node->next) {
      auto* journal = reinterpret_cast<test_exits::SmJournal*>(node->ctl.HandleContext);
      ASSERT_NE(journal, nullptr);
      *journal = test_exits::SmJournal{};
      journal->record = noteMethod;
      journal->context = &called_;
      nodes_.push_back(node);
      journals_.push_back(journal);
    }
    ASSERT_EQ(nodes_.size(), 3u);
    gate_ = ete::smExitTraceGate.load();
  }
  void TearDown() override {
    ete::smExitTraceGate.store(gate_);
    for (test_exits::SmJournal* journal : journals_) journal->record = nullptr;
    pylExitTerminate(handle_, 0);
    endConnection(handle_);
    ffdcReset();
  }
  // The failure-trace records of the alert report's exit calls.
  std::vector<ExitCallRecord> reportAlert() {
    ffdcReset();
    PYLFFDCINIT init{PYLFFDCINIT_SIGNATURE, 1, 256, 0, "dumps"};
    PYLFFDCSTATUS status{};
    EXPECT_EQ(pylFfdcInitialize(&init, &status, 0), 1);
    called_.clear();
    pylContextAccess()->callInProgress = handle_;
    const char alert[] = "alert";
    pylEteReportAlert(pylContextAccess(), alert);
    pylContextAccess()->callInProgress = 0;
    std::vector<PYLFFDCRECORD> records(256);
    records.resize(ffdcCopyRecords(records.data(), 256));
    std::vector<ExitCallRecord> calls;
    for (const PYLFFDCRECORD& r : records) {
      if (r.FunctionId != fid::EteReportAlert) continue;
      if (r.Kind != PYLFFDC_BEFORE_EXIT_CALL && r.Kind != PYLFFDC_AFTER_EXIT_CALL) continue;
      uint32_t answer = 0;
      std::memcpy(&answer, r.Data, sizeof answer);
      EXPECT_EQ(r.Count, r.Kind == PYLFFDC_AFTER_EXIT_CALL ? 1 : 0);
      calls.push_back({r.Kind, answer});
    }
    return calls;
  }

  HPYL handle_ = 0;
  uint32_t gate_ = 0;
  std::vector<int32_t> called_;
  std::vector<PylExitNode*> nodes_;
  std::vector<test_exits::SmJournal*> journals_;  // in chain order: levels 6, 4, 3
};

constexpr ExitCallRecord kBefore{PYLFFDC_BEFORE_EXIT_CALL, 0};
constexpr ExitCallRecord kAnswered{PYLFFDC_AFTER_EXIT_CALL, 1};
constexpr ExitCallRecord kRefused{PYLFFDC_AFTER_EXIT_CALL, 0};

// How the chain is set up: exits left out of the walk or answering 0.
struct WalkCase {
  const char* name;
  std::vector<int> uninitialised;  // exits not initialised
  std::vector<int> withoutSlot;    // exits whose table ends before the slot
  int answersZero;                 // an exit answering 0, or -1
  std::vector<int32_t> called;
  std::vector<ExitCallRecord> records;
};

TEST_F(SmExitWalkTest, EveryCalledExitIsBracketedInTheFailureTrace) {
  const std::vector<WalkCase> cases = {
      {"all take part",
       {},
       {},
       -1,
       {kLevel6, kLevel4, kLevel3},
       {kBefore, kAnswered, kBefore, kAnswered, kBefore, kAnswered}},
      {"first not initialised",
       {0},
       {},
       -1,
       {kLevel4, kLevel3},
       {kBefore, kAnswered, kBefore, kAnswered}},
      {"middle without the slot",
       {},
       {1},
       -1,
       {kLevel6, kLevel3},
       {kBefore, kAnswered, kBefore, kAnswered}},
      {"last two left out", {2}, {1}, -1, {kLevel6}, {kBefore, kAnswered}},
      {"middle answers 0", {}, {}, 1, {kLevel6, kLevel4}, {kBefore, kAnswered, kBefore, kRefused}},
      {"none take part", {0, 2}, {1}, -1, {}, {}},
  };
  for (const uint32_t gate : {0u, 1u}) {
    for (const WalkCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", trace gate " << gate);
      std::vector<uint32_t> states, counts;
      for (PylExitNode* node : nodes_) {
        states.push_back(node->state);
        counts.push_back(node->descriptor.FunctionCount);
      }
      for (int i : c.uninitialised) nodes_[i]->state &= ~PYLXNODE_INITIALISED;
      for (int i : c.withoutSlot) nodes_[i]->descriptor.FunctionCount = PYLSMSLOT_ALERT;
      if (c.answersZero >= 0) journals_[c.answersZero]->answer = 0;
      ete::smExitTraceGate.store(gate);
      const std::vector<ExitCallRecord> records = reportAlert();
      ete::smExitTraceGate.store(gate_);
      EXPECT_EQ(called_, c.called);
      EXPECT_EQ(records, c.records);
      for (size_t i = 0; i < nodes_.size(); ++i) {
        nodes_[i]->state = states[i];
        nodes_[i]->descriptor.FunctionCount = counts[i];
        journals_[i]->answer = 1;
      }
    }
  }
}

}  // namespace
}  // namespace pyl::test
