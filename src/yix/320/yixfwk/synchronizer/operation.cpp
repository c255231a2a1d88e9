// The plug-in's wait for work and its suspension, on the synchronizer's
// thread.
#include <chrono>
#include <cstring>

#include "common/fwk_trace.h"
#include "roles/dispatcher_lookup.h"
#include "roles/dispatcher_reports.h"
#include "synchronizer/dispatch_slices.h"
#include "synchronizer/own_roles.h"
#include "synchronizer/plugin_synchronizer.h"

RAS1_DEFINE_UNIT("YIXFWK");

namespace yixfwk {

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
constexpr uint32_t kUnexpected = 0x8000005a;

std::unique_ptr<yixTransactionEvent> copyOf(const yixTriggerEvent& event) {
  std::unique_ptr<yixTriggerEvent> copy(yixCopyEventByType(event));
  if (!dynamic_cast<yixTransactionEvent*>(copy.get())) return nullptr;
  return std::unique_ptr<yixTransactionEvent>(static_cast<yixTransactionEvent*>(copy.release()));
}

}  // namespace

bool PlugInSynchronizer::servedFromQueue(yixTriggerEvent* first) {
  // Deliveries and completions the dispatcher's restart scan found for a
  // transaction of the own importer.
  if (!roles_ || (first->type != YIX_DELIVER_MESSAGES && first->type != YIX_TRANSACTION_COMPLETE))
    return false;
  std::unique_ptr<yixTriggerEvent> copy = takeCopy(*first);
  removeQueued(first);
  serveOwn(std::move(copy));
  return true;
}

bool PlugInSynchronizer::evalControl() {
  while (result == 0) {
    yixTriggerEvent* first = queuedEvent(1);
    if (!first) return false;
    if (servedFromQueue(first)) continue;
    switch (first->type) {
      case 55:
        removeQueued(first);
        reportInserts(0x17, {"Shell/PlugIn", text(config()->getName())});
        suspendPending = true;
        result = kSuspend;
        return true;
      case 59:
      case 44:
        removeQueued(first);
        break;
      case 62:
        removeQueued(first);
        config()->incMsgsSuppressed();
        break;
      default:
        // Work waits for the dispatch that takes it.
        if (first->type == 1 || first->type == 2 || first->type == 3 || first->type == 25)
          return false;
        removeQueued(first);
        set_trigger_status(true, 2);
        result = kAbort;
        return true;
    }
  }
  return result != 0;
}

int PlugInSynchronizer::takeQueued() {
  while (yixTriggerEvent* first = queuedEvent(1)) {
    if (trigger_status() == 3) {
      error = kStopping;
      result = kAbort;
      return 1;
    }
    if (servedFromQueue(first)) continue;
    switch (first->type) {
      case 55:
        removeQueued(first);
        reportInserts(0x17, {"Shell/PlugIn", text(config()->getName())});
        suspendPending = true;
        result = kSuspend;
        return 1;
      case 62:
        config()->incMsgsSuppressed();
        [[fallthrough]];
      case 59:
      case 44:
      case 22:
      case 23:
        removeQueued(first);
        continue;
      default: {
        std::unique_ptr<yixTransactionEvent> copy = copyOf(*first);
        removeQueued(first);
        if (!copy) continue;
        deliver(std::move(copy));
        return 1;
      }
    }
  }
  return 0;
}

bool PlugInSynchronizer::takeDeferred() {
  // Not busy: the dispatcher offers its deferred work; accepting one makes
  // the synchronizer busy again.
  setBusy(false);
  std::unique_ptr<yixTriggerEvent> deferred(owner()->getSynchronizerEvent(this));
  std::unique_ptr<yixTransactionEvent> copy = deferred ? copyOf(*deferred) : nullptr;
  if (!copy) return false;
  deliver(std::move(copy));
  return true;
}

void PlugInSynchronizer::operation(const long* wait) {
  transaction.reset();
  current.type = 0;
  result = 0;
  if (trigger_status() == 3) {
    error = kStopping;
    result = kAbort;
    return;
  }
  if (roles_) return receiveOwn(wait);
  if (evalControl() || takeDeferred()) return;
  using Clock = std::chrono::steady_clock;
  const bool timed = wait && *wait > 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timed ? *wait : 0);
  for (;;) {
    setBusy(true);
    if (takeQueued()) return;
    if (ending()) {
      error = kStopping;
      result = kAbort;
      return;
    }
    // A zero or negative wait ends at once.
    if (wait && *wait <= 0) break;
    long slice = 0;
    if (timed) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      slice = static_cast<long>(left);
    }
    // Work may have been deferred after the look above.
    if (takeDeferred()) return;
    thread().thread_wait(slice);
  }
  setBusy(true);
  current.type = 0;
  result = 0;
}

