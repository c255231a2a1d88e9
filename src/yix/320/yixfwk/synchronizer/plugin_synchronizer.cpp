#include "synchronizer/plugin_synchronizer.h"

#include <cstring>
#include <string>

#include "common/fwk_trace.h"
#include "roles/dispatcher_reports.h"
#include "roles/threads/error_analysis.h"
#include "synchronizer/own_roles.h"
#include "synchronizer/plugin_guard.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_messages.h"

RAS1_DEFINE_UNIT("YIXFWK");

namespace yixfwk {

namespace {

bool sameTid(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, kYixIdLength) == 0; }

}  // namespace

PlugInSynchronizer::PlugInSynchronizer(yixSynchronizerConfig* config, const KString& element,
                                       int opMode, yixDispatcher* dispatcher, yixPlugInLib* library)
    : yixSynchronizer(config, dispatcher), mode(opMode), element_(element), library_(library) {
  // After every member: the shell sets the direction under the mutex.
  shell_ = std::make_unique<yixShell>(this);
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  if (dispatcher && dispatcher->descriptor())
    storage = std::make_unique<yixStorage>(dispatcher->descriptor());
}

PlugInSynchronizer::~PlugInSynchronizer() {
  joinWorker();
  if (plugIn_ && library_)
    guardPlugInCall("The plug-in library", config()->getName(),
                    [this] { library_->destroyPlugIn(plugIn_); });
  plugIn_ = nullptr;
  shell_.reset();
  roles_.reset();
  dropQueued();
  releaseWip();
}

void PlugInSynchronizer::releaseWip() {
  std::vector<std::unique_ptr<yixTransactionEvent>> gone;
  {
    std::lock_guard<std::mutex> lock(wipMutex);
    gone.swap(wip);
  }
  // The plug-in's messages on the list are the shell's shares of them: an
  // event a role still holds keeps its own.
  gone.clear();
}

yixTransaction* PlugInSynchronizer::createdTransaction(const unsigned char* tid) {
  for (auto& entry : created)
    if (std::memcmp(entry.transaction->getTID(), tid, kYixIdLength) == 0)
      return entry.transaction.get();
  return nullptr;
}

int PlugInSynchronizer::storeCreated() {
  if (created.empty()) return 0;
  std::vector<Created> stored;
  stored.swap(created);
  int rc = 0;
  // The flush as asked, records on a connection of their own too: in the
  // modes that create transactions the synchronizer's connection holds no
  // message, so this commit lets none go, and the commit that sends a
  // created transaction's first message (or stores its request) waits for
  // the disk, carrying these records with it.
  for (auto& entry : stored) {
    rc = storage->createTID(hpyl, entry.transaction.get(), &sync, entry.flush);
    if (rc != 0) break;
  }
  if (rc == 0) rc = storage->commit(hpyl, &sync);
  if (rc != 0) storage->rollback(hpyl, &sync);
  return rc;
}

bool PlugInSynchronizer::holdsUncommittedRequest() const {
  return roles_ && roles_->holdsRequest();
}

void PlugInSynchronizer::setDirection(int direction) {
  std::lock_guard<std::mutex> lock(stateMutex_);
  direction_ = direction;
}

void PlugInSynchronizer::setBusy(bool busy) {
  std::lock_guard<std::mutex> lock(stateMutex_);
  busy_ = busy;
}

bool PlugInSynchronizer::evalEvent(yixTriggerEvent* event) {
  // Asked to stop, the synchronizer takes no new work: it stays with the
  // dispatcher, which gives it back to its owner. Replies and control
  // events still come.
  const bool stopAsked = thread().status() == yixThread::kStopRequested;
  std::lock_guard<std::mutex> lock(stateMutex_);
  if (stopAsked && (event->type == 1 || event->type == 2 || event->type == 3 || event->type == 25))
    return false;
  switch (event->type) {
    case 1:
    case 2:
      if (busy_ || !(direction_ & 1)) return false;
      busy_ = true;
      return true;
    case 3:
      if (busy_ || !(direction_ & 2)) return false;
      busy_ = true;
      return true;
    case 22:
    case 23: {
      auto* reply = dynamic_cast<yixTransactionEvent*>(event);
      if (reply && sameTid(reply->tid, awaited_)) return true;
      YIXFWK_TRACE("evalEvent", "Synchronizer got unexpected response to wait");
      return false;
    }
    case 25:
      if (busy_) return false;
      busy_ = true;
      return true;
    case 44:
      return true;
    case 55:
    case 59:
    case 62:
      busy_ = true;
      return true;
    default:
      YIXFWK_TRACE("evalEvent", "Synchronizer got unexpected eventType [%d]", event->type);
      return false;
  }
}

bool PlugInSynchronizer::ending() {
  const int status = trigger_status();
  return status == 2 || status == 3 || thread().status() == yixThread::kStopRequested;
}

bool PlugInSynchronizer::waitBeforeRetry(std::chrono::milliseconds pause) {
  return waitPause(pause, [this] { return !ending(); });
}

bool PlugInSynchronizer::endingOnRequest() {
  return trigger_status() == 2 || thread().status() == yixThread::kStopRequested;
}

bool PlugInSynchronizer::receivesItself() const {
  return mode == yixDispatcherConfig::Coupled || mode == yixDispatcherConfig::Interlocked;
}

