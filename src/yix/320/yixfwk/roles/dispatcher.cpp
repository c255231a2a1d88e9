// The dispatcher's life: its start, the thread with its stop stages and
// their budgets, the creation of its components and their end.
#include "yixfw320/yix_dispatcher.h"

#include <algorithm>
#include <cstdio>

#include "dispatcher_lookup.h"
#include "dispatcher_reports.h"
#include "dispatcher_settings.h"
#include "oslayer/clock.h"
#include "yixfw320/yix_role_threads.h"
#include "yixfw320/yix_storage.h"

namespace {

using yixfwk::reportInserts;
using yixfwk::text;

// A stop posted from another thread that must not wait for the stages.
constexpr int32_t kForcedStop = -48;
constexpr int32_t kStop = 48;
// Waits within a budget are cut into slices, so a budget follows the
// process clock even while no event comes.
constexpr int64_t kBudgetSliceMs = 100;

}  // namespace

yixDispatcher::yixDispatcher(yixDispatcherConfig* config, yixManager* manager,
                             yixDispatcherParts parts, const yixILSArray* methods)
    : yixRecoverable(0, nullptr, methods),
      config_(config),
      manager_(manager),
      parts_(std::move(parts)) {
  if (!parts_.roles) parts_.roles = yixStandardRoles(methods);
}

yixDispatcher::~yixDispatcher() { joinWorker(); }

int yixDispatcher::start(const KString* controlElement, yixPlugInLib* library,
                         HPYL* managerConnection) {
  config_->SetState(yixStateStart);
  if (controlElement) controlElement_ = *controlElement;
  library_ = library;
  managerConnection_ = managerConnection;

  yixfwk::WorkQueueSettings settings;
  if (yixfwk::readWorkQueueSettings(*config_, &settings) != 0) return -1;
  descriptor_ = std::make_unique<yixStorageDescriptor>(
      settings.count ? text(settings.name) : nullptr, settings.persistent, settings.count,
      static_cast<uint32_t>(std::min<unsigned long>(settings.cacheSize, UINT32_MAX)));
  descriptor_->setElement(text(settings.element));
  if (!descriptor_->cache()) {
    reportInserts(0x80000039, {text(name())});
    descriptor_.reset();
    return -1;
  }
  ownStorage_ = std::make_unique<yixStorage>(descriptor_.get());
  storage_ = ownStorage_.get();

  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = true;
  }
  int rc = yixTriggerable::start(nullptr);
  if (rc != 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = false;
    return rc;
  }
  config_->SetState(yixStateRun);
  return rc;
}

int yixDispatcher::event(yixTriggerEvent* event, bool priority) {
  if (!event) {
    yixfwk::reportFrameworkError(0x8000000C, "Unexpected NULL event");
    return -1;
  }
  // A write waiting for room on the work queue's disk (on this thread or a
  // component's) would hold the stop up for as long as the disk is full.
  if ((event->type == kStop || event->type == kForcedStop) && descriptor_) descriptor_->stopWaits();
  if (!priority && !thread().isOwnThread() &&
      (replyDirectly(event) || forwardDirectly(event) || offerDirectly(event)))
    return 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_) return -1;
    if (priority)
      queue_.emplace_front(event);
    else
      queue_.emplace_back(event);
  }
  if (!thread().isOwnThread()) thread().signal_thread();
  return 0;
}

int yixDispatcher::end(bool orderly) {
  if (thread().isOwnThread()) return endOnThread(orderly);
  // The components belong to the dispatcher thread: it ends them itself.
  auto* stop = new yixTriggerEvent;
  stop->type = orderly ? kStop : kForcedStop;
  if (event(stop, !orderly) == 0) return 0;
  delete stop;
  return -5;
}

int yixDispatcher::runState() {
  std::lock_guard<std::mutex> lock(mutex_);
  return dispatchState_;
}

void yixDispatcher::setRunState(int state) {
  std::lock_guard<std::mutex> lock(mutex_);
  dispatchState_ = state;
}

bool yixDispatcher::finished() {
  std::lock_guard<std::mutex> lock(endMutex_);
  return finished_;
}

std::string yixDispatcher::waitingToJoin() {
  std::lock_guard<std::mutex> lock(endMutex_);
  return waitingToJoin_;
}

template <class Component>
void yixDispatcher::destroyNoted(const char* kind, const KString& name, Component* component) {
  {
    std::lock_guard<std::mutex> lock(endMutex_);
    waitingToJoin_ = std::string(kind) + " " + text(name);
  }
  delete component;
  std::lock_guard<std::mutex> lock(endMutex_);
  waitingToJoin_.clear();
}

