/*
 * Runs one worker thread fed by a queue of events that other threads fill. A status number steers
 * it: 0 allows a start, 1 means running, 2 an end on request and 3 a forced end. The status and
 * the queue share events_mutex_, and the thread's signal tells a waiting worker that something was
 * queued. The worker takes its events out through waitEvent, which gives null once an end was
 * asked for.
 */
#include "yixfw320/yix_triggerable.h"

#include <thread>

#include "yixfw320/yix_fwk_report.h"
#include "yixshr/yix_whole_sleep.h"

namespace {

constexpr int kNotStarted = -5;

void destroyEvent(void* event) { delete static_cast<yixTriggerEvent*>(event); }

// Waits on the thread's own signal (events wake it too, and the wait goes
// on) while it should go on: false when a stop ended the wait early.
bool waitOnSignal(yixThread& own, std::chrono::milliseconds pause,
                  const std::function<bool()>& goesOn) {
  // The deadline is fixed once, so a wakeup by an event does not lengthen the pause.
  const auto until = std::chrono::steady_clock::now() + pause;
  while (goesOn()) {
    // Rounded up, so 0.4 ms left becomes a wait of 1 ms and true is returned only once the
    // deadline has passed.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    own.thread_wait(static_cast<long>(left.count()));
  }
  return false;
}

}  // namespace

yixTriggerable::yixTriggerable(int value) : thread_(value) {}

yixTriggerable::~yixTriggerable() {
  // The worker is joined first, because the queue is then emptied without the lock.
  joinWorker();
  yixListIterator it;
  it.attach(&events_);
  while (it.gotoNumber(1)) it.remove();
  it.detach();
}

void yixTriggerable::joinWorker() { thread_.join_thread(); }

void yixTriggerable::startRoutine(void* block) {
  auto* start = static_cast<StartBlock*>(block);
  start->owner->procedure(start->argument);
}

int yixTriggerable::start(void* argument) {
  std::lock_guard<std::mutex> lock(events_mutex_);
  // Only status 0 lets a start through, so a second start is refused while running and also after
  // an end.
  if (trigger_status_ != 0) {
    yixfwk::reportFrameworkError(0x4000000E, "Unexpected start issued for trigger");
    return -1;
  }
  // Kept in a member because the new thread reads it after this call has returned.
  block_ = {this, argument};
  int rc = thread_.launch_thread(startRoutine, &block_);
  // The mutex is held since before the launch, so the new thread's first waitEvent sees status 1.
  // A failed launch leaves 0, and start can be called again.
  if (rc == 0) trigger_status_ = 1;
  return rc;
}

void yixTriggerable::set_trigger_status(bool lock, int status) {
  // Pass false when events_mutex_ is already held: one thread cannot lock it twice.
  if (lock) {
    std::lock_guard<std::mutex> guard(events_mutex_);
    trigger_status_ = status;
  } else {
    trigger_status_ = status;
  }
}

int yixTriggerable::trigger_status() {
  std::lock_guard<std::mutex> lock(events_mutex_);
  return trigger_status_;
}

int yixTriggerable::event(yixTriggerEvent* event, bool priority) {
  if (!event) {
    yixfwk::reportFrameworkError(0x8000000C, "Unexpected NULL event");
    return -1;
  }
  std::lock_guard<std::mutex> lock(events_mutex_);
  // On -1 the event was not queued and still belongs to the caller.
  if (trigger_status_ != 1 && !(trigger_status_ == 2 && acceptWhileEnding_)) return -1;
  yixListIterator it;
  it.attach(&events_);
  int rc;
  if (priority && it.gotoNumber(1))
    rc = it.insert(event, destroyEvent);
  else
    rc = it.append(event, destroyEvent);
  it.detach();
  // The worker itself needs no signal: its next waitEvent searches the queue before it waits.
  if (!thread_.isOwnThread()) thread_.signal_thread();
  return rc;
}