bool PlugInSynchronizer::connect() {
  if (receivesItself()) {
    // Its own messaging element, not looked up in its parents.
    KString own;
    if (!config()->GetVelaBE(&own)) return false;
    element_ = own;
  } else if (mode != yixDispatcherConfig::Synchronous &&
             mode != yixDispatcherConfig::Asynchronous) {
    return false;
  }
  PYLAPPDEF app{};
  app.Signature = PYLAPPDEF_SIGNATURE;
  app.Version = 3;
  std::snprintf(app.Name, sizeof app.Name, "%s", text(element_));
  if (!pylServerInitialize(&app, &hpyl)) {
    yixExcept::instance().recordLastVelaError();
    return false;
  }
  // Receiving for itself, it reports its messaging failures like a server.
  if (receivesItself() && !runsErrorAnalysis(hpyl)) {
    reportFrameworkError(0x80000045, app.Name);
    pylTerminate(&hpyl);
    hpyl = 0;
    return false;
  }
  if (!storage || storage->open(hpyl) != 0) {
    pylTerminate(&hpyl);
    hpyl = 0;
    return false;
  }
  return true;
}

void PlugInSynchronizer::closeAndDeregister(bool checkClose) {
  if (storage) storage->close(hpyl);
  if (hpyl) {
    const bool closed = pylTerminate(&hpyl) != 0;
    // Nothing is tried again after a close, and the synchronizer has ended
    // by then: the options' wait, taken on its stop, ends at once.
    if (checkClose && !closed) {
      yixOptionsRetry closing(
          [this](std::chrono::milliseconds pause) { return waitBeforeRetry(pause); });
      yixExcept::instance().vela(hpyl, "SyncClose", 9, 0, nullptr, &closing, config());
    }
    hpyl = 0;
  }
  endAndDeregister();
}

void PlugInSynchronizer::endAndDeregister() {
  // Ended, it says so: a status shows it, and a pause of it is refused.
  config()->SetState(yixStateStop);
  if (owner()->deregisterSynchronizer(this) != 0)
    YIXFWK_TRACE("procedure", "Synchronizer could not deregister!");
}

std::unique_ptr<yixTriggerEvent> PlugInSynchronizer::waitForStart() {
  for (;;) {
    if (ending()) return nullptr;
    if (yixTriggerEvent* first = queuedEvent(1)) {
      std::unique_ptr<yixTriggerEvent> start;
      if (first->type == YIX_START_EVENT)
        start.reset(yixCopyEventByType(*first));
      else
        YIXFWK_TRACE("procedure", "Synchronizer got unexpected startup event!");
      removeQueued(first);
      return start;
    }
    thread().thread_wait(0);
  }
}

int PlugInSynchronizer::procedure(void*) {
  if (!connect()) {
    endAndDeregister();
    return 0;
  }
  config()->SetStatusText("");
  const std::unique_ptr<yixTriggerEvent> begin = waitForStart();
  if (!begin) {
    closeAndDeregister(false);
    return 0;
  }
  if (receivesItself()) {
    roles_ = std::make_unique<OwnRoles>(config(), owner(), mode, hpyl, storage.get(), this,
                                        &stopCancel());
    roles_->start(*begin);
  }
  KString name(owner()->name());
  // A library or plug-in that throws has ended its plug-in: what it held is
  // given back below as at any end, and the dispatcher hears of the end.
  const bool answered = guardPlugInCall("The plug-in library", config()->getName(), [&] {
    plugIn_ = library_ ? library_->createPlugIn(name, config(), shell_.get()) : nullptr;
  });
  if (plugIn_) {
    config()->SetState(yixStateRun);
    {
      // Cleared however the start ends, a thread's stop included.
      struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
      } running(runsPlugIn_);
      guardPlugInCall("The plug-in", config()->getName(), [this] { plugIn_->start(); });
    }
    // What the plug-in created last is stored as its create would have.
    storeCreated();
  } else if (answered) {
    reportInserts(0x80000066, {"Dispatcher", text(owner()->name())});
    reportUncreatedReason();
  }
  if (trigger_status() != 3) shell_->killWIP();
  set_trigger_status(true, 3);
  thread().set_thread_status(true, yixThread::kStopped);
  dropQueued();
  // What the plug-in's last calls left in the unit (a take whose commit
  // never came) goes back, and the work queue's lock with it: a purge of
  // the roles would otherwise wait for it for good. A request the importer
  // still holds goes back to its queue; the roles give their buffers back
  // while the connection is open.
  if (storage) storage->rollback(hpyl, &sync);
  roles_.reset();
  closeAndDeregister(true);
  return 0;
}

void PlugInSynchronizer::reportUncreatedReason() {
  // The library's words on why, as it left them in the element's status
  // text (which the status tool shows too).
  const KString reason = config()->GetStatusText();
  const std::string what = std::string("The plug-in library gave no plug-in (") +
                           (reason.IsEmpty() ? "it gave no reason" : text(reason)) + ")";
  reportPlugInStop(what.c_str(), config()->getName());
}

void PlugInSynchronizer::dropQueued() {
  while (yixTriggerEvent* left = queuedEvent(1)) {
    if (left->type == 62) config()->incMsgsSuppressed();
    removeQueued(left);
  }
}

}  // namespace yixfwk
