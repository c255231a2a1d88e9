#include "queue_timer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "inline_service_anchor.h"
#include "reporting.h"

namespace hozspipe {
namespace {

struct Timer {
  std::mutex mutex;  // the list, the generation and the thread
  std::condition_variable wake;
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

void run(Timer& t, uint64_t generation) {
  MarkTimerThread();
  std::unique_lock<std::mutex> held(t.mutex);
  while (t.generation == generation) {
    t.wake.wait_for(held, std::chrono::milliseconds(kQueueTimerMillis));
    if (t.generation != generation) break;
    for (ExitState* state : t.watched) {
      std::unique_lock guard(state->guard, std::try_to_lock);
      if (guard.owns_lock()) MoveOnTimer(*state);
    }
  }
}

}  // namespace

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
  if (t.thread.joinable()) return;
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
  t.wake.notify_all();
  ended.join();
}

}  // namespace hozspipe
