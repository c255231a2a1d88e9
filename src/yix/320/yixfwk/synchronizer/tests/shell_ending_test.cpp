// What the plug-in learns from yixShell::ending() once its dispatcher
// stops: an orderly stop lets it leave unfinished work for the restart, a
// stop on a failure (a lost transport) does not, since the plug-in then
// stores what it finished as it would while running.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>

#include "synchronizer/tests/synchronizer_fixture.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

namespace yix_test {
namespace {

struct StopCase {
  const char* name;
  bool orderly;        // the dispatcher's end(orderly)
  bool endingAnswers;  // what ending() then tells the plug-in
};

std::ostream& operator<<(std::ostream& out, const StopCase& stop) { return out << stop.name; }

class ShellEnding : public PlugInSynchronizerTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  // -3 once the synchronizer stops on a failure: a shell call's basic check
  // refuses it then, while an orderly stop still lets it through.
  static int stoppingProbe(yixShell& shell) {
    unsigned char none[24] = {};
    unsigned int count = 0;
    unsigned long values[1] = {};
    return shell.getStatus(none, &count, values);
  }
};

TEST_P(ShellEnding, TellsThePlugInWhetherItsWorkWaitsForTheRestart) {
  std::atomic<bool> running{false};
  std::atomic<bool> seen{false};
  std::atomic<bool> answer{false};
  std::atomic<bool> beforeStop{true};
  ScriptedPlugIn::Script script;
  script.endAfterStart = true;
  script.atStart = [&](yixShell& shell) {
    beforeStop = shell.ending();
    running = true;
    if (!pollUntil([&] { return shell.ending() || stoppingProbe(shell) == -3; })) return;
    answer = shell.ending();
    seen = true;
  };
  library_.make = [script](yixExtSysConfig* config, yixShell* shell) {
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Synchronous");
  ASSERT_TRUE(pollUntil([&] { return running.load(); }));
  EXPECT_FALSE(beforeStop.load());
  ASSERT_EQ(0, dispatcher_->end(GetParam().orderly));
  ASSERT_TRUE(pollUntil([&] { return seen.load(); }));
  EXPECT_EQ(answer.load(), GetParam().endingAnswers);
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
}

INSTANTIATE_TEST_SUITE_P(Stops, ShellEnding,
                         ::testing::Values(StopCase{"Orderly", true, true},
                                           StopCase{"OnAFailure", false, false}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

// Work the plug-in finished as its synchronizer stops on a failure still
// leaves the work queue: the complete is taken, so the transaction does not
// stay behind as INIT for every restart to hand over again.
class ShellAfterAFailureStop : public PlugInSynchronizerTest {
 protected:
  // The stored status of the TID in the synchronizer's work queue; 99 when
  // it is not stored.
  uint32_t storedStatus(const unsigned char* tid) {
    yixStorageDescriptor queues("YIXSYNCWQ", true, 1, 0);
    yixStorage store(&queues);
    if (store.open(hpyl_) != 0) return 98;
    yixTransaction stored(tid);
    const int rc = store.peek_first(hpyl_, &stored, kYixSelectTid | kYixSelectCid);
    store.close(hpyl_);
    return rc == 0 ? stored.getStatus() : 99;
  }
};

TEST_F(ShellAfterAFailureStop, TakesTheCompleteOfAFinishedTransaction) {
  unsigned char tid[24] = {};
  std::atomic<bool> stored{false};
  std::atomic<bool> done{false};
  std::atomic<int> completed{1};
  std::atomic<unsigned long> code{0};
  ScriptedPlugIn::Script script;
  script.endAfterStart = true;
  script.atStart = [&](yixShell& shell) {
    if (shell.createTID(tid, false) != 0 || shell.commit(tid) != 0) return;
    stored = true;
    unsigned char none[24] = {};
    unsigned int count = 0;
    unsigned long values[1] = {};
    if (!pollUntil([&] { return shell.getStatus(none, &count, values) == -3; })) return;
    completed = shell.complete(tid);
    code = shell.getStatus();
    done = true;
  };
  library_.make = [script](yixExtSysConfig* config, yixShell* shell) {
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Synchronous", true, "1");
  ASSERT_TRUE(pollUntil([&] { return stored.load(); }));
  const uint32_t before = storedStatus(tid);
  EXPECT_TRUE(before == yixXactInit || before == yixXactCommit) << before;
  ASSERT_EQ(0, dispatcher_->end(false));
  ASSERT_TRUE(pollUntil([&] { return done.load(); }));
  EXPECT_EQ(completed.load(), 0) << std::hex << code.load();
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  dispatcher_.reset();
  // Gone, or marked COMPLETE for the restart's scan to remove.
  const uint32_t after = storedStatus(tid);
  EXPECT_TRUE(after == 99 || after == yixXactComplete) << after;
}

}  // namespace
}  // namespace yix_test