bool yixDispatcher::waitForEnd(int64_t milliseconds) {
  std::unique_lock<std::mutex> lock(endMutex_);
  return endCondition_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return finished_; });
}

void yixDispatcher::disconnect() {
  if (!hpyl_) return;
  storage_->close(hpyl_);
  pylTerminate(&hpyl_);
}

int yixDispatcher::procedure(void*) {
  if (connectToVela("Dispatcher", text(controlElement_), true, true, config_, storage_) == 0) {
    setRunState(kRunning);
    mode_ = yixfwk::readOpMode(*config_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      routesDirectly_ = mode_ == yixDispatcherConfig::Synchronous;
    }
    if (initComponents(mode_) != 0 || cleanupStorage() != 0 || startComponents() != 0)
      endOnThread(true);
    settle(true);
    int64_t stageStart = -1;
    int stage = 0;
    while (checkActiveComponents()) {
      const int state = runState();
      if (state != kShuttingDown && state != kStopping) {
        operation(0);
        continue;
      }
      if (state != stage) stageStart = osl::wallClockMillis();
      stage = state;
      if (budgetedOperation(stageStart)) continue;
      if (state == kStopping) break;
      reportInserts(0x8000004F, {text(name())});
      endOnThread(false);
    }
    settle(false);
    // A spent budget leaves components whose threads were forced: they go
    // only after their threads have returned.
    destroyRemaining();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = false;
    queue_.clear();
    deferred_.clear();
  }
  set_trigger_status(true, 3);
  disconnect();
  reportInserts(0x19, {"Dispatcher", text(name())});
  config_->SetState(yixStateStop);
  thread().set_thread_status(true, yixThread::kStopped);
  {
    std::lock_guard<std::mutex> lock(endMutex_);
    finished_ = true;
  }
  endCondition_.notify_all();
  return 0;
}

bool yixDispatcher::budgetedOperation(int64_t& stageStart) {
  const int64_t now = osl::wallClockMillis();
  // A clock set back during a stage starts its budget again: the stop may
  // take one more budget, never the length of the step.
  if (now < stageStart) stageStart = now;
  const int64_t left = kStopBudgetMs - (now - stageStart);
  if (left <= 0) return false;
  operation(std::min(left, kBudgetSliceMs));
  return true;
}

void yixDispatcher::operation(int64_t waitMs) {
  std::unique_ptr<yixTriggerEvent> next;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!queue_.empty()) {
      next = std::move(queue_.front());
      queue_.pop_front();
      routing_ = true;
    }
  }
  if (!next) {
    thread().thread_wait(static_cast<long>(waitMs));
    return;
  }
  if (next->type == kForcedStop || process_event(next.get(), nullptr) == -3) endOnThread(false);
  std::lock_guard<std::mutex> lock(mutex_);
  routing_ = false;
}

int yixDispatcher::initComponents(yixDispatcherConfig::URDOPMODE mode) {
  bool failed = false;
  for (int i = 0; i < config_->getNumServers(); ++i) {
    yixServerConfig* server = nullptr;
    if (!config_->getServerConfig(i, &server) || !server) {
      reportInserts(0x8000001E, {"dispatcher", "server"});
      failed = true;
      continue;
    }
    placeServer(*server, new yixServer(server, mode, this, descriptor_.get(), parts_.roles));
  }
  for (int i = 0; i < config_->getNumClients(); ++i) {
    yixClientConfig* client = nullptr;
    if (!config_->getClientConfig(i, &client) || !client) {
      reportInserts(0x8000001E, {"dispatcher", "client"});
      failed = true;
      continue;
    }
    placeClient(*client, new yixClient(client, mode, this, descriptor_.get(), parts_.roles));
  }
  if (config_->getNumSynchronizers() == 0) {
    reportInserts(0x8000003A, {text(name())});
    failed = true;
  }
  for (int i = 0; i < config_->getNumSynchronizers(); ++i) {
    yixSynchronizerConfig* sync = nullptr;
    if (!config_->getSynchronizerConfig(i, &sync) || !sync) {
      reportInserts(0x8000001E, {"dispatcher", "synchronizer"});
      failed = true;
      continue;
    }
    std::unique_ptr<yixSynchronizer> made;
    if (parts_.synchronizers)
      made = parts_.synchronizers(sync, controlElement_, mode, this, library_);
    if (!made || made->start(nullptr) != 0) {
      failed = true;
      continue;
    }
    placeSynchronizer(*sync, made.release());
  }
  if (failed) return -1;
  return yixfwk::opModeFits(mode, config_->getNumServers(), config_->getNumClients()) ? 0 : -1;
}

