// What the plug-in learns from yixShell::ending() once its dispatcher
// stops: an orderly stop lets it leave unfinished work for the restart, a
// stop on a failure (a lost transport) does not, since the plug-in then
// stores what it finished as it would while running.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>

#include "synchronizer/tests/synchronizer_fixture.h"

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

}  // namespace
}  // namespace yix_test
