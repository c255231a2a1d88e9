// The plug-in's calls into the framework: the entry checks, the wait for
// work and its delivery, the response of an inbound transaction and the
// status queries.
#include "yixfw320/yix_shell.h"

#include <cstring>
#include <memory>
#include <utility>

#include "common/fwk_trace.h"
#include "roles/dispatcher_reports.h"
#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_messages.h"

RAS1_DEFINE_UNIT("YIXFWK");

using namespace yixfwk;

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;

bool coupledOrInterlocked(int mode) {
  return mode == yixDispatcherConfig::Coupled || mode == yixDispatcherConfig::Interlocked;
}

}  // namespace

yixShell::yixShell(PlugInSynchronizer* synchronizer) : sync_(synchronizer) {
  if (sync_) sync_->setDirection(0);
}

// Records the code for getStatus and passes the result through, so a refusal is one return
// statement. It uses sync_ unchecked: call it only once sync_ is known to be set.
int yixShell::fail(uint32_t code, int result) {
  sync_->error = code;
  return result;
}

// Tests ownership first, because a foreign shell must not touch the messages. Created messages are
// stored before the stop and suspend tests, so a call refused by those has still stored them.
int yixShell::basicCheck(bool storeCreations) {
  if (!sync_ || sync_->shell() != this) {
    if (sync_) sync_->error = kForeignShell;
    return -1;
  }
  if (storeCreations) {
    if (int rc = storeCreated()) return rc;
  }
  if (sync_->trigger_status() == 3) return fail(kShellStopping, -3);
  if (sync_->suspendPending) return fail(kSuspendRequested, -1);
  return 0;
}

// Adds to basicCheck the two moments when the plug-in may not start work: while a transaction
// failure is being delivered, and while dispatch waits in createTID, when creation is set.
int yixShell::extendedCheck(bool storeCreations) {
  if (int rc = basicCheck(storeCreations)) return rc;
  if (sync_->current.type == YIX_TRANSACTION_FAILURE || sync_->creation) return fail(kNotNow, -1);
  return 0;
}

int yixShell::completeCheck() {
  const bool finishing =
      sync_ && sync_->shell() == this && sync_->trigger_status() == 3 && sync_->runsPlugIn();
  if (!finishing) return extendedCheck();
  // Refused, a transaction the plug-in finished would stay in the work
  // queue for good, handed over again at every restart. Nothing new
  // starts: the other calls stay refused.
  if (int rc = storeCreated()) return rc;
  if (sync_->current.type == YIX_TRANSACTION_FAILURE || sync_->creation) return fail(kNotNow, -1);
  return 0;
}

// Needs a basicCheck before it, since it reads sync_ without a test.
int yixShell::modeCheck() { return coupledOrInterlocked(sync_->mode) ? fail(kNotInMode, -1) : 0; }

// Finds the transaction of a TID: the one being delivered, or else one read from the work queue.
// In the second case owned holds it and must live as long as out is used; an empty owned after a
// success tells the caller that out is the synchronizer's current transaction.
int yixShell::initTransaction(const unsigned char* tid, std::unique_ptr<yixTransaction>& owned,
                              yixTransaction** out) {
  owned.reset();
  *out = nullptr;
  yixTransaction* current = sync_->transaction.get();
  if (current && std::memcmp(current->getTID(), tid, kYixIdLength) == 0) {
    if (current->getDirection() == yixOutbound) {
      sync_->storage->peek_first(sync_->hpyl, current, kBoth);
      applyHeldStatus(*current);
    }
    *out = current;
    return 0;
  }
  auto made = std::make_unique<yixTransaction>(tid);
  const int rc = sync_->storage->peek_first(sync_->hpyl, made.get(), kBoth);
  // An unknown TID is the caller's mistake and only refuses the call (-1); a failed read is
  // reported as the graver -3.
  if (rc == YIX_NOTHING) return fail(kTidNotStored, -1);
  if (rc != 0) return fail(kWorkQueueFailed, -3);
  applyHeldStatus(*made);
  *out = made.get();
  owned = std::move(made);
  return 0;
}

// Lets the status held in memory win in one case: an outbound record stored as INIT whose held
// status is REQUEST counts as REQUEST. Other combinations keep the stored status.
void yixShell::applyHeldStatus(yixTransaction& transaction) {
  if (transaction.getDirection() != yixOutbound || transaction.getStatus() != yixXactInit) return;
  const XactStatusEvent* status = findXactEvent(transaction.getTID());
  if (status && status->status == yixXactRequest) transaction.setStatus(yixXactRequest);
}

