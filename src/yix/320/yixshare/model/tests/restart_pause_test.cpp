#include "yixshr/yix_restart_pause.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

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

bool stopRaised = false;

void raiseStop(int) { stopRaised = true; }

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

// As in the program: a stop signal's handler raises the flag while the
// pause is waited out on the thread it interrupts.
TEST(WaitOutPause, AStopSignalDuringTheLongestPauseEndsIt) {
  struct sigaction action {};
  struct sigaction before {};
  action.sa_handler = raiseStop;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  stopRaised = false;
  const pthread_t waiter = pthread_self();
  std::thread signaller([waiter] { pthread_kill(waiter, SIGUSR1); });
  EXPECT_FALSE(yixWaitOutPause(yixRestartPause::kLongest, &stopRaised));
  signaller.join();
  sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace
