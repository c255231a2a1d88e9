#include "yixshr/yix_restart_pause.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "oslayer/wait_cancel.h"
#include "vela_test/shell_command.h"
#include "vela_test/thread_wakeups.h"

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

double threadCpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

struct QuietCase {
  const char* name;
  bool cancelUp;  // another wait's cancel raised throughout, no stop
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class QuietPause : public ::testing::TestWithParam<QuietCase> {
 protected:
  void TearDown() override { osl::resumeWaits(); }
};

// A pause with no stop sleeps: it wakes about once a second at most (in
// slices of 100 ms it woke 20 times in 2 s), and a cancel that is up for
// another wait neither ends it nor has it spin.
TEST_P(QuietPause, ThePauseSleepsThroughItsLength) {
  if (GetParam().cancelUp) osl::cancelWaits();
  bool stop = false;
  const int64_t switches = vela_test::threadWakeups(gettid());
  ASSERT_GE(switches, 0);
  const double cpu = threadCpuSeconds();
  EXPECT_TRUE(yixWaitOutPause(milliseconds{2000}, &stop));
  EXPECT_LE(vela_test::threadWakeups(gettid()) - switches, 8);
  EXPECT_LT(threadCpuSeconds() - cpu, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Cancels, QuietPause,
                         ::testing::Values(QuietCase{"NoneRaised", false},
                                           QuietCase{"OneLeftUp", true}),
                         [](const testing::TestParamInfo<QuietCase>& info) {
                           return info.param.name;
                         });

// A stop signal's handler may run on any thread: the flag is raised on
// another thread once the waiter sleeps in the pause, alone or, as the
// program's handler does, followed by the process's wait cancel. (A signal
// sent to a running thread could be held back for good by the thread
// sanitizer's runtime, and the test then waited out the pause; the process
// tests send the real stop signals.)
class StopDuringPause : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override { osl::resumeWaits(); }
};

TEST_P(StopDuringPause, AStopRaisedDuringTheLongestPauseEndsIt) {
  const bool withCancel = GetParam();
  bool stop = false;
  std::atomic<bool> waiting{false};
  const pid_t waiter = gettid();
  std::thread raiser([&] {
    vela_test::waitUntil([&] { return waiting.load() && vela_test::threadSleeps(waiter); });
    __atomic_store_n(&stop, true, __ATOMIC_RELEASE);
    if (withCancel) osl::cancelWaits();
  });
  waiting = true;
  const bool waitedOut = yixWaitOutPause(yixRestartPause::kLongest, &stop);
  raiser.join();
  EXPECT_FALSE(waitedOut);
}

INSTANTIATE_TEST_SUITE_P(Raised, StopDuringPause, ::testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithTheWaitCancel" : "FlagAlone";
                         });

}  // namespace