// Entries of type 0 carry a transaction's status, the others its messages and data. The lock ends
// with the call, but the list owns its entries by pointer, so the result stays good while the list
// grows, until that entry is removed.
XactStatusEvent* yixShell::findXactEvent(const unsigned char* tid) {
  std::lock_guard<std::mutex> lock(sync_->wipMutex);
  for (auto& entry : sync_->wip)
    if (entry->type == 0 && std::memcmp(entry->tid, tid, kYixIdLength) == 0)
      return static_cast<XactStatusEvent*>(entry.get());
  return nullptr;
}

// Returns the status entry of a TID and makes one only if there is none. An entry already there
// comes back unchanged: origin, direction and status then have no effect.
XactStatusEvent& yixShell::statusEventFor(const unsigned char* tid, uint32_t origin,
                                          uint32_t direction, uint32_t status) {
  if (XactStatusEvent* found = findXactEvent(tid)) return *found;
  auto made = std::make_unique<XactStatusEvent>();
  made->origin = origin;
  std::memcpy(made->tid, tid, kYixIdLength);
  made->direction = direction;
  made->status = status;
  XactStatusEvent& kept = *made;
  // Locked only now, as findXactEvent takes the same mutex, which is not recursive.
  std::lock_guard<std::mutex> lock(sync_->wipMutex);
  sync_->wip.push_back(std::move(made));
  return kept;
}

void yixShell::appendWip(std::unique_ptr<yixTransactionEvent> entry) {
  std::lock_guard<std::mutex> lock(sync_->wipMutex);
  sync_->wip.push_back(std::move(entry));
  YIXFWK_TRACE("dispatch", "[%d] events on WIP list", static_cast<int>(sync_->wip.size()));
}

// Returns -3 so that a caller can pass it straight on. It sets no error code, so callers that
// report one call fail after it.
int yixShell::stop() {
  sync_->stopSynchronizer();
  return -3;
}

// Only an end on request keeps the plug-in's unfinished inbound work for the
// restart; a synchronizer stopped by a failure (a lost transport) may have
// lost it, so the plug-in stores what it finished as before.
bool yixShell::ending() {
  return sync_ && sync_->trigger_status() != 3 && sync_->endingOnRequest();
}

