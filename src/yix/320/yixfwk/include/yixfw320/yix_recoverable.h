// The base of the four threads that talk to the messaging core for a
// component (exporter and responder of a client, importer and reporter of a
// server): the thread's own connection, opened with retries; its front on
// the dispatcher's work queue; the count of consecutive failures of one
// kind that drives the retry waits; the user data of the current
// transaction, held back until it commits; and the common thread body.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_triggerable.h"
#include "yixfw320_export.h"

class yixILSArray;
class yixPlugInData;
class yixStorageDescriptor;
class yixTransaction;
class yixUserIFData;
class yixVelaComponent;
namespace yixfwk {
enum class RoomOutcome;
}

// Results of the role handlers.
enum : int { YIX_DONE = 0, YIX_FAILED = -1, YIX_ABORT = -3, YIX_SKIP = -5, YIX_NOTHING = 257 };

// Replies of a role thread to the dispatcher.
enum : int32_t { YIX_REPLY_DONE = 22, YIX_REPLY_FAILED = 23, YIX_NOT_DELIVERABLE = 25 };

// Run states of a role thread.
enum : int { yixRoleNotStarted = 0, yixRoleRunning = 1, yixRolePaused = 2 };

class YIXFW320_EXPORT yixRecoverable : public yixTriggerable, public yixExceptionCounter {
 public:
  // Owns a front of its own on the dispatcher's work queue.
  yixRecoverable(yixStorageDescriptor* descriptor, const yixILSArray* methods);
  // Works on a synchronizer's connection and front, which stay its own.
  yixRecoverable(HPYL connection, yixStorage* storage, const yixILSArray* methods);
  ~yixRecoverable() override;

  // Opens the connection of the element (server or client) and the work
  // queue on it; with checkExit the element must run the error-analysis
  // exit. Retryable failures wait and try again. 0, or -3 with the thread
  // status ended.
  int connectToVela(const char* label, const char* element, bool server, bool checkExit,
                    yixUserIFData* status, yixStorage* storage);

  // Keeps one more item of user data for the current transaction; a later
  // item of the same id replaces an earlier one.
  void saveUserData(const yixUserDataEvent& event);
  // Keeps the items of other transactions a commit event carries, for the
  // unit that commit ends.
  void saveOthersUserData(yixTriggerEvent& event);
  // At commit: writes the pending items (an item of an id the transaction
  // lists replaces the stored one) and extends its id list; an item of
  // another transaction replaces that one's stored item of its id, which
  // that transaction lists already. 0 or the first storage error. Each
  // item is written with flush, in the caller's unit: the items stay
  // pending until that unit commits (committedUserData) or is given up
  // (discardUserData), so a commit retried after a rollback stores them.
  int updateUserData(yixTransaction& transaction, yixFlush flush = yixFlush::Wait);
  void discardUserData();
  // The unit that holds the written items committed: nothing stays pending.
  void committedUserData() { discardUserData(); }
  // A commit failed: a transaction in progress keeps its items for its
  // retry or rollback; outside one nothing holds them, and a later commit
  // of another transaction would store them, so they go.
  void failedCommitUserData();
  // The flush of the unit a commit event ends: Later when the plug-in gave
  // its word (yixCommitEvent::flushLater) and the records share the
  // connection with the message, whose take and records are then one unit;
  // records on a connection of their own must be on the disk before the
  // message's commit lets it go.
  yixFlush commitFlush(const yixTriggerEvent& event) const;
  // The same for a plug-in's word carried by another event.
  yixFlush flushOf(bool asked) const;
  // The plug-in completes the transaction right after this commit
  // (yixCommitEvent::completes) and the records share the messages' unit:
  // the record may leave with the messages. Records on a connection of
  // their own, committed before the messages', stay for the complete.
  bool completesWithCommit(const yixTriggerEvent& event) const;
  // Whether a record read for such a commit, with the status the commit
  // gives it, leaves: only one a complete would take (Init or Commit) and
  // that lists no data of the plug-in's, which a complete would take too.
  static bool leavesWithCommit(const yixTransaction& stored);
  // Removes the stored user data of the transaction; 0 or the first error.
  int deleteUserData(yixTransaction& transaction);

  HPYL connection() const { return hpyl_; }
  // A transaction is in progress: a receiving role takes no new message.
  bool transactionInProgress() const { return inTransaction_; }
  // How long a receiving role waits for a message (10 s by default).
  void setReceiveWait(int32_t milliseconds) { receiveWait_ = milliseconds; }
  // On the role's own thread the wait is on its signal, so a stop ends it
  // at once; elsewhere it is the process sleep. A role another worker
  // drives waits as that worker does.
  bool waitBeforeRetry(std::chrono::milliseconds pause) override;
  // A role whose code another worker runs and whose own thread never starts
  // (a synchronizer's own importer and reporter): that worker's stop, not
  // the role's, ends its retry waits, on whichever thread they run.
  void waitAs(yixExceptionCounter* driver) { driver_ = driver; }
  // Such a role's waiting gets end with that worker's stop, not its own.
  void cancelGetsWith(osl::OwnWaitCancel* cancel) { getsCancel_ = cancel; }

