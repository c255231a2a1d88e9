#include "oslayer/own_wait_cancel.h"
#include "pyl/pyl.h"
#include "yixfw320/yix_component.h"
#include "yixfw320/yix_recoverable.h"
#include "yixfw320/yix_storage.h"

bool yixRecoverable::keepRunning() {
  const int trigger = trigger_status();
  const int thread = this->thread().status();
  const bool running =
      trigger == 1 && (thread == yixThread::kRunning || thread == yixThread::kWaiting);
  // An orderly stop waits for the transaction in progress.
  return running || (trigger == 2 && inTransaction_);
}

void yixRecoverable::loop(yixVelaComponent& component, const Body& body) {
  while (keepRunning()) {
    // A stop lifts a pause: the events that end the transaction in hand
    // (the stop's own rollback of it, say) were held back while paused,
    // and the stop would wait for that end until its budget ran out. The
    // role takes no new message once asked to stop.
    if (runState_ == yixRolePaused && trigger_status() == 2) {
      runState_ = yixRoleRunning;
      skip_ = 1;
    }
    if (yixTriggerEvent* event = queuedEvent(skip_)) {
      const int rc = process_event(event, &component);
      if (rc != YIX_SKIP) removeQueued(event);
      if (rc == YIX_ABORT) return;
      continue;
    }
    // A stop cancelled the gets (a stop signal all of them): no new one.
    if (body.receives && runState_ == yixRoleRunning && !inTransaction_ && !pylWaitsCancelled() &&
        !getsCancel().raised()) {
      if (receive(component) == YIX_ABORT) return;
      continue;
    }
    // Events signal the thread; a signal given since the look above
    // makes this return at once.
    thread().thread_wait(0);
  }
}

void yixRecoverable::closeConnection(const char* label) {
  if (storage_) {
    storage_->rollback(hpyl_, &sync_);
    storage_->close(hpyl_);
  }
  closeTheme(label);
  if (hpyl_ && !pylTerminate(&hpyl_)) reportVela(label);
  hpyl_ = 0;
}

void yixRecoverable::answerLeftOver(yixVelaComponent& component) {
  while (yixTriggerEvent* event = queuedEvent(1)) {
    if (carriesWork(event->type)) reply(component, *event, YIX_REPLY_FAILED, YIX_NOT_DELIVERABLE);
    removeQueued(event);
  }
}

int yixRecoverable::runBody(void* argument, const Body& body) {
  auto* component = static_cast<yixVelaComponent*>(argument);
  status_ = component->config();
  const char* element = static_cast<const char*>(component->elementName());
  if (connectToVela(body.label, element, body.server, true, status_, storage_) == YIX_DONE) {
    status_->SetStatusText("");
    loop(*component, body);
    endTransaction();
    set_trigger_status(true, 2);
    closeConnection(body.closeLabel);
  } else {
    set_trigger_status(true, 2);
  }
  answerLeftOver(*component);
  thread().set_thread_status(true, yixThread::kStopped);
  // From here the dispatcher may destroy the component and this thread's
  // object with it.
  component->deregister();
  return 0;
}