// Runs one round: operation waits and leaves its result and the event in sync_, the event is
// checked against its transaction's status, put on the WIP list and handed to the plug-in. Returns
// 0 for a finished round, -1 for a refused call, -2 for a suspend request and -3 for an end.
int yixShell::dispatch(int direction, long* wait) {
  if (int rc = extendedCheck()) return rc;
  if (sync_->endingOnRequest()) return fail(kShellEnding, -3);
  // A transaction is set while the plug-in handles a delivery, so a dispatch made from inside
  // receiveRequest or receiveResponse is refused here.
  if (sync_->transaction) return fail(kNotNow, -1);
  static const char* const asked[] = {"Inbound Transaction requested",
                                      "Outbound Transaction requested",
                                      "Inbound or Outbound Transaction requested"};
  if (direction < 1 || direction > 3) return fail(kBadArgument, -1);
  YIXFWK_TRACE("dispatch", "%s", asked[direction - 1]);
  sync_->error = kInProgress;
  sync_->setDirection(direction);
  sync_->operation(wait);
  if (sync_->result == kAbort) {
    YIXFWK_TRACE("dispatch", "YIX_ABORT returned from Synchronizer operation");
    return -3;
  }
  if (sync_->result == kSuspend) {
    YIXFWK_TRACE("dispatch", "YIX_SUSPEND returned from Synchronizer operation");
    return -2;
  }
  if (sync_->result != 0) {
    YIXFWK_TRACE("dispatch", "Unexpected return from Synchronizer operation");
    return stop();
  }
  yixMessageEvent& current = sync_->current;
  // A message the work queue holds (it travels with no event there) is
  // read first: one already taken is not the plug-in's work any more.
  std::unique_ptr<yixVelaMessage> stored;
  if (current.type >= YIX_SERVER_REQUEST && current.type <= YIX_CLIENT_RESPONSE &&
      !current.message) {
    stored = std::make_unique<yixVelaMessage>();
    stored->setTID(current.tid);
    // The work queue is searched by TID and CID together, and the event type serves as the CID.
    stored->setCID(static_cast<uint32_t>(current.type));
    const int found = sync_->storage->peek_first(sync_->hpyl, stored.get(), kBoth);
    if (found == YIX_NOTHING)
      return endDispatch(dropEvent("its message is no longer in the work queue"));
    if (found != 0) {
      reportPlugInStop("Cannot read the stored message of a delivered event",
                       sync_->config()->getName());
      // The code goes on the status entry, where getStatus for this TID picks it up as values[0].
      statusEventFor(current.tid, current.origin, sync_->transaction->getDirection(),
                     sync_->transaction->getStatus())
          .code = static_cast<int32_t>(kWorkQueueFailed);
      sync_->error = kDismissalFailed;
      return endDispatch(-3);
    }
  }
  std::unique_ptr<yixMessageEvent> delivered;
  switch (current.type) {
    case 0:
      return 0;
    case YIX_SERVER_REQUEST:
    case YIX_SERVER_DATAGRAM:
      if (sync_->transaction->getStatus() != yixXactRequest) {
        YIXFWK_TRACE("dispatch", "Bad status on Server data");
        if (stored) return endDispatch(dropEvent("its transaction is past its request"));
        reportPlugInStop("Bad status on Server data", sync_->config()->getName());
        return endDispatch(stop());
      }
      // While creation is set, extendedCheck refuses the plug-in's calls with kNotNow. Moving it
      // into delivered below empties it again, so the plug-in can work normally in receiveRequest.
      sync_->creation = std::make_unique<yixMessageEvent>();
      copyEvent(current, *sync_->creation);
      YIXFWK_TRACE("dispatch", "calling PlugIn::createTID");
      sync_->plugIn()->createTID(sync_->creation->tid);
      // setTID may have moved the transaction and its request.
      if (stored) stored->setTID(current.tid);
      delivered = std::move(sync_->creation);
      break;
    case YIX_CLIENT_RESPONSE: {
      uint32_t status = sync_->transaction->getStatus();
      // A later response of a transaction that came while the plug-in
      // committed an earlier one: that commit has stored its own status
      // over the one this response's arrival stored. It is a response all
      // the same.
      if (status == yixXactCommit || status == yixXactInit) {
        YIXFWK_TRACE("dispatch", "later response after a committed one");
        // Stored before the copy in memory changes, so the two cannot differ when the store fails.
        if (storeStatus(current.tid, yixXactResponse) != 0) return endDispatch(stop());
        sync_->transaction->setStatus(yixXactResponse);
        status = yixXactResponse;
      }
      if (status == yixXactReqResp) {
        YIXFWK_TRACE("dispatch", "response prior to commitment of request can't be handled");
        stop();
        return endDispatch(fail(kNotNow, -3));
      }
      if (status != yixXactResponse) {
        YIXFWK_TRACE("dispatch", "Bad status on Client data");
        if (stored) return endDispatch(dropEvent("its transaction is past its response"));
        reportPlugInStop("Bad status on Client data", sync_->config()->getName());
        return endDispatch(stop());
      }
      delivered = std::make_unique<yixMessageEvent>();
      copyEvent(current, *delivered);
      break;
    }
    // Leaves delivered empty, which sends the event to handleTransError below.
    case YIX_TRANSACTION_FAILURE:
      break;
    default:
      reportInserts(0x8000004B, {text(sync_->config()->getName())});
      return endDispatch(stop());
  }
  yixTransaction& transaction = *sync_->transaction;
  // Made before the plug-in is called, because a commit from inside the delivery looks this entry
  // up.
  XactStatusEvent& status = statusEventFor(current.tid, current.origin, transaction.getDirection(),
                                           transaction.getStatus());
  if (!delivered) {
    YIXFWK_TRACE("dispatch", "YIX_TRANSACTION_FAILURE returned from Synchronizer operation");
    return endDispatch(handleTransError(status));
  }
  yixVelaMessage* message = stored ? stored.get() : static_cast<yixVelaMessage*>(current.message);
  // Read before the move: delivered is empty after appendWip.
  const int type = delivered->type;
  // On the list before the call, so a commit or getStatus that the plug-in makes while receiving
  // already finds the message.
  appendWip(std::move(delivered));
  if (type == YIX_CLIENT_RESPONSE) {
    YIXFWK_TRACE("dispatch", "calling PlugIn::receiveResponse");
    sync_->plugIn()->receiveResponse(&transaction, message);
  } else {
    YIXFWK_TRACE("dispatch", "calling PlugIn::receiveRequest");
    sync_->plugIn()->receiveRequest(&transaction, message);
  }
  // A message read from the work queue is freed when dispatch returns; the plug-in can use that
  // pointer only during the call.
  return endDispatch(0);
}

