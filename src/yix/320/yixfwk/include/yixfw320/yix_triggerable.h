// The base of every framework worker: one thread, a queue of pending events
// and a trigger status (0 created, 1 started, 2 ending on request,
// 3 stopping). Other threads queue events and wake the thread; the worker's
// own thread runs procedure and waits for the events it wants.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>

#include "yixfw320/yix_events.h"
#include "yixfw320/yix_list.h"
#include "yixfw320/yix_thread.h"
#include "yixfw320_export.h"

class YIXFW320_EXPORT yixTriggerable {
 public:
  struct StartBlock {
    yixTriggerable* owner = nullptr;
    void* argument = nullptr;  // in a filter: the candidate event
  };
  using Filter = bool (*)(StartBlock* block);

  explicit yixTriggerable(int value);
  // Joins the thread and destroys the events still queued.
  virtual ~yixTriggerable();
  yixTriggerable(const yixTriggerable&) = delete;
  yixTriggerable& operator=(const yixTriggerable&) = delete;

  int start(void* argument);
  void set_trigger_status(bool lock, int status);
  int trigger_status();

  // Queues an event (ahead of all others with priority) and wakes the
  // thread; -1 and the event stays the caller's unless started.
  virtual int event(yixTriggerEvent* event, bool priority);
  // -5 unless started, and on the worker's own thread.
  virtual int end(bool onRequest);
  // Ends the thread at once, also after an orderly end whose thread still
  // finishes its work (which end refuses): for an owner that must join it.
  // -5 once the thread has stopped, and on the worker's own thread.
  int forceEnd();
  // Asks the thread to stop and wakes it, leaving the trigger status: events
  // are still taken, so what the worker handed over is still answered while
  // it finishes. -5 unless started, and on the worker's own thread.
  int askToStop();
  virtual int procedure(void* argument) = 0;
  virtual int process_event(yixTriggerEvent* event, yixComponent* component) = 0;
  // A copy (the caller's) of the first queued event the filter accepts;
  // null once the worker is ending.
  virtual yixTriggerEvent* waitEvent(Filter filter);
  // Raised by the worker's stop: it ends the gets bound to it at once.
  osl::OwnWaitCancel& stopCancel() { return thread_.stopCancel(); }

 protected:
  // Derived workers call this first in their destructor, so the thread is
  // gone before the parts it uses.
  void joinWorker();
  yixThread& thread() { return thread_; }
  // Waits out the pause so that a stop ends it at once; false when one did.
  // On the worker's own thread it is woken by its signal and goes on while
  // goesOn says so; on another framework thread that thread's stop ends it;
  // on any other thread the worker's own stop does.
  bool waitPause(std::chrono::milliseconds pause, const std::function<bool()>& goesOn);

  // A worker's own event loop. Only the worker's thread removes events, so
  // an event it found stays valid (and the queue's) until it removes it.
  // The event at a position (1 = first), or null when fewer are queued.
  yixTriggerEvent* queuedEvent(int position);
  // Takes the event out of the queue and destroys it.
  void removeQueued(yixTriggerEvent* event);
  // While set, events are still queued after an orderly end was asked for:
  // a worker that finishes its transaction first needs its commit.
  void acceptWhileEnding(bool accept);

 private:
  static void startRoutine(void* block);

  yixThread thread_;
  int trigger_status_ = 0;
  bool acceptWhileEnding_ = false;
  StartBlock block_;
  yixList events_;
  std::mutex events_mutex_;
};
