// The synchronizer that runs one plug-in: its thread connects, waits for the
// dispatcher's start event, creates the plug-in through the library and
// runs it; everything the plug-in asks of the framework comes back through
// its yixShell into the operations here. In the Synchronous and
// Asynchronous modes the dispatcher hands the work over; in the Coupled and
// Interlocked modes the synchronizer receives its requests itself and hands
// the plug-in's answers to its own roles (synchronizer/own_roles.h). The
// plug-in's whole life is on this thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_plugin.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_synchronizer.h"
#include "yixfw320/yix_transaction.h"

namespace yixfwk {

class OwnRoles;

inline constexpr int kSuspend = -2;
inline constexpr int kAbort = -3;
inline constexpr uint32_t kStopping = 0x5c;
inline constexpr uint32_t kInProgress = 0x8000005a;
// The outcome of a hand-over whose wait the synchronizer's end cut short:
// the owner may still carry the event out.
inline constexpr int32_t kStoppedWhileWaiting = 47;

// The shell's record of one transaction on the work-in-progress list.
class XactStatusEvent : public yixTransactionEvent {
 public:
  uint32_t direction = 0;
  uint32_t status = 0;
};

// The dismissal actions.
enum Action : int { kDiscard = 0, kDeliver = 1, kRollBack = 2, kJettison = 3, kLeave = 4 };

// What a jettison reports: the plug-in's code and its four texts (not
// owned; they outlive the send, which waits for its reply).
struct JettisonDetails {
  uint32_t reason = 0;
  const char* texts[4] = {};
};

class PlugInSynchronizer : public yixSynchronizer, public yixExceptionCounter {
 public:
  PlugInSynchronizer(yixSynchronizerConfig* config, const KString& element, int mode,
                     yixDispatcher* dispatcher, yixPlugInLib* library);
  ~PlugInSynchronizer() override;

  bool evalEvent(yixTriggerEvent* event) override;
  // Only the thread is asked to stop: a send the plug-in handed over still
  // takes its owner's reply, so the plug-in learns what went out.
  int stopInOrder() override { return askToStop(); }
  int procedure(void* argument) override;
  int process_event(yixTriggerEvent*, yixComponent*) override { return -1; }
  // The plug-in's retries wait on this thread's signal: a stop of the
  // synchronizer ends the wait at once.
  bool waitBeforeRetry(std::chrono::milliseconds pause) override;

  // The wait for work: fills result_, current_, transaction_, error_.
  void operation(const long* wait);
  int suspend(const long* wait);

  // Sends: the outcome of the hand-over (the reply's code, 47 when the
  // synchronizer stopped while waiting, 0x80000013 refused, 0x80000047
  // not allowed in the mode).
  int32_t sendVela(XactStatusEvent& status, yixMessageEvent& entry);
  // User data kept in memory, copied to the owner of the transaction's
  // unit, which writes it with its commit.
  int32_t sendUser(XactStatusEvent& status, const yixUserDataEvent& entry);
  // A jettison (type 16 for a message of the messaging core, 17 for one of
  // the plug-in's) to the transaction's owner, which reports it.
  int32_t sendJettison(XactStatusEvent& status, yixMessageEvent& entry, int32_t type,
                       const JettisonDetails& details);
  int32_t sendRollback(XactStatusEvent& status, uint32_t reason);
  // The commit, with user data of other transactions for the owner's unit;
  // flushLater and completes as yixCommitEvent's.
  int32_t sendCommit(XactStatusEvent& status, std::vector<yixCommitEvent::Item> others = {},
                     bool flushLater = false, bool completes = false);
  // The responses of several inbound transactions of the owner named by
  // the status event, put and committed in one unit of its work.
  int32_t sendAnswers(XactStatusEvent& status, std::vector<yixCommitEvent::Answer> answers,
                      bool flushLater);
  // Tells the owner that holds the request of the transaction named by
  // previous that it now goes under the status event's TID.
  int32_t sendMoved(XactStatusEvent& status, const uint8_t* previous);
  // With details the event carries the plug-in's code and texts (a
  // delivery that jettisons, reported by the owner).
  int sendEvent(uint32_t origin, const uint8_t* tid, int32_t type, int32_t code = 0,
                const JettisonDetails* details = nullptr);
  int dismissEventFromVela(XactStatusEvent& status, int action, yixMessageEvent& entry,
                           const JettisonDetails& details = {});
  int dismissEventFromPlugIn(XactStatusEvent& status, int action, yixMessageEvent& entry,
                             const JettisonDetails& details = {});

  // Its connection holds only work-queue records: it receives no
  // messages itself (not Coupled or Interlocked).
  bool holdsOnlyRecords() const { return !roles_; }
  // Stops the synchronizer: the plug-in's further calls abort.
  void stopSynchronizer() { set_trigger_status(true, 3); }
  // Ending on request (trigger status 2), or its thread asked to stop by
  // the dispatcher's orderly stop: the plug-in gets no new work and starts
  // no new transaction, but finishes what it handed over.
  bool endingOnRequest();
  // True while the plug-in's start runs on this thread.
  bool runsPlugIn() const { return runsPlugIn_; }
  uint32_t identity() { return yixIdentityOf(getName()); }

