// Timers through the framework stand-in, fired by hand.
#include "timers/agent_timers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "agentfw/test_driver.h"
#include "child_process.h"
#include "hozbase/hoz_error.h"
#include "hozbase/kernel_names.h"
#include "hozbase/lock.h"
#include "hozbase/shm.h"
#include "oslayer/named_object.h"
#include "recording_model.h"
#include "settings/global_info.h"

namespace {

std::atomic<int> perfRuns{0};
std::atomic<void*> perfData{nullptr};
int countPerf(void* data) {
  perfData = data;
  ++perfRuns;
  return 0;
}

bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

int logicLines() {
  int n = 0;
  for (const hoz::LoggedLine& line : hoz::RecordedLog())
    if (line.message == "Reason(0) RetCode(10081) Detail(HOZRC_FAILED_LOGIC)") ++n;
  return n;
}

class AgentTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    agentfw::setManualTimers(true);
    hoz::ClearRecordedLog();
  }
  void TearDown() override { agentfw::setManualTimers(false); }
};

TEST_F(AgentTimers, ExpiryRunsTheNamedWorkOnAThread) {
  juq::SetModelTimerRoutines({countPerf, nullptr, nullptr});
  TAVRA_TIMER* slot = nullptr;
  int element = 0;
  juq::CreateTimer("Performance", &slot, 60, &element);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->interval, 60u);
  ASSERT_TRUE(agentfw::fireTimer(slot));
  EXPECT_TRUE(waitFor([] { return perfRuns.load() == 1; }));
  EXPECT_EQ(perfData.load(), &element);
  // A second create replaces the first; a delete empties the slot.
  juq::CreateTimer("Performance", &slot, 30, &element);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->interval, 30u);
  juq::DeleteTimer(&slot);
  EXPECT_EQ(slot, nullptr);
  juq::DeleteTimer(&slot);
  juq::SetModelTimerRoutines({});
}

TEST_F(AgentTimers, UnknownNameIsALogicFailure) {
  TAVRA_TIMER* slot = nullptr;
  juq::CreateTimer("performance", &slot, 5, nullptr);
  ASSERT_TRUE(agentfw::fireTimer(slot));
  EXPECT_EQ(logicLines(), 1);
  juq::TimerErrorHandler(slot);
  EXPECT_EQ(logicLines(), 2);
  juq::DeleteTimer(&slot);
}

TEST_F(AgentTimers, ActivityCheckAsksTheModel) {
  juq_test::RecordingModel model;
  juq::Global().beList = &model;
  TAVRA_TIMER* slot = nullptr;
  juq::CreateTimer("Activity", &slot, 60, nullptr);
  ASSERT_TRUE(agentfw::fireTimer(slot));
  EXPECT_TRUE(waitFor([&] { return model.snapshot().size() == 2; }));
  EXPECT_EQ(model.snapshot(), (std::vector<std::string>{"age", "test services"}));
  // The check goes on past the model: it must be over before the model goes.
  juq::DeleteTimerAfterWork(&slot);
  juq::Global().beList = nullptr;
}

// Processes killed under a running agent, round after round: each
// activity check removes what the ended ones left in /dev/shm, so the
// count of their objects never grows with the rounds.
TEST_F(AgentTimers, ActivityCheckRemovesTheObjectsOfKilledProcesses) {
  auto leftOver = [&](const std::vector<pid_t>& ended) {
    size_t count = 0;
    for (const pid_t pid : ended)
      count += osl::namedObjectsStartingWith(hoz::ProcessNamePrefix(pid)).size();
    return count;
  };
  TAVRA_TIMER* slot = nullptr;
  juq::CreateTimer("Activity", &slot, 60, nullptr);
  std::vector<pid_t> ended;
  for (int round = 0; round < 12; ++round) {
    hoz::testing::ChildProcess child([](int report) {
      auto* lock = new hoz::Lock(1);
      auto* shm = new hoz::Shm(3, 64);
      hoz::testing::ChildProcess::say(report, lock->valid && shm->valid ? 'C' : 'x');
      hoz::testing::ChildProcess::linger();
    });
    ASSERT_EQ(child.next(), 'C');
    ASSERT_EQ(osl::namedObjectsStartingWith(hoz::ProcessNamePrefix(child.pid())).size(), 2u);
    child.end(true);
    ended.push_back(child.pid());
    ASSERT_TRUE(agentfw::fireTimer(slot));
    EXPECT_TRUE(waitFor([&] { return leftOver(ended) == 0; }))
        << leftOver(ended) << " objects of " << ended.size() << " killed processes left";
  }
  // No check of this test runs on into the next one's.
  juq::DeleteTimerAfterWork(&slot);
}

}  // namespace
