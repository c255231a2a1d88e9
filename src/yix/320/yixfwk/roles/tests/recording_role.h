// A role thread for the components' and the dispatcher's tests: it notes
// every event handed to it and deregisters from its component when it is
// asked to stop, as a role thread does when it ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "yixfw320/yix_component.h"
#include "yixfw320/yix_triggerable.h"

namespace yix_test {

struct Seen {
  int type;
  int code;
  bool plain;                    // a bare yixTriggerEvent
  const yixTriggerEvent* given;  // compared only, never read
  std::string target;            // a transaction event's target name
  std::string tid;
  std::thread::id by;  // the thread that handed it over
};

// Notes every event as it is handed over (the queue hands the thread a copy
// by kind) and takes it.
class RecordingRole : public yixTriggerable {
 public:
  RecordingRole() : yixTriggerable(0) {}
  ~RecordingRole() override { joinWorker(); }

  int event(yixTriggerEvent* event, bool priority) override {
    // A queue that refuses, as an ended thread's does.
    if (refusing) return -1;
    auto* transaction = dynamic_cast<yixTransactionEvent*>(event);
    Seen seen{event->type,
              transaction ? transaction->code : 0,
              typeid(*event) == typeid(yixTriggerEvent),
              event,
              {},
              {},
              std::this_thread::get_id()};
    if (transaction) {
      if (const KString* target = yixNameOfIdentity(transaction->target))
        seen.target = static_cast<const char*>(*target);
      seen.tid.assign(reinterpret_cast<const char*>(transaction->tid),
                      strnlen(reinterpret_cast<const char*>(transaction->tid), 24));
    }
    int rc = yixTriggerable::event(event, priority);
    if (rc == 0) {
      if (onSeen) onSeen(seen);
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(seen);
    }
    return rc;
  }
  int procedure(void* argument) override {
    auto* component = static_cast<yixVelaComponent*>(argument);
    while (yixTriggerEvent* event = waitEvent(nullptr)) {
      process_event(event, component);
      delete event;
    }
    set_trigger_status(true, 3);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The outside release is not signalled: it is looked at every 10 ms.
      while (heldBy && !*heldBy) held_.wait_for(lock, std::chrono::milliseconds(10));
    }
    int rc = component->deregister();
    std::lock_guard<std::mutex> lock(mutex_);
    deregistered_ = true;
    return rc;
  }
  int process_event(yixTriggerEvent*, yixComponent*) override { return 0; }
  // The thread has deregistered: what it changed before is visible.
  bool deregistered() {
    std::lock_guard<std::mutex> lock(mutex_);
    return deregistered_;
  }
  std::vector<Seen> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  // Also told of every event taken; set before the thread starts.
  std::function<void(const Seen&)> onSeen;
  // Refuses every event from now on, the thread running on.
  std::atomic<bool> refusing{false};
  // Asked to stop, the thread does not deregister before this is raised
  // (none: at once); set before the thread starts.
  const std::atomic<bool>* heldBy = nullptr;

 private:
  std::mutex mutex_;
  std::condition_variable held_;
  std::vector<Seen> seen_;
  bool deregistered_ = false;
};

}  // namespace yix_test