void PlugInSynchronizer::receiveOwn(const long* wait) {
  DispatchSlices slices(wait);
  if (evalControl()) return;
  for (;;) {
    // Work the dispatcher hands over first: requests its restart scan found
    // stored, or given back by a rollback.
    setBusy(true);
    if (takeQueued() || takeDeferred()) return;
    const int32_t slice = slices.next();
    int direction;
    {
      std::lock_guard<std::mutex> lock(stateMutex_);
      direction = direction_;
    }
    // Only inbound work comes from the importer; a request it holds
    // uncommitted makes the next one wait for its end.
    const bool asks = (direction & 1) && !roles_->holdsRequest();
    if (asks)
      YIXFWK_TRACE("operation", "Synchronizer asks the importer for %d ms",
                   static_cast<int>(slice));
    else
      YIXFWK_TRACE("operation", "Synchronizer waits %d ms without the importer",
                   static_cast<int>(slice));
    if ((asks ? roles_->receive(slice) : idleSlice(slice)) == YIX_ABORT) {
      set_trigger_status(true, 2);
      error = kUnexpected;
      result = kAbort;
      return;
    }
    if (std::unique_ptr<yixTriggerEvent> arrived = asks ? roles_->takeReply() : nullptr) {
      std::unique_ptr<yixTransactionEvent> copy = copyOf(*arrived);
      if (copy) {
        deliver(std::move(copy));
        return;
      }
    }
    if (ending()) {
      error = kStopping;
      result = kAbort;
      return;
    }
    if (!slices.timeLeft()) break;
    if (evalControl()) return;
  }
  setBusy(true);
  current.type = 0;
  result = 0;
}

int PlugInSynchronizer::idleSlice(int32_t slice) {
  // The thread's signal (a control event, handed-over work) ends it early.
  if (slice > 0 && !queuedEvent(1)) thread().thread_wait(slice);
  return 0;
}

void PlugInSynchronizer::deliver(std::unique_ptr<yixTransactionEvent> event) {
  int direction;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    busy_ = true;
    direction = direction_;
  }
  const int type = event->type;
  const bool inboundOk = (type == 1 || type == 2) && (direction & 1);
  const bool outboundOk = type == 3 && (direction & 2);
  if (!(inboundOk || outboundOk || type == 25)) {
    if (type >= 1 && type <= 3) {
      static const char* const names[] = {"YIX_SERVER_REQUEST", "YIX_SERVER_DATAGRAM",
                                          "YIX_CLIENT_RESPONSE"};
      YIXFWK_TRACE("operation", "Synchronizer got unexpected %s event", names[type - 1]);
    }
    reportInserts(0x8000000F, {"Shell cannot handle this event"});
    set_trigger_status(true, 3);
    error = kUnexpected;
    result = kAbort;
    return;
  }
  auto* message = dynamic_cast<yixMessageEvent*>(event.get());
  transaction = std::make_unique<yixTransaction>(event->tid);
  const int found = storage ? storage->peek_first(hpyl, transaction.get(), kBoth) : YIX_FAILED;
  if (found == YIX_NOTHING) {
    // A notice of work whose transaction was completed and has left the
    // work queue (a second one, such as a restart scan posts for what it
    // found), or a message whose transaction left it while the message was
    // on its way: nothing is left to give the plug-in. The role that holds
    // such a message waits for its end and is told to give it back.
    YIXFWK_TRACE("operation", "no TID for a delivered event");
    if (message && message->message) giveBack(*event);
    reportDroppedEvent(type, event->tid, "its transaction is no longer in the work queue",
                       config()->getName());
    transaction.reset();
    current.type = 0;
    result = 0;
    return;
  }
  if (found != 0) {
    YIXFWK_TRACE("operation", "cannot find TID");
    reportPlugInStop("Cannot find the transaction of a delivered event", config()->getName());
    transaction.reset();
    set_trigger_status(true, 2);
    error = kUnexpected;
    result = kAbort;
    return;
  }
  current.type = type;
  current.origin = event->origin;
  current.target = event->target;
  current.code = event->code;
  std::memcpy(current.tid, event->tid, sizeof current.tid);
  current.message = message ? message->message : nullptr;
  current.keeper = message ? message->keeper : nullptr;
  result = 0;
}

int PlugInSynchronizer::suspend(const long* wait) {
  if (config()->GetState() == yixStateRun) config()->SetState(yixStateSuspend);
  auto restore = [this] {
    if (config()->GetState() == yixStateSuspend) config()->SetState(yixStateRun);
  };
  for (;;) {
    while (yixTriggerEvent* first = queuedEvent(1)) {
      const int type = first->type;
      removeQueued(first);
      if (type == 55) continue;
      if (type == 62) {
        config()->incMsgsSuppressed();
        continue;
      }
      if (type == 59) {
        if (queuedEvent(1)) continue;
        reportInserts(0x18, {"Shell/PlugIn", text(config()->getName())});
        restore();
        return 0;
      }
      set_trigger_status(true, 3);
      restore();
      error = kUnexpected;
      return kAbort;
    }
    // Busy stays set: no work is handed over while suspended.
    thread().thread_wait(wait ? *wait : 0);
    if (ending()) {
      restore();
      error = kStopping;
      return kAbort;
    }
    if (wait && !queuedEvent(1)) {
      restore();
      return kSuspend;
    }
  }
}

}  // namespace yixfwk
