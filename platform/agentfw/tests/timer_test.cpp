/*
 * Checks when timer callbacks run and what a cancel guarantees, partly against the real clock and
 * partly with timers fired by hand. A test fills a record, adds it, waits for state that the
 * callback reaches through the record's user pointer, and cancels. Records and state are locals of
 * the test, so a timer must be cancelled before they go out of scope. Callbacks may run beside the
 * test, hence the atomics and the mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "agentfw/avo_timer.h"
#include "agentfw/test_driver.h"
#include "wait_for.h"

namespace {

using agentfw_test::waitFor;
using Clock = std::chrono::steady_clock;

struct Recorder {
  // Guards expiries only; the other fields are atomic and are read without it.
  std::mutex mutex;
  std::vector<Clock::time_point> expiries;
  std::atomic<int> count{0};
  std::atomic<bool> cancelled{false};
  std::atomic<int> afterCancel{0};
};

void record(TAVRA_TIMER* timer) {
  auto* recorder = static_cast<Recorder*>(timer->user);
  // The flag is set after the cancel has returned, so a callback counted here started too late.
  if (recorder->cancelled) ++recorder->afterCancel;
  {
    std::lock_guard lock(recorder->mutex);
    recorder->expiries.push_back(Clock::now());
  }
  // Raised last: a test that sees a count of 3 can rely on three recorded times.
  ++recorder->count;
}

TAVRA_TIMER timerFor(void* user, uint32_t interval, const char* name,
                     TavraTimerCallback expire = record) {
  TAVRA_TIMER timer;
  timer.interval = interval;
  timer.id = name;
  timer.expire = expire;
  timer.user = user;
  return timer;
}

TEST(Timers, IntervalTwoFiresEveryTwoSecondsAndNeverAfterCancel) {
  Recorder recorder;
  TAVRA_TIMER timer = timerFor(&recorder, 2, "Performance");
  {
    // The first-expiry record is the caller's only during the call.
    TAVRA_FIRST_EXPIRY first{2, 0};
    ASSERT_EQ(TAVRA_add_timer(&timer, &first), 0);
    // A timer that kept a pointer to this record would now see 1000 instead of 2, and the record
    // is gone after this block anyway.
    first.interval = 1000;
  }
  const auto started = Clock::now();
  ASSERT_TRUE(waitFor([&] { return recorder.count >= 3; }));
  ASSERT_EQ(TAVRA_cancel_timer(&timer), 0);
  recorder.cancelled = true;
  {
    std::lock_guard lock(recorder.mutex);
    auto previous = started;
    for (const auto& expiry : recorder.expiries) {
      // The clock is read just after the add, so the first gap can come out a little under two
      // seconds. The bound leaves 50 ms for that and sets no upper limit for a busy machine.
      EXPECT_GE(expiry - previous, std::chrono::milliseconds(1950));
      previous = expiry;
    }
  }
  // Another timer's expiries show time passing; the cancelled one stays quiet.
  Recorder witness;
  TAVRA_TIMER other = timerFor(&witness, 1, "Witness");
  ASSERT_EQ(TAVRA_add_timer(&other, nullptr), 0);
  ASSERT_TRUE(waitFor([&] { return witness.count >= 2; }));
  ASSERT_EQ(TAVRA_cancel_timer(&other), 0);
  EXPECT_EQ(recorder.afterCancel, 0);
  // The timer is no longer active, so a second cancel finds nothing and gives 1.
  EXPECT_EQ(TAVRA_cancel_timer(&timer), 1);
}

// A handshake: the callback sets entered, waits for release from the test, and sets finished as
// its last act.
struct Blocking {
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
};

void block(TAVRA_TIMER* timer) {
  auto* state = static_cast<Blocking*>(timer->user);
  state->entered = true;
  while (!state->release) std::this_thread::yield();
  state->finished = true;
}

TEST(Timers, CancelWaitsForTheCallbackInFlight) {
  Blocking state;
  TAVRA_TIMER timer = timerFor(&state, 1, "Blocking", block);
  // Zero asks for a first expiry without waiting out the interval.
  TAVRA_FIRST_EXPIRY first{0, 0};
  ASSERT_EQ(TAVRA_add_timer(&timer, &first), 0);
  ASSERT_TRUE(waitFor([&] { return state.entered.load(); }));
  std::atomic<bool> cancelReturned{false};
  std::atomic<bool> finishedAtReturn{false};
  // The cancel needs its own thread: it waits for the callback, and the callback waits for the
  // release set below. Called on this thread, it would never return.
  std::thread canceller([&] {
    TAVRA_cancel_timer(&timer);
    // Read straight after the cancel, so a cancel that did not wait for the callback could show
    // false here.
    finishedAtReturn = state.finished.load();
    cancelReturned = true;
  });
  EXPECT_FALSE(cancelReturned);
  state.release = true;
  canceller.join();
  EXPECT_TRUE(finishedAtReturn);
}

// A cancel from inside the callback must not wait for that callback, or it would wait for itself.
// The count goes up after the cancel, so a run that is seen means the cancel is done.
void cancelSelf(TAVRA_TIMER* timer) {
  TAVRA_cancel_timer(timer);
  static_cast<std::atomic<int>*>(timer->user)->fetch_add(1);
}

TEST(Timers, ACallbackMayCancelItsOwnTimer) {
  std::atomic<int> runs{0};
  TAVRA_TIMER timer = timerFor(&runs, 1, "Self", cancelSelf);
  TAVRA_FIRST_EXPIRY first{0, 0};
  ASSERT_EQ(TAVRA_add_timer(&timer, &first), 0);
  ASSERT_TRUE(waitFor([&] { return runs >= 1; }));
  EXPECT_EQ(TAVRA_cancel_timer(&timer), 1);
  // Time passes (another timer fires twice) and the cancelled timer stays quiet.
  Recorder witness;
  TAVRA_TIMER other = timerFor(&witness, 1, "Witness");
  ASSERT_EQ(TAVRA_add_timer(&other, nullptr), 0);
  ASSERT_TRUE(waitFor([&] { return witness.count >= 2; }));
  TAVRA_cancel_timer(&other);
  EXPECT_EQ(runs, 1);
}

TEST(Timers, ManualTimersFireOnlyByHand) {
  // With manual timers on, time alone starts no callback. The count is checked right after the two
  // calls, so fireTimer must run the callback before it returns.
  agentfw::setManualTimers(true);
  Recorder recorder;
  TAVRA_TIMER timer = timerFor(&recorder, 1, "Directory");
  ASSERT_EQ(TAVRA_add_timer(&timer, nullptr), 0);
  EXPECT_TRUE(agentfw::fireTimer(&timer));
  EXPECT_TRUE(agentfw::fireTimer(&timer));
  EXPECT_EQ(recorder.count, 2);
  EXPECT_EQ(TAVRA_cancel_timer(&timer), 0);
  EXPECT_FALSE(agentfw::fireTimer(&timer));
  // The switch outlives the test; left on, it would stop later tests' timers from expiring.
  agentfw::setManualTimers(false);
}

TEST(Timers, BadRecordsAreRefused) {
  Recorder recorder;
  TAVRA_TIMER zero = timerFor(&recorder, 0, "Zero");
  TAVRA_TIMER noCallback = timerFor(&recorder, 1, "None");
  noCallback.expire = nullptr;
  EXPECT_EQ(TAVRA_add_timer(nullptr, nullptr), 1);
  EXPECT_EQ(TAVRA_add_timer(&zero, nullptr), 1);
  EXPECT_EQ(TAVRA_add_timer(&noCallback, nullptr), 1);
  // Manual mode keeps the timer from expiring during the checks. The refused second add leaves the
  // first one in place, as the cancel's 0 shows.
  agentfw::setManualTimers(true);
  TAVRA_TIMER twice = timerFor(&recorder, 1, "Twice");
  EXPECT_EQ(TAVRA_add_timer(&twice, nullptr), 0);
  EXPECT_EQ(TAVRA_add_timer(&twice, nullptr), 1);
  EXPECT_EQ(TAVRA_cancel_timer(&twice), 0);
  agentfw::setManualTimers(false);
  EXPECT_EQ(TAVRA_cancel_timer(nullptr), 1);
}

}  // namespace
