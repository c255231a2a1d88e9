#include "yixshr/yix_restart_pause.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "vela_test/shell_command.h"

namespace {

using std::chrono::milliseconds;

struct Step {
  milliseconds run;
  milliseconds pause;
};

// Runs in order and the pause each one's restart waits.
void expectPauses(const std::vector<Step>& steps) {
  yixRestartPause pauses;
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(pauses.after(steps[i].run).count(), steps[i].pause.count()) << "run " << i;
}

const milliseconds kShort{200};
const milliseconds kLasting = yixRestartPause::kLastingRun;

TEST(RestartPause, ShortRunsWaitLongerEachTimeUpToTheLongest) {
  expectPauses({{kShort, milliseconds{0}},
                {kShort, milliseconds{1000}},
                {kShort, milliseconds{2000}},
                {kShort, milliseconds{4000}},
                {kShort, milliseconds{8000}},
                {kShort, milliseconds{16000}},
                {kShort, milliseconds{32000}},
                {kShort, milliseconds{60000}},
                {kShort, milliseconds{60000}}});
}

TEST(RestartPause, ALastingRunRestartsAtOnceAndStartsThePausesAgain) {
  expectPauses({{kShort, milliseconds{0}},
                {kShort, milliseconds{1000}},
                {kShort, milliseconds{2000}},
                {kLasting, milliseconds{0}},
                {kShort, milliseconds{1000}},
                {kLasting - milliseconds{1}, milliseconds{2000}},
                {kLasting * 10, milliseconds{0}},
                {kLasting, milliseconds{0}}});
}

TEST(WaitOutPause, APauseWithNoStopIsWaitedOut) {
  bool stop = false;
  EXPECT_TRUE(yixWaitOutPause(milliseconds{0}, &stop));
  EXPECT_TRUE(yixWaitOutPause(milliseconds{150}, &stop));
  EXPECT_TRUE(yixWaitOutPause(milliseconds{150}, nullptr));
}

TEST(WaitOutPause, AStopRaisedBeforeEndsTheLongestPauseAtOnce) {
  bool stop = true;
  EXPECT_FALSE(yixWaitOutPause(yixRestartPause::kLongest, &stop));
}

// Whether the thread sleeps in the kernel (its state in /proc is S).
bool threadSleeps(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close != std::string::npos && text.compare(close, 3, ") S") == 0;
}

// As in the program, where a stop signal's handler may run on any thread:
// the flag is raised on another thread once the waiter sleeps in the
// pause. (A signal sent to a running thread could be held back for good
// by the thread sanitizer's runtime, and the test then waited out the
// pause; the process tests send the real stop signals.)
TEST(WaitOutPause, AStopRaisedDuringTheLongestPauseEndsIt) {
  bool stop = false;
  std::atomic<bool> waiting{false};
  const pid_t waiter = gettid();
  std::thread raiser([&] {
    vela_test::waitUntil([&] { return waiting.load() && threadSleeps(waiter); });
    __atomic_store_n(&stop, true, __ATOMIC_RELEASE);
  });
  waiting = true;
  const bool waitedOut = yixWaitOutPause(yixRestartPause::kLongest, &stop);
  raiser.join();
  EXPECT_FALSE(waitedOut);
}

}  // namespace
