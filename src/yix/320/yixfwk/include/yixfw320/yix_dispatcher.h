// A dispatcher runs one configured dispatcher of a connector on a thread of
// its own: it owns the work queue, creates its servers, clients and
// synchronizers, recovers the work queue at start and then routes every
// event between them. Other threads only post events to it (event; a
// component's reply goes straight to the synchronizer that waits for it, and
// in the Synchronous mode a commit straight to the server whose importer
// holds the request) or, as a synchronizer, call deregisterSynchronizer and
// getSynchronizerEvent.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320/yix_component.h"
#include "yixfw320/yix_recoverable.h"
#include "yixfw320/yix_synchronizer.h"
#include "yixfw320/yix_triggerable.h"
#include "yixfw320/yix_work_queue_recovery.h"
#include "yixfw320_export.h"
#include "yixshr/yix_config_elements.h"

class yixManager;
class yixPlugInLib;
class yixStorage;
class yixStorageDescriptor;

// What a dispatcher builds its parts with: the role threads of its
// components (the standard ones when empty), its synchronizers and the
// plug-in library's connect (an empty one accepts every restart).
struct yixDispatcherParts {
  yixRoleFactory roles;
  yixSynchronizerFactory synchronizers;
  yixWorkQueueRecovery::Connect connect;
};

class YIXFW320_EXPORT yixDispatcher : public yixRecoverable {
 public:
  enum RunState : int {
    kRunning = 1,
    kPaused = 2,
    kShuttingDown = 3,        // the synchronizers were asked to stop
    kSynchronizersEnded = 4,  // every synchronizer has ended
    kStopping = 5             // the servers and clients were asked to stop
  };
  // How long each stage of a stop may take before the rest is forced.
  static constexpr int64_t kStopBudgetMs = 11000;
  // The states of a stop under way, which no start or pause undoes.
  static bool stopsIn(int state) {
    return state == kShuttingDown || state == kSynchronizersEnded || state == kStopping;
  }

  // methods: the manager's list of inline services, handed to the roles.
  yixDispatcher(yixDispatcherConfig* config, yixManager* manager, yixDispatcherParts parts,
                const yixILSArray* methods = nullptr);
  // Joins the thread first: nothing of the dispatcher goes while it runs.
  ~yixDispatcher() override;

  // Reads the work-queue settings and starts the thread: 0 or the thread
  // start's result, -1 on a configuration failure (no thread then).
  int start(const KString* controlElement, yixPlugInLib* library, HPYL* managerConnection);

  // Queues an event for the dispatcher thread, which owns it from then on;
  // -1 (still the caller's) once the dispatcher has finished.
  int event(yixTriggerEvent* event, bool priority) override;
  // Orderly: the stop sequence (synchronizers, then servers and clients);
  // forced: everything is ended at once. From another thread it is posted
  // to the dispatcher thread, which alone touches the components.
  int end(bool orderly) override;
  int procedure(void* argument) override;
  int process_event(yixTriggerEvent* event, yixComponent* component) override;
  bool carriesWork(int32_t) const override { return false; }

  // A synchronizer whose thread ends posts itself for destruction; -1 for
  // null.
  int deregisterSynchronizer(yixSynchronizer* synchronizer);
  // The first deferred event the synchronizer accepts, taken off the
  // deferred list (the caller's), or null.
  yixTriggerEvent* getSynchronizerEvent(yixSynchronizer* synchronizer);
  // 1: the configured server of that name, 2: the client; else null.
  const KString* getVelaComponentName(int kind, const char* name) const;
  // For the manager's thread: whether the component of the kind (0 server,
  // 1 client, 2 synchronizer) and name runs, so that a start of it would be
  // refused. True only when sure: the dispatcher runs with its components
  // started, routes nothing now and holds no queued event that starts,
  // stops or ends one, and the component is there, not ended and not
  // stopped by name.
  bool runsNamed(int kind, const char* name);
  // For the manager's thread: whether the component of the kind and name
  // was stopped by name and has not ended yet, so that a pause or continue
  // of it would be left undone. True only when sure: the dispatcher routes
  // nothing now.
  bool stopsNamed(int kind, const char* name);
  // For the manager's thread: whether the configured component of the kind
  // and name has ended in the running dispatcher, so that a stop of it
  // would only be reported as invalid. True only when sure, as runsNamed,
  // and the component's object is gone.
  bool endedNamed(int kind, const char* name);
  // For the manager's thread: whether the dispatcher is on its way out (its
  // stop is under way, or its thread has ended), so that a start, pause or
  // continue asked of it now would be lost.
  bool ends();
  // For the manager's thread: whether a start of one of its components
  // reached the dispatcher on its way out. The manager starts the whole
  // dispatcher again once it has ended, as for a start asked while it ends.
  bool startAskedDuringEnd();