int yixDispatcher::cleanupStorage() {
  yixWorkQueueRecovery recovery(descriptor_.get(), storage_, hpyl_, &sync_, text(name()));
  auto post = [this](std::unique_ptr<yixTriggerEvent> posted) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(posted));
  };
  auto connect = [this](const char* dispatcher, int count, XactDescTag* entries) {
    return parts_.connect ? parts_.connect(dispatcher, count, entries) : 0;
  };
  int rc = recovery.cleanupStorage(post, connect);
  if (rc != 0) {
    reportInserts(0x8000003B, {text(name())});
    return rc;
  }
  transactions_ = recovery.transactionList();
  return 0;
}

yixStartEvent* yixDispatcher::createStartEvent() const {
  auto* start = new yixStartEvent;
  start->transactions = transactions_.data();
  start->count = static_cast<uint32_t>(transactions_.size());
  return start;
}

int yixDispatcher::startComponents() {
  int rc = 0;
  auto send = [this, &rc](auto&, yixVelaComponent& component) {
    std::unique_ptr<yixTriggerEvent> start(createStartEvent());
    if (component.event(start.get()) == 0)
      start.release();
    else
      rc = -1;
  };
  yixfwk::forEachServer(*config_, send);
  yixfwk::forEachClient(*config_, send);
  std::vector<yixSynchronizer*> syncs;
  yixfwk::forEachSynchronizer(*config_,
                              [&syncs](auto&, yixSynchronizer& s) { syncs.push_back(&s); });
  for (yixSynchronizer* sync : syncs) {
    std::unique_ptr<yixTriggerEvent> start(createStartEvent());
    bool accepted;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      accepted = sync->evalEvent(start.get());
    }
    if (accepted && sync->event(start.get(), false) == 0)
      start.release();
    else
      rc = -1;
  }
  return rc;
}

bool yixDispatcher::checkActiveComponents() {
  bool any = false;
  auto mark = [&any](auto&, auto&) { any = true; };
  yixfwk::forEachServer(*config_, mark);
  yixfwk::forEachClient(*config_, mark);
  yixfwk::forEachSynchronizer(*config_, mark);
  return any;
}

int yixDispatcher::endOnThread(bool orderly) {
  if (!orderly) {
    setRunState(kStopping);
    yixfwk::forEachServer(*config_, [](auto&, yixServer& s) { s.shutdown(false); });
    yixfwk::forEachClient(*config_, [](auto&, yixClient& c) { c.shutdown(false); });
    yixfwk::forEachSynchronizer(*config_, [](auto&, yixSynchronizer& s) { s.end(false); });
    // A component whose threads never started posts no ended event.
    destroyComponents(true);
    return 0;
  }
  const int state = runState();
  if (state == kStopping) return 0;
  if (state == kSynchronizersEnded) {
    // The deferred work goes back first: a role that was asked to stop
    // takes no more events.
    int rc = rollbackDeferred();
    yixfwk::forEachServer(*config_, [](auto&, yixServer& s) { s.shutdown(true); });
    yixfwk::forEachClient(*config_, [](auto&, yixClient& c) { c.shutdown(true); });
    // A component whose threads never started posts no ended event.
    destroyComponents(true);
    setRunState(kStopping);
    return rc;
  }
  // A plug-in's synchronizer finishes what it handed over before it ends;
  // the budget below forces those that do not.
  bool anySynchronizer = false;
  yixfwk::forEachSynchronizer(*config_, [&anySynchronizer](auto&, yixSynchronizer& s) {
    anySynchronizer = true;
    s.stopInOrder();
  });
  setRunState(kShuttingDown);
  // Nothing to wait for: the servers and clients are next.
  if (anySynchronizer) return 0;
  setRunState(kSynchronizersEnded);
  return endOnThread(true);
}

void yixDispatcher::destroyComponents(bool onlyIdle) {
  // Each is taken out of its configuration before it goes; its destructor
  // joins its threads.
  yixfwk::forEachServer(*config_, [this, onlyIdle](yixServerConfig& config, yixServer& server) {
    if (onlyIdle && server.running()) return;
    placeServer(config, nullptr);
    destroyNoted("Server", config.getName(), &server);
  });
  yixfwk::forEachClient(*config_, [this, onlyIdle](yixClientConfig& config, yixClient& client) {
    if (onlyIdle && client.running()) return;
    placeClient(config, nullptr);
    destroyNoted("Client", config.getName(), &client);
  });
}

void yixDispatcher::destroyRemaining() {
  yixfwk::forEachSynchronizer(*config_,
                              [this](yixSynchronizerConfig& config, yixSynchronizer& sync) {
                                sync.forceEnd();
                                placeSynchronizer(config, nullptr);
                                destroyNoted("Shell/PlugIn", config.getName(), &sync);
                              });
  destroyComponents(false);
}