  // State the shell works on; only this thread touches it, except busy,
  // direction and the awaited TID (under stateMutex_).
  yixShell* shell() { return shell_.get(); }
  yixPlugIn* plugIn() { return plugIn_; }
  int mode = 0;
  bool suspendPending = false;
  int result = 0;
  uint32_t error = 0;
  std::unique_ptr<yixTransaction> transaction;
  yixMessageEvent current;
  std::unique_ptr<yixMessageEvent> creation;
  std::vector<std::unique_ptr<yixTransactionEvent>> wip;
  std::mutex wipMutex;
  bool dismissedZero = false;     // some dismissal answered 0
  bool dismissedPending = false;  // some dismissal answered -2
  HPYL hpyl = 0;
  PYLSYNC sync{};
  std::unique_ptr<yixStorage> storage;
  // Outbound transactions the plug-in created that are not stored yet, in
  // the order of their creation. Nothing outside this thread knows their
  // TIDs, so they wait for the shell's next work on the work queue, which
  // stores them first, all in one unit of work.
  // Each keeps the flush its creator asked for its record.
  struct Created {
    std::unique_ptr<yixTransaction> transaction;
    yixFlush flush = yixFlush::Wait;
  };
  std::vector<Created> created;
  // The created transaction of the TID, or null.
  yixTransaction* createdTransaction(const unsigned char* tid);
  // Stores every created transaction and commits: the storage's result; on
  // failure the unit is rolled back and they are gone.
  int storeCreated();
  // Coupled: the own importer holds a request the plug-in has not yet
  // committed, in the unit of work of this connection.
  bool holdsUncommittedRequest() const;
  void setDirection(int direction);
  // Empties the work-in-progress list, freeing the plug-in's messages.
  void releaseWip();

 private:
  // Coupled and Interlocked: the synchronizer receives for itself.
  bool receivesItself() const;
  bool connect();
  void closeAndDeregister(bool checkClose);
  // Marks the plug-in stopped and tells the dispatcher its thread ends.
  void endAndDeregister();
  // The start event, or null when the synchronizer ends before it came.
  std::unique_ptr<yixTriggerEvent> waitForStart();
  // The wait for work of the modes that receive for themselves.
  void receiveOwn(const long* wait);
  // Waits a slice in which the importer is not asked: 0.
  int idleSlice(int32_t slice);
  // Hands a delivery (18) or completion (26) to the own roles; a failed
  // delivery comes back to the plug-in as a failed transaction. 0 or -1.
  int serveOwn(std::unique_ptr<yixTriggerEvent> event);
  // The events the own roles serve from the queue; true when it was one.
  bool servedFromQueue(yixTriggerEvent* first);
  void deliver(std::unique_ptr<yixTransactionEvent> event);
  // Ends the unit of the role that holds the message of an event whose
  // transaction has left the work queue, waiting for its reply.
  void giveBack(const yixTransactionEvent& event);
  // The control events at the front of the own queue; true when one ended
  // the wait (result set).
  bool evalControl();
  // One look at the own queue: 1 delivered or ended, 0 nothing usable.
  int takeQueued();
  bool ending();
  // Takes and delivers the first deferred event the dispatcher offers;
  // false when there is none (busy is then clear).
  bool takeDeferred();
  void setBusy(bool busy);
  int32_t throughDispatcher(XactStatusEvent& status, std::unique_ptr<yixTransactionEvent> event);
  int32_t handOver(XactStatusEvent& status, std::unique_ptr<yixTransactionEvent> event);
  // To the own importer or reporter, on this thread: the reply's outcome.
  int32_t direct(std::unique_ptr<yixTransactionEvent> event);
  void fill(yixTransactionEvent& event, const XactStatusEvent& status, int32_t type);
  static bool checkEvent(StartBlock* block);
  void dropQueued();
  // Says why the library gave no plug-in, after the report that it gave none.
  void reportUncreatedReason();

  KString element_;
  yixPlugInLib* library_;
  std::unique_ptr<yixShell> shell_;
  yixPlugIn* plugIn_ = nullptr;
  bool runsPlugIn_ = false;
  std::unique_ptr<OwnRoles> roles_;

  std::mutex stateMutex_;
  bool busy_ = true;
  int direction_ = 0;
  uint8_t awaited_[24] = {};
};

// Dismissal results from a send's outcome.
int dismissalResult(int32_t outcome);
// A send's outcome from its reply: the reply's code, 0x8000000C for a
// failure without one or for no reply at all.
int32_t replyOutcome(const yixTriggerEvent* reply);

// Hands the shell's copy of a plug-in message to its work-in-progress
// entry; every event that carries the message on shares it.
void keepMessage(yixMessageEvent& entry, std::unique_ptr<yixVelaMessage> message);

}  // namespace yixfwk
