/*
 * Exercises the life of a yixThread: launch, signal, wait, stop, join and relaunch, with the
 * misuse that must be refused and reported. Worker bodies record return values and statuses in a
 * Worker, and the test thread compares them after the join, which makes the plain fields readable
 * without a lock. A body that returns normally sets kStopped itself, because the start routine
 * does not. The last two tests stress the wake-up path, first for lost signals and then for an
 * object destroyed during a signal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "threads/tests/worker_test_support.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_thread.h"

namespace {

// What a worker saw, written by the worker and read after it was joined.
struct Worker {
  yixThread thread{1};
  std::atomic<bool> go{false};
  std::vector<int> results;
  std::vector<int> statuses;
  // Set by the statement after a self stop, so it stays false if the stop unwinds the body.
  bool passedStop = false;
};

// Holds the worker in kRunning, outside a wait, until the test has given its signals.
void waitForGo(Worker& w) {
  while (!w.go.load()) std::this_thread::yield();
}

using ThreadTest = ReportingTest;

// ReportingTest prints codes in decimal, so the reports begin with "1073741838 ".
const std::string kUnexpectedThreadText = std::to_string(0x4000000E) + " ";

TEST_F(ThreadTest, SignalGivenWhileRunningIsKeptForTheNextWaitOnly) {
  Worker w;
  ASSERT_EQ(0, w.thread.launch_thread(
                   [](void* arg) {
                     auto& w = *static_cast<Worker*>(arg);
                     waitForGo(w);
                     // Zero means no time limit; the kept signal ends this wait at once with 0.
                     w.results.push_back(w.thread.thread_wait(0));
                     // Both signals set the same flag and the first wait used it up, so this one
                     // runs out with -1.
                     w.results.push_back(w.thread.thread_wait(20));
                     w.statuses.push_back(w.thread.status());
                     // A negative length puts the deadline in the past: with no signal pending the
                     // wait fails without sleeping.
                     w.results.push_back(w.thread.thread_wait(-5));
                     w.thread.set_thread_status(true, yixThread::kStopped);
                   },
                   &w));
  // launch_thread sets kRunning before it returns, so the signal is accepted even if the body has
  // not begun.
  EXPECT_EQ(0, w.thread.signal_thread());
  EXPECT_EQ(0, w.thread.signal_thread());  // not counted
  w.go = true;
  w.thread.join_thread();
  EXPECT_EQ((std::vector<int>{0, -1, -1}), w.results);
  EXPECT_EQ((std::vector<int>{yixThread::kRunning}), w.statuses);
  EXPECT_TRUE(taken().empty());
}

TEST_F(ThreadTest, ForeignStopWakesAWaitingThreadInStatusThree) {
  Worker w;
  ASSERT_EQ(0, w.thread.launch_thread(
                   [](void* arg) {
                     auto& w = *static_cast<Worker*>(arg);
                     w.results.push_back(w.thread.thread_wait(0));
                     // The stop replaced kWaiting by kStopRequested, and the wait turns just
                     // kWaiting back into kRunning, so the request is still visible here.
                     w.statuses.push_back(w.thread.status());
                     w.thread.set_thread_status(true, yixThread::kStopped);
                   },
                   &w));
  // Without this poll the stop could come before the wait, and no sleeping thread would be woken.
  ASSERT_TRUE(pollUntil([&] { return w.thread.status() == yixThread::kWaiting; }));
  EXPECT_EQ(0, w.thread.thread_stop(false));
  w.thread.join_thread();
  EXPECT_EQ((std::vector<int>{0}), w.results);
  EXPECT_EQ((std::vector<int>{yixThread::kStopRequested}), w.statuses);
  EXPECT_EQ(0, w.thread.thread_stop(false));  // already stopped: nothing more
}

TEST_F(ThreadTest, SelfStopUnwindsToTheStartRoutineAndTheThreadMayBeRelaunched) {
  Worker w;
  auto body = [](void* arg) {
    auto& w = *static_cast<Worker*>(arg);
    // A thread may not signal itself: this gives -1 and one report in each of the two runs.
    w.results.push_back(w.thread.signal_thread());
    // Throws ThreadStopped, which the start routine catches after the body has been unwound.
    w.thread.thread_stop(false);
    w.passedStop = true;
  };
  ASSERT_EQ(0, w.thread.launch_thread(body, &w));
  w.thread.join_thread();
  EXPECT_FALSE(w.passedStop);
  EXPECT_EQ(yixThread::kStopped, w.thread.status());
  // kStopped is a status a launch accepts, so the same object takes a new thread.
  ASSERT_EQ(0, w.thread.launch_thread(body, &w));
  w.thread.join_thread();
  EXPECT_EQ((std::vector<int>{-1, -1}), w.results);
  EXPECT_EQ(
      (std::vector<std::string>{kUnexpectedThreadText + "Unexpected signal issued for thread",
                                kUnexpectedThreadText + "Unexpected signal issued for thread"}),
      taken());
}

TEST_F(ThreadTest, MisuseIsReportedAndRefused) {
  Worker w;
  // Still in kCreated, the thread refuses signal, stop and wait alike, with one report for each
  // call.
  EXPECT_EQ(-1, w.thread.signal_thread());
  EXPECT_EQ(-1, w.thread.thread_stop(true));
  EXPECT_EQ(-1, w.thread.thread_wait(10));
  ASSERT_EQ(0, w.thread.launch_thread(
                   [](void* arg) {
                     auto& w = *static_cast<Worker*>(arg);
                     // If the stop comes between two waits, the next wait still returns 0 at once,
                     // since the stop leaves the signal flag set and a wait is allowed in
                     // kStopRequested.
                     while (w.thread.thread_wait(0) == 0 &&
                            w.thread.status() != yixThread::kStopRequested) {
                     }
                     w.thread.set_thread_status(true, yixThread::kStopped);
                   },
                   &w));
  // The refusal comes before the running thread is touched, so the worker goes on as before.
  EXPECT_EQ(-1, w.thread.launch_thread([](void*) {}, nullptr));
  EXPECT_EQ(-1, w.thread.thread_wait(10));  // not the thread itself
  EXPECT_EQ(0, w.thread.thread_stop(true));
  w.thread.join_thread();
  EXPECT_EQ((std::vector<std::string>{kUnexpectedThreadText + "Unexpected signal issued for thread",
                                      kUnexpectedThreadText + "Unexpected stop issued for thread",
                                      kUnexpectedThreadText + "Unexpected wait issued for thread",
                                      kUnexpectedThreadText + "Unexpected launch issued for thread",
                                      kUnexpectedThreadText + "Unexpected wait issued for thread"}),
            taken());
}

// Two threads wake each other in turn: every signal given to a waiting
// thread ends its wait, none is lost to the moment between setting it and
// waking the waiter.
TEST_F(ThreadTest, SignalsBetweenTwoWaitingThreadsAreNeverLost) {
  constexpr int kRounds = 2000;
  struct Side {
    yixThread thread{1};
    Side* peer = nullptr;
    std::atomic<int> wakes{0};
    int timeouts = 0;
  };
  Side first;
  Side second;
  first.peer = &second;
  second.peer = &first;
  const auto run = [](void* arg) {
    auto& side = *static_cast<Side*>(arg);
    while (side.wakes < kRounds) {
      // A lost signal would show as a timeout after 20 seconds instead of hanging the test.
      if (side.thread.thread_wait(20000) != 0) ++side.timeouts;
      ++side.wakes;
      // The side that finishes last sends nothing: once second has 2000 wakes and first reaches
      // 2000, no signal goes to a peer that is done.
      if (side.peer->wakes < kRounds) side.peer->thread.signal_thread();
    }
    side.thread.set_thread_status(true, yixThread::kStopped);
  };
  // Both sides are launched before the first signal, since signalling a thread still in kCreated
  // is refused and reported.
  ASSERT_EQ(0, second.thread.launch_thread(run, &second));
  ASSERT_EQ(0, first.thread.launch_thread(run, &first));
  ASSERT_TRUE(pollUntil([&] { return second.thread.status() == yixThread::kWaiting; }));
  // Starts the exchange: second wakes, signals first, and from then on they alternate.
  EXPECT_EQ(0, second.thread.signal_thread());
  first.thread.join_thread();
  second.thread.join_thread();
  EXPECT_EQ(kRounds, first.wakes);
  EXPECT_EQ(kRounds, second.wakes);
  EXPECT_EQ(0, first.timeouts);
  EXPECT_EQ(0, second.timeouts);
  EXPECT_TRUE(taken().empty());
}

// The owner destroys a thread's object as soon as the thread has ended,
// while the thread that woke it may still be on its way out of the signal.
TEST_F(ThreadTest, ObjectDestroyedRightAfterItsThreadWasSignalled) {
  // Repeated because the overlap of signal and destruction depends on timing.
  for (int round = 0; round < 300; ++round) {
    auto worker = std::make_unique<Worker>();
    ASSERT_EQ(0, worker->thread.launch_thread(
                     [](void* arg) {
                       auto& w = *static_cast<Worker*>(arg);
                       w.results.push_back(w.thread.thread_wait(20000));
                       w.thread.set_thread_status(true, yixThread::kStopped);
                     },
                     worker.get()));
    ASSERT_TRUE(pollUntil([&] { return worker->thread.status() == yixThread::kWaiting; }));
    // Taken beforehand, as the signaller must not read the unique_ptr while the test resets it.
    yixThread* target = &worker->thread;
    std::thread signaller([target] { target->signal_thread(); });
    worker->thread.join_thread();
    EXPECT_EQ((std::vector<int>{0}), worker->results);
    // The destructor has to wait here until the signaller has finished its wake call on the
    // object.
    worker.reset();
    // Joined after the reset on purpose; joining earlier would remove the overlap under test.
    signaller.join();
  }
  EXPECT_TRUE(taken().empty());
}

}  // namespace
