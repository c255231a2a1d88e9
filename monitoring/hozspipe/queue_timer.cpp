#include "queue_timer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "hozbase/trace_note.h"
#include "inline_service_anchor.h"
#include "oslayer/futex_word.h"
#include "reporting.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

struct Timer {
  std::mutex mutex;  // the list, the generation and the thread
  // Rung by work arriving and by a change of the list; the thread sleeps
  // on it. `idle` is set while it sleeps without a limit, so that only
  // then does a ring cost a system call.
  uint32_t bell = 0;
  uint32_t idle = 0;
  std::atomic<pid_t> tid{0};
  std::vector<ExitState*> watched;
  // A thread runs while the generation it started in lasts, so one that
  // is ending never runs on beside the next.
  uint64_t generation = 0;
  std::thread thread;
};

// Made once and never destroyed: a connection may still be watched when
// the process ends, and the thread must not be a joinable object then.
Timer& timer() {
  static Timer* const made = new Timer;
  return *made;
}

void ring(Timer& t) {
  __atomic_add_fetch(&t.bell, 1, __ATOMIC_SEQ_CST);
  if (__atomic_load_n(&t.idle, __ATOMIC_SEQ_CST) != 0) osl::futexWake(&t.bell, 1);
}

// One interval's look at every connection; true when some work is left (a
// connection in a call counts: its work is seen at the next look).
bool lookAtConnections(Timer& t) {
  bool workLeft = false;
  for (ExitState* state : t.watched) {
    std::unique_lock guard(state->guard, std::try_to_lock);
    if (!guard.owns_lock()) {
      workLeft = true;
      continue;
    }
    // An exception leaving this thread would end the host process.
    try {
      MoveOnTimer(*state);
    } catch (...) {
      HOZ_ERROR_NOTE("exception caught in the monitoring exit's timer");
    }
    workLeft = workLeft || TimerWorkWaiting(*state);
  }
  return workLeft;
}

void run(Timer& t, uint64_t generation) {
  MarkTimerThread();
  t.tid = gettid();
  uint32_t rung = __atomic_load_n(&t.bell, __ATOMIC_SEQ_CST);
  bool workLeft = true;
  for (;;) {
    if (workLeft) {
      osl::futexWait(&t.bell, rung, kQueueTimerMillis);
    } else {
      // A ring after `rung` was read changed the word: no sleep at all.
      __atomic_store_n(&t.idle, 1u, __ATOMIC_SEQ_CST);
      osl::futexWaitUntilWoken(&t.bell, rung);
      __atomic_store_n(&t.idle, 0u, __ATOMIC_SEQ_CST);
    }
    // Read before the look: work made after it rings a word no longer
    // equal to this.
    rung = __atomic_load_n(&t.bell, __ATOMIC_SEQ_CST);
    std::lock_guard<std::mutex> held(t.mutex);
    if (t.generation != generation) {
      t.tid = 0;
      return;
    }
    workLeft = lookAtConnections(t);
  }
}

}  // namespace

bool TimerWorkWaiting(const ExitState& state) {
  if (!state.connected)
    return !state.kept.empty() || (state.registration && state.registration->awaiting());
  return state.registration && state.registration->dataQueue &&
         state.registration->dataQueue->CachedCount() != 0;
}

void TimerWorkArrived() { ring(timer()); }

pid_t TimerThreadForTesting() { return timer().tid; }

void MoveOnTimer(ExitState& state) {
  // Records kept while unconnected, or an answer awaited, go on too: the
  // try is the reports' own, once an interval.
  if (!state.connected &&
      (!state.kept.empty() || (state.registration && state.registration->awaiting())))
    RetryRegistration(state);
  MoveQueuedRecords(state);
}

void WatchConnection(ExitState& state) {
  Timer& t = timer();
  std::lock_guard<std::mutex> held(t.mutex);
  t.watched.push_back(&state);
  if (t.thread.joinable()) {
    ring(t);
    return;
  }
  t.thread = std::thread(run, std::ref(t), t.generation);
}

void ForgetConnection(ExitState& state) {
  Timer& t = timer();
  std::thread ended;
  {
    std::lock_guard<std::mutex> held(t.mutex);
    std::erase(t.watched, &state);
    if (!t.watched.empty() || !t.thread.joinable()) return;
    ++t.generation;
    ended = std::move(t.thread);
  }
  ring(t);
  ended.join();
}

}  // namespace hozspipe