// Reports the event and returns 0: the round ends normally and the synchronizer keeps running.
int yixShell::dropEvent(const char* why) {
  reportDroppedEvent(sync_->current.type, sync_->current.tid, why, sync_->config()->getName());
  return 0;
}

// Clears the delivered event and passes the result through. The argument is worked out first, so
// stop or handleTransError still sees the event. Clearing a failure's type lets extendedCheck
// accept calls again.
int yixShell::endDispatch(int result) {
  sync_->transaction.reset();
  sync_->current.type = 0;
  sync_->current.message = nullptr;
  sync_->current.keeper.reset();
  return result;
}

// The message itself is shared, not duplicated; keeper is copied with the pointer so that the copy
// has its own hold on it.
void yixShell::copyEvent(const yixMessageEvent& from, yixMessageEvent& to) {
  to.type = from.type;
  to.origin = from.origin;
  to.target = from.target;
  to.code = from.code;
  std::memcpy(to.tid, from.tid, kYixIdLength);
  to.message = from.message;
  to.keeper = from.keeper;
}

// Repeats the ownership test instead of calling basicCheck, which refuses while a suspend is
// pending, the very state this call needs.
int yixShell::suspend(long* wait) {
  if (!sync_ || sync_->shell() != this) {
    if (sync_) sync_->error = kForeignShell;
    return -1;
  }
  if (!sync_->suspendPending) return fail(kNotNow, -1);
  // A wait of zero is refused; a null wait is passed on.
  if (wait && *wait == 0) return fail(kBadArgument, -1);
  if (int rc = storeCreated()) return rc;
  const int rc = sync_->suspend(wait);
  // The request stays pending only when the synchronizer answers kSuspend again; otherwise normal
  // calls are accepted from here on.
  if (rc != kSuspend) sync_->suspendPending = false;
  return rc;
}

// Works on a message of its own, so the caller keeps the one passed in. The null and type tests
// come before it is built.
int yixShell::sendResponse(unsigned char tid[24], yixVelaMessage* message) {
  if (int rc = extendedCheck()) return rc;
  if (!message || message->getVelaMsgType() != yixPlugInResponse) return fail(kBadArgument, -1);
  return sendResponse(tid, std::make_unique<yixVelaMessage>(message));
}

int yixShell::sendResponse(unsigned char tid[24], std::unique_ptr<yixVelaMessage> message) {
  if (int rc = extendedCheck()) return rc;
  if (!message || message->getVelaMsgType() != yixPlugInResponse) return fail(kBadArgument, -1);
  sync_->error = kInProgress;
  std::unique_ptr<yixTransaction> owned;
  yixTransaction* transaction = nullptr;
  if (int rc = initTransaction(tid, owned, &transaction)) return rc;
  if (transaction->getDirection() != yixInbound) return fail(kWrongDirection, -1);
  auto event = std::make_unique<yixMessageEvent>();
  event->type = 6;
  std::memcpy(event->tid, tid, kYixIdLength);
  event->code = static_cast<int32_t>(transaction->getStatus());
  std::unique_ptr<yixVelaMessage> copy = std::move(message);
  // The common data is blanked and the identifiers are taken from the transaction, so whatever the
  // plug-in had set there does not go out.
  copy->theme() = yixVelaCommonData();
  copy->setTID(tid);
  copy->setVelaMID(transaction->getVelaMID());
  copy->setVelaCID(transaction->getVelaCID());
  if (sync_->mode == yixDispatcherConfig::Interlocked ||
      sync_->mode == yixDispatcherConfig::Asynchronous) {
    // Stored at once, the response waits for no flush of its own: it goes
    // out only with the plug-in's commit, which waits as the plug-in asks,
    // and a restart removes a response its plug-in never committed.
    if (sync_->storage->write(sync_->hpyl, copy.get(), &sync_->sync,
                              recordFlush(yixFlush::Later)) != 0)
      return fail(kWorkQueueFailed, -1);
    // The stored record now stands for the message; the event goes on the list without one.
    copy.reset();
    // A response to a transaction already in COMMIT moves the record back to RESPONSE. The
    // response written above is still in the same unit: updateStatus commits both, and the
    // rollback here undoes both.
    if (transaction->getStatus() == yixXactCommit) {
      yixTransaction locked(tid);
      if (sync_->storage->read(true, sync_->hpyl, &locked, kBoth, &sync_->sync) != 0) {
        sync_->storage->rollback(sync_->hpyl, &sync_->sync);
        return fail(kWorkQueueFailed, -1);
      }
      if (int rc = updateStatus(locked, yixXactResponse, yixFlush::Later)) return rc;
      transaction->setStatus(yixXactResponse);
    }
  } else {
    keepMessage(*event, std::move(copy));
  }
  uint32_t origin = sync_->identity();
  if (!coupledOrInterlocked(sync_->mode)) {
    const KString* server = sync_->owner()->getVelaComponentName(1, transaction->getAgent());
    origin = server ? yixIdentityOf(server) : 0;
  }
  // Called for its effect only: it ensures a status entry for commit to find.
  statusEventFor(tid, origin, yixInbound, yixXactResponse);
  appendWip(std::move(event));
  return 0;
}