 protected:
  // The cancel of the role's waiting gets: raised by the stop of the
  // thread they run for, which ends them at once with nothing taken.
  osl::OwnWaitCancel& getsCancel() { return getsCancel_ ? *getsCancel_ : stopCancel(); }
  // Runs a messaging call of the role, and again while its queue manager
  // has no room for it, as the work queue's writes wait: a full disk does
  // not end the role, and a stop ends the wait.
  yixfwk::RoomOutcome callWithRoom(const char* operation, const std::function<bool()>& call);
  struct Body {
    const char* label;       // "Exporter", "Importer", "Reporter", "Responder"
    bool server;             // a server connection
    const char* closeLabel;  // reported when the connection does not close
    bool receives;           // receives from the messaging core between events
  };

  // The thread body every role runs: connects, handles the events from the
  // skip position on (receiving between them when the role does), closes
  // the connection, answers the plug-in's work left over and deregisters
  // from the component. A stop waits for the transaction in progress.
  int runBody(void* component, const Body& body);
  // The receiving roles' call to the messaging core; 0, -1 or -3.
  virtual int receive(yixVelaComponent& component);
  // Whether an event left over at the end carries the plug-in's work.
  virtual bool carriesWork(int32_t type) const = 0;

  // Pause and continue (and the skip of anything else while paused):
  // 0, -1 or -5, or 1 when the event is none of these.
  int pauseOrContinue(const yixTriggerEvent& event, int32_t pause, int32_t resume);
  // What the receiving roles do first: before the start event (handed to
  // start) every event is skipped; then pause and continue; while a
  // transaction is in progress events of other TIDs are skipped. 1 when
  // the event is the role's to handle, else the result.
  int beforeEvent(const yixTriggerEvent& event, int32_t pause, int32_t resume,
                  const uint8_t* currentTid);
  virtual void start(const yixTriggerEvent& event);
  // Sends the message record to the exception-message service with the
  // jettison details of the event and replies 22, or 23 with 0x80000051;
  // 0 or -1 (a null record fails).
  int jettisonFor(yixVelaComponent& component, const yixTriggerEvent& event, uint32_t direction,
                  PYLMSG_3* record);
  // Closes an inline-service handle the connection gave back.
  void closeILSHandle(HPYLILS& handle);
  // Keeps the event queued and looks at the next one.
  int skip() {
    ++skip_;
    return YIX_SKIP;
  }
  void beginTransaction();
  // Ends the transaction in progress: the next event is the first queued.
  void endTransaction();
  // A reply (22, 23 or 25) to the dispatcher for the event, with the
  // component's identity and the reason on failure.
  void reply(yixVelaComponent& component, const yixTriggerEvent& to, int32_t kind,
             uint32_t reason = 0);
  // A reply 22 whose code tells more than success.
  void replyDone(yixVelaComponent& component, const yixTriggerEvent& to, int32_t code);
  // Rolls the work queue back: -3 when that fails, else result.
  int rollbackOr(int result);
  // After a failed commit: -1, or -3 when a needed rollback fails. A
  // transaction in progress keeps the open unit for its own rollback, which
  // gets the message again; outside one the unit is rolled back, or the
  // next commit would store what this one was refused for.
  int afterFailedCommit();
  // Closes the theme of the transaction when one is open.
  void closeTheme(const char* label);
  // Reports the messaging core's last error with the label; the error
  // object's answer.
  int reportVela(const char* label, bool suppress = false, yixUserIFData* retry = nullptr);

  yixStorage* storage_;
  HPYL hpyl_ = 0;
  PYLSYNC sync_{};
  HTHEME theme_ = 0;
  const yixILSArray* methods_;
  bool inTransaction_ = false;
  int runState_ = yixRoleRunning;
  int skip_ = 1;
  int32_t receiveWait_ = 10000;
  yixUserIFData* status_ = nullptr;

 private:
  // The role and its component in the reports of a wait for room.
  std::string roleName_;
  yixExceptionCounter* driver_ = nullptr;
  osl::OwnWaitCancel* getsCancel_ = nullptr;
  struct Pending {
    uint32_t id;
    std::unique_ptr<yixPlugInData> item;
  };

  // Replaces the stored items of other transactions than this one.
  int replaceOthersUserData(const uint8_t* tid, yixFlush flush);
  // Takes the stored item of the pending one's id out and writes the
  // pending one in its place.
  int writeOver(const Pending& pending, yixFlush flush);
  static bool heldFor(const Pending& pending, const uint8_t* tid);

  // The reply of the kind with its code, to the dispatcher.
  void answer(yixVelaComponent& component, const yixTriggerEvent& to, int32_t kind, int32_t code);
  bool keepRunning();
  void loop(yixVelaComponent& component, const Body& body);
  void closeConnection(const char* label);
  void answerLeftOver(yixVelaComponent& component);
  int requireErrorAnalysis(const char* element);

  int ownership_;
  std::unique_ptr<yixStorage> ownedStorage_;
  std::vector<Pending> pending_;
  PYLAPPDEF appDef_{};
};