int yixTriggerable::end(bool onRequest) {
  std::lock_guard<std::mutex> lock(events_mutex_);
  if (trigger_status_ != 1 || thread_.isOwnThread()) return kNotStarted;
  // Set before the stop is issued, so a worker woken by it finds 2 or 3 in waitEvent and gets
  // null.
  trigger_status_ = onRequest ? 2 : 3;
  return thread_.thread_stop(!onRequest);
}

int yixTriggerable::forceEnd() {
  std::lock_guard<std::mutex> lock(events_mutex_);
  // Unlike end(), this also accepts status 2, so an end on request can be turned into a forced
  // one.
  if ((trigger_status_ != 1 && trigger_status_ != 2) || thread_.isOwnThread()) return kNotStarted;
  if (thread_.status() == yixThread::kStopped) return kNotStarted;
  trigger_status_ = 3;
  return thread_.thread_stop(true);
}

bool yixTriggerable::waitPause(std::chrono::milliseconds pause,
                               const std::function<bool()>& goesOn) {
  if (thread_.isOwnThread()) return waitOnSignal(thread_, pause, goesOn);
  // Driven on another framework thread (a synchronizer runs its own roles,
  // the dispatcher hands over directly): that thread's stop ends the wait.
  if (yixThread* caller = yixThread::current())
    return waitOnSignal(*caller, pause,
                        [caller] { return caller->status() == yixThread::kRunning; });
  // On a thread of the plug-in's own: this worker's stop ends it. A worker
  // whose thread never ran has no stop to wait for.
  if (thread_.status() == yixThread::kCreated) {
    yixSleepWhole(pause);
    return true;
  }
  return thread_.wait_out_for_stop(pause);
}

int yixTriggerable::askToStop() {
  std::lock_guard<std::mutex> lock(events_mutex_);
  if (trigger_status_ != 1 || thread_.isOwnThread()) return kNotStarted;
  // The status stays 1, so event() still accepts new events after this.
  return thread_.thread_stop(false);
}

// Gives a copy of the first queued event the filter accepts. With A, B, C queued and a filter for
// B, it returns B and leaves A, C in order.
yixTriggerEvent* yixTriggerable::waitEvent(Filter filter) {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(events_mutex_);
      if (trigger_status_ == 2 || trigger_status_ == 3) return nullptr;
      StartBlock candidate{this, nullptr};
      yixListIterator it;
      it.attach(&events_);
      yixTriggerEvent* copy = nullptr;
      for (void* data = it.gotoNumber(1); data; data = it.next()) {
        candidate.argument = data;
        if (!filter || filter(&candidate)) {
          // Cleared under the mutex that event() signals under, so the signal of a later event is
          // not wiped. Events still queued need none, as the next call searches first.
          thread_.clear_signal();
          copy = yixCopyEventByType(*static_cast<yixTriggerEvent*>(data));
          it.remove();
          break;
        }
      }
      it.detach();
      if (copy) return copy;
    }
    // The mutex is released by now; held during the wait, it would keep event() from queueing
    // anything.
    if (thread_.thread_wait(0) != 0) return nullptr;
  }
}

// Positions count from 1. The event stays queued and is not copied, so the pointer is good only
// until the event is taken or removed.
yixTriggerEvent* yixTriggerable::queuedEvent(int position) {
  std::lock_guard<std::mutex> lock(events_mutex_);
  yixListIterator it;
  it.attach(&events_);
  void* data = position > 0 ? it.gotoNumber(position) : nullptr;
  it.detach();
  return static_cast<yixTriggerEvent*>(data);
}

// Looks for the same address, not equal contents; an event no longer queued is ignored.
void yixTriggerable::removeQueued(yixTriggerEvent* event) {
  std::lock_guard<std::mutex> lock(events_mutex_);
  yixListIterator it;
  it.attach(&events_);
  for (void* data = it.gotoNumber(1); data; data = it.next())
    if (data == event) {
      it.remove();
      break;
    }
  it.detach();
}

void yixTriggerable::acceptWhileEnding(bool accept) {
  std::lock_guard<std::mutex> lock(events_mutex_);
  acceptWhileEnding_ = accept;
}