// A failure to store created messages ends the synchronizer. The code is set after stop, so
// kWorkQueueFailed is what getStatus shows.
int yixShell::storeCreated() {
  if (sync_->created.empty()) return 0;
  if (sync_->storeCreated() == 0) return 0;
  reportInserts(0x8000004A, {"Operation", text(sync_->config()->getName())});
  stop();
  return fail(kWorkQueueFailed, -3);
}

// Grants a later flush only when it was asked for and the connection holds nothing but work-queue
// records; otherwise the commit waits.
yixFlush yixShell::recordFlush(yixFlush asked) const {
  return asked == yixFlush::Later && sync_->holdsOnlyRecords() ? yixFlush::Later : yixFlush::Wait;
}

// Writes the status and commits at once, so work already pending in the unit is committed with it,
// or rolled back with it on failure.
int yixShell::updateStatus(yixTransaction& transaction, uint32_t status, yixFlush flush) {
  YIXFWK_TRACE("updateStatus", "status - current [%d], updated [%d]",
               static_cast<int>(transaction.getStatus()), static_cast<int>(status));
  transaction.setStatus(status);
  if (sync_->storage->write(sync_->hpyl, &transaction, &sync_->sync, recordFlush(flush)) == 0 &&
      sync_->storage->commit(sync_->hpyl, &sync_->sync) == 0)
    return 0;
  reportInserts(0x8000004A, {"Operation", text(sync_->config()->getName())});
  sync_->storage->rollback(sync_->hpyl, &sync_->sync);
  stop();
  return fail(kWorkQueueFailed, -3);
}

// Gives the code last recorded. After a success this can be kInProgress, so it is the call's
// return value that tells success from failure.
unsigned long yixShell::getStatus() { return sync_ ? sync_->error : kForeignShell; }

std::string yixShell::workQueueName() const {
  KString name;
  if (sync_ == nullptr || sync_->owner() == nullptr ||
      !sync_->owner()->config()->getStorageQName(&name))
    return {};
  return text(name);
}

int yixShell::getStatus(unsigned char tid[24], unsigned int* count, unsigned long* values) {
  if (int rc = basicCheck()) return rc;
  if (int rc = modeCheck()) return rc;
  if (!count || !values) return fail(kBadArgument, -1);
  sync_->error = kInProgress;
  std::unique_ptr<yixTransaction> owned;
  yixTransaction* transaction = nullptr;
  if (int rc = initTransaction(tid, owned, &transaction)) return rc;
  // values holds *count + 1 values: [0] the transaction's code, then one
  // per message entry up to *count of them.
  const unsigned int room = *count;
  // Stays 0 when the transaction has no status entry.
  values[0] = 0;
  unsigned int found = 0;
  {
    std::lock_guard<std::mutex> lock(sync_->wipMutex);
    for (auto& entry : sync_->wip) {
      if (std::memcmp(entry->tid, tid, kYixIdLength) != 0) continue;
      if (entry->type == 0) {
        values[0] = static_cast<uint32_t>(entry->code);
      } else if (entry->type != YIX_USER_DATA) {
        ++found;
        // Counting goes on past the room given: with *count 2 and three message entries, values[1]
        // and values[2] are filled, *count becomes 3 and the call returns -1, which tells the
        // caller how much room to bring.
        if (found <= room) values[found] = static_cast<uint32_t>(entry->code);
      }
    }
  }
  const bool tooMany = found > room;
  *count = found;
  return tooMany ? fail(kBadArgument, -1) : 0;
}