  // Waits until the thread has finished; false when the time ran out.
  bool waitForEnd(int64_t milliseconds);
  bool finished();
  // The component whose threads the dispatcher's thread waits to join
  // ("Shell/PlugIn P"), empty when none: what a stop that gives up names.
  std::string waitingToJoin();
  int runState();
  const KString& name() const { return config_->getName(); }
  yixDispatcherConfig* config() const { return config_; }
  yixStorageDescriptor* descriptor() const { return descriptor_.get(); }
  yixStorage* storage() const { return ownStorage_.get(); }
  // The manager's list of inline services (may be null).
  const yixILSArray* inlineMethods() const { return methods_; }
  const KString& controlElement() const { return controlElement_; }
  // The transactions that survived the restart scan, newest first; the
  // start event carries them. Written by the dispatcher thread before it
  // starts its components.
  const std::vector<yixConnectRecord>& transactionList() const { return transactions_; }
  yixStartEvent* createStartEvent() const;

 private:
  // The roles' start on their start event, beside the manager's start above.
  using yixRecoverable::start;

  struct Deferred;
  class Routing;
  friend class Routing;

  // Under the mutex: whether the named component's object stays as it is
  // for now, for runsNamed and endedNamed.
  bool componentsSettled(int kind, const char* name) const;
  void disconnect();
  int initComponents(yixDispatcherConfig::URDOPMODE mode);
  int startComponents();
  int cleanupStorage();
  bool checkActiveComponents();
  void operation(int64_t waitMs);
  // Runs one stage of a stop within its budget; false once it is spent.
  bool budgetedOperation(int64_t& stageStart);
  int endOnThread(bool orderly);
  int rollbackDeferred();
  void destroyRemaining();
  // Deletes a component, noting it while its destructor joins its threads.
  template <class Component>
  void destroyNoted(const char* kind, const KString& name, Component* component);
  // Destroys the servers and clients, or only those whose threads never ran.
  void destroyComponents(bool onlyIdle);
  void setRunState(int state);
  void settle(bool settled);
  // A component's reply (22, 23) handed on the replying thread to the
  // synchronizer that waits for it; false leaves it to the queue, whose
  // routing reports what cannot be delivered.
  bool replyDirectly(yixTriggerEvent* event);
  // In the Synchronous mode a synchronizer's user data (15) and commit (20)
  // handed on its thread to the component it named as target: the server
  // whose importer holds the request, or for a response the client whose
  // responder holds it; false leaves it to the queue and the owner the
  // work queue names.
  bool forwardDirectly(yixTriggerEvent* event);
  // In the Synchronous mode a component's request (1, 2) or response (3)
  // handed on its thread to the first synchronizer that takes it; false
  // leaves it to the queue, whose routing defers what none takes.
  bool offerDirectly(yixTriggerEvent* event);
  // The server, or for a response the client, that the work names as
  // target; null for any other. Under lifeMutex_.
  yixVelaComponent* holderNamed(const yixTransactionEvent& work);
  // Accepting, with nothing queued and nothing being routed; under mutex_.
  bool idle() const;
  // Set or clear a synchronizer, server or client of the configuration
  // under lifeMutex_, which a direct hand-over holds: none goes meanwhile.
  void placeSynchronizer(yixSynchronizerConfig& config, yixSynchronizer* synchronizer);
  void placeServer(yixServerConfig& config, yixServer* server);
  void placeClient(yixClientConfig& config, yixClient* client);

  yixDispatcherConfig* config_;
  yixManager* manager_;
  yixDispatcherParts parts_;
  KString controlElement_;
  yixPlugInLib* library_ = nullptr;
  HPYL* managerConnection_ = nullptr;
  std::unique_ptr<yixStorageDescriptor> descriptor_;
  std::unique_ptr<yixStorage> ownStorage_;
  yixDispatcherConfig::URDOPMODE mode_ = yixDispatcherConfig::Synchronous;
  std::vector<yixConnectRecord> transactions_;

  // The dispatcher's own mutex: run state, queue, deferred list and every
  // walk over the synchronizers.
  std::mutex mutex_;
  int dispatchState_ = 0;
  bool accepting_ = false;
  // The Synchronous mode's direct hand-over of commits and announced work
  // (forwardDirectly, offerDirectly).
  bool routesDirectly_ = false;
  // The thread is routing an event it took off the queue. A direct
  // hand-over waits for an empty queue and no routing, so it never
  // overtakes what its poster queued before.
  bool routing_ = false;
  // The components are started and not yet being destroyed: only the
  // routing of an event changes them meanwhile.
  bool settled_ = false;
  std::deque<std::unique_ptr<yixTriggerEvent>> queue_;
  std::deque<std::unique_ptr<yixTriggerEvent>> deferred_;

  // Held by a direct hand-over from the lookup of its synchronizer or
  // server to the hand-over, and by the dispatcher thread to set or clear
  // one; taken before mutex_.
  std::mutex lifeMutex_;

  std::mutex endMutex_;
  std::condition_variable endCondition_;
  bool finished_ = false;
  std::string waitingToJoin_;
  // Under mutex_: see startAskedDuringEnd.
  bool startAskedDuringEnd_ = false;

  // On the dispatcher thread only, by kind (0 server, 1 client, 2
  // synchronizer) and name: the components stopped by name that have not
  // ended yet, and those of them a start was asked for meanwhile, started
  // once they have ended.
  using NamedComponent = std::pair<int, std::string>;
  std::set<NamedComponent> stoppingByName_;
  std::set<NamedComponent> startsAfterEnd_;
};
