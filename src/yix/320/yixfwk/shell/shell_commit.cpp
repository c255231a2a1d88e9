// The end of a transaction's work: commit settles every message entry
// (discard, deliver, roll back or leave it) and the stored status, complete
// takes the transaction out of the work queue, and killWIP dismisses what
// is left when the synchronizer ends.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "common/fwk_trace.h"
#include "roles/dispatcher_reports.h"
#include "roles/threads/commit_reply.h"
#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"

RAS1_DEFINE_UNIT("YIXFWK");

using namespace yixfwk;

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
constexpr int32_t kDismissedAtEnd = 0x19;
// takeToComplete: the take failed and was rolled back, nothing reported yet.
constexpr int kTakeFailed = 1;

bool sameTid(const uint8_t* a, const unsigned char* b) {
  return std::memcmp(a, b, kYixIdLength) == 0;
}

bool keepsMessagesInMemory(int mode) {
  return mode == yixDispatcherConfig::Coupled || mode == yixDispatcherConfig::Synchronous;
}

}  // namespace

int yixShell::dismissEvents(XactStatusEvent& status, int requestAction, int responseAction,
                            const JettisonDetails* details) {
  const JettisonDetails none;
  const JettisonDetails& given = details ? *details : none;
  YIXFWK_TRACE("dismissEvents", "rqstAct [%d]", requestAction);
  YIXFWK_TRACE("dismissEvents", "respAct [%d]", responseAction);
  sync_->dismissedZero = false;
  sync_->dismissedPending = false;
  // The entries of the transaction, walked without the list's lock: a
  // dismissal waits for the dispatcher's reply.
  std::vector<yixTransactionEvent*> entries;
  {
    std::lock_guard<std::mutex> lock(sync_->wipMutex);
    for (auto& entry : sync_->wip)
      if (entry->type != 0 && sameTid(entry->tid, status.tid)) entries.push_back(entry.get());
  }
  int result = 0;
  for (yixTransactionEvent* entry : entries) {
    const int type = entry->type;
    const bool responseSide = type == 3 || type == 6;
    const int action = responseSide ? responseAction : requestAction;
    // Leave: the message stays as it is. User data kept in memory is made
    // persistent by the commit itself (commitActiv).
    if ((action == kLeave && type >= 1 && type <= 6) || type == YIX_USER_DATA) continue;
    auto* message = static_cast<yixMessageEvent*>(entry);
    int answer;
    if (type >= 1 && type <= 3) {
      answer = sync_->dismissEventFromVela(status, action, *message, given);
    } else if (type >= 4 && type <= 6) {
      answer = sync_->dismissEventFromPlugIn(status, action, *message, given);
    } else {
      YIXFWK_TRACE("dismissEvents", "invalid Event Code [%d]", type);
      reportInserts(0x80000048, {text(sync_->config()->getName())});
      answer = -3;
    }
    switch (answer) {
      case -4:
        if (result != -3 && result != -1) {
          status.code = static_cast<int32_t>(0x80000062);
          result = -4;
        }
        break;
      case -3:
        status.code = static_cast<int32_t>(kInProgress);
        result = -3;
        break;
      case -2:
        sync_->dismissedPending = true;
        break;
      case -1:
        if (result != -3) {
          status.code = static_cast<int32_t>(0x80000061);
          result = -1;
        }
        break;
      case 0:
        sync_->dismissedZero = true;
        break;
      default:
        break;
    }
  }
  sync_->error = kDismissalFailed;
  return result;
}

int yixShell::commitActiv(int result, XactStatusEvent& status, bool responseTaken,
                          int32_t deliveryCode, const JettisonDetails* details, yixFlush flush) {
  auto* storage = sync_->storage.get();
  // Records kept for this commit go with the owner's commit, or, where the
  // shell's own unit takes the response, are stored just before it.
  if (result == 0 && !sync_->dismissedPending && storeHeldData(handing_) != 0) result = -3;
  // A commit whose record the shell would only look at may let the owner
  // remove the transaction (commitCompleting): the exporter that delivers
  // its messages, the responder that takes its response, or the importer
  // that holds an inbound one's request (Synchronous).
  const bool ownerTakesRequest = status.direction == yixInbound &&
                                 status.status == yixXactRequest &&
                                 sync_->mode == yixDispatcherConfig::Synchronous;
  const bool completes = completeWithCommit_ && !sync_->dismissedZero &&
                         (status.direction == yixOutbound || ownerTakesRequest) &&
                         !holdsMemoryData(status.tid);
  // The owner said its unit removed the record: nothing is left to look at.
  bool ownerCompleted = false;
  if (result == 0) {
    if (sync_->dismissedPending) handMemoryData(status);
    const int32_t sent =
        sync_->dismissedPending
            ? sync_->sendCommit(status, takeHanding(), flush == yixFlush::Later, completes)
            : 0;
    ownerCompleted = completes && sent == kReplyCompletedWithCommit;
    if (sent != 0 && !ownerCompleted) {
      stop();
      status.code = static_cast<int32_t>(kWorkQueueFailed);
      storage->rollback(sync_->hpyl, &sync_->sync);
      result = -3;
    }
  }
  if (result == 0) {
    yixTransaction stored(status.tid);
    // Without data kept in memory, a delivery or a taken response nothing
    // in the record changes: it is only looked at, not taken and put back.
    bool rewrite = sync_->dismissedZero || holdsMemoryData(status.tid);
    int rc = ownerCompleted ? YIX_NOTHING
             : rewrite      ? storage->read(true, sync_->hpyl, &stored, kBoth, &sync_->sync)
                            : storage->peek_first(sync_->hpyl, &stored, kBoth);
    // The owner's unit removed the transaction it was asked to complete.
    if (rc == YIX_NOTHING && completes && sync_->dismissedPending) {
      completedWithCommit_ = true;
      stored.setStatus(yixXactComplete);
      rc = 0;
    }
    // A responder that took the response has settled the status as it
    // committed: a record no longer in RESPONSE is not written again.
    if (rc == 0 && !rewrite && responseTaken && stored.getStatus() == yixXactResponse) {
      rewrite = true;
      rc = storage->read(true, sync_->hpyl, &stored, kBoth, &sync_->sync);
    }
    if (rc == 0 && rewrite) rc = persistMemoryData(stored, flush);
    if (rc == 0 && rewrite && sync_->dismissedZero)
      stored.setStatus(stored.getStatus() == yixXactReqResp ? yixXactResponse : yixXactCommit);
    // The response of an outbound transaction has been taken: nothing is
    // left but to complete it.
    else if (rc == 0 && responseTaken && stored.getStatus() == yixXactResponse)
      stored.setStatus(yixXactCommit);
    if (rc == 0 && rewrite)
      rc = storage->write(sync_->hpyl, &stored, &sync_->sync, recordFlush(flush));
    // Nothing of the shell's own is in its unit when the owner's removed it.
    const bool nothingToCommit = ownerCompleted && !storage->unitMayHoldWork();
    if (rc == 0 && unitHoldsWork() && !nothingToCommit)
      rc = storage->commit(sync_->hpyl, &sync_->sync);
    if (rc != 0) {
      status.code = static_cast<int32_t>(kWorkQueueFailed);
      storage->rollback(sync_->hpyl, &sync_->sync);
      result = -3;
    } else {
      status.status = stored.getStatus();
      if (sync_->dismissedZero) {
        const int posted = sync_->sendEvent(sync_->identity(), status.tid, YIX_DELIVER_MESSAGES,
                                            deliveryCode, details);
        if (posted != 0) result = posted;
      }
    }
  } else if (result == -4) {
    storage->rollback(sync_->hpyl, &sync_->sync);
    result = sync_->sendRollback(status, 0) == 0 ? -1 : stop();
  } else {
    storage->rollback(sync_->hpyl, &sync_->sync);
  }
  sync_->error = kDismissalFailed;
  return result;
}

bool yixShell::unitHoldsWork() {
  // The connection of a synchronizer that receives nothing itself holds
  // only work-queue records: a unit that wrote and took none has nothing
  // to commit, and the owner's commit has settled the messages.
  return !sync_->holdsOnlyRecords() || sync_->storage->unitMayHoldWork();
}

bool yixShell::holdsEntry(const unsigned char* tid, int type) {
  std::lock_guard<std::mutex> lock(sync_->wipMutex);
  return std::any_of(sync_->wip.begin(), sync_->wip.end(), [tid, type](const auto& entry) {
    return entry->type == type && sameTid(entry->tid, tid);
  });
}

bool yixShell::holdsMemoryData(const unsigned char* tid) { return holdsEntry(tid, YIX_USER_DATA); }

void yixShell::putHeldFlushLater(const unsigned char* tid, bool requests, bool responses) {
  std::lock_guard<std::mutex> lock(sync_->wipMutex);
  for (auto& entry : sync_->wip) {
    const bool marked =
        entry->type == 6 ? responses : (entry->type == 4 || entry->type == 5) && requests;
    if (marked && sameTid(entry->tid, tid))
      static_cast<yixMessageEvent*>(entry.get())->flushLater = true;
  }
}

void yixShell::handMemoryData(XactStatusEvent& status) {
  if (status.direction != yixInbound) return;
  // The owner's commit writes the data in the unit that takes the request:
  // one durable commit for both, and a stop before it leaves neither.
  for (;;) {
    std::unique_ptr<yixTransactionEvent> entry;
    {
      std::lock_guard<std::mutex> lock(sync_->wipMutex);
      auto& wip = sync_->wip;
      auto found = std::find_if(wip.begin(), wip.end(), [&status](const auto& held) {
        return held->type == YIX_USER_DATA && sameTid(held->tid, status.tid);
      });
      if (found == wip.end()) return;
      entry = std::move(*found);
      wip.erase(found);
    }
    if (sync_->sendUser(status, static_cast<const yixUserDataEvent&>(*entry)) == 0) continue;
    // Not taken: it goes to the work queue with the shell's own commit.
    std::lock_guard<std::mutex> lock(sync_->wipMutex);
    sync_->wip.push_back(std::move(entry));
    return;
  }
}

int yixShell::persistMemoryData(yixTransaction& stored, yixFlush flush) {
  std::vector<const yixUserDataEvent*> kept;
  {
    std::lock_guard<std::mutex> lock(sync_->wipMutex);
    for (auto& entry : sync_->wip)
      if (entry->type == YIX_USER_DATA && sameTid(entry->tid, stored.getTID()))
        kept.push_back(static_cast<const yixUserDataEvent*>(entry.get()));
  }
  if (kept.empty()) return 0;
  const uint32_t* ids = nullptr;
  const uint32_t count = stored.getUserData(&ids);
  std::vector<uint32_t> known(ids, ids + count);
  auto* storage = sync_->storage.get();
  for (const yixUserDataEvent* data : kept) {
    yixPlugInData record(stored.getTID(), data->tag);
    const bool isNew = std::find(known.begin(), known.end(), data->tag) == known.end();
    int rc = isNew ? 0 : storage->read(true, sync_->hpyl, &record, kBoth, &sync_->sync);
    if (rc == 0) rc = record.setUserData(data->length, data->data);
    if (rc == 0) rc = storage->write(sync_->hpyl, &record, &sync_->sync, recordFlush(flush));
    if (rc != 0) return rc;
    if (isNew) known.push_back(data->tag);
  }
  return stored.setUserData(static_cast<uint32_t>(known.size()), known.data());
}

int yixShell::wrapupActiv(const unsigned char* tid, int kind, bool leftRequests,
                          bool leftResponses) {
  const auto left = [leftRequests, leftResponses](const yixTransactionEvent& entry) {
    const bool responseSide = entry.type == 3 || entry.type == 6;
    return entry.type >= 1 && entry.type <= 6 && (responseSide ? leftResponses : leftRequests);
  };
  std::vector<std::unique_ptr<yixTransactionEvent>> gone;
  {
    std::lock_guard<std::mutex> lock(sync_->wipMutex);
    auto& wip = sync_->wip;
    const bool keepsSome = std::any_of(wip.begin(), wip.end(), [&](const auto& entry) {
      return sameTid(entry->tid, tid) && left(*entry);
    });
    for (auto it = wip.begin(); it != wip.end();) {
      const bool kept = keepsSome && ((*it)->type == 0 || left(**it));
      if (!sameTid((*it)->tid, tid) || kept) {
        ++it;
        continue;
      }
      gone.push_back(std::move(*it));
      it = wip.erase(it);
    }
  }
  for (auto& entry : gone) {
    const int type = entry->type;
    if (type >= 1 && type <= 3) {
      if (kind == kWrapJettison) sync_->config()->incMsgsSuppressed();
      if (kind == kWrapCommit) sync_->config()->incMsgsFlowed();
    } else if (type >= 4 && type <= 6) {
      // The plug-in's messages are the shell's copies; an event still on
      // its way to the owner keeps its own share.
      auto* message = static_cast<yixMessageEvent*>(entry.get());
      message->keeper.reset();
      message->message = nullptr;
    }
  }
  return 0;
}

int yixShell::commit(unsigned char tid[24]) { return commit(tid, yixFlush::Wait); }

int yixShell::commitCompleting(unsigned char tid[24], yixFlush flush, bool* completed) {
  if (!completed) return fail(kBadArgument, -1);
  completeWithCommit_ = true;
  completedWithCommit_ = false;
  const int rc = commit(tid, flush);
  *completed = rc == 0 && completedWithCommit_;
  completeWithCommit_ = false;
  completedWithCommit_ = false;
  // As a complete that succeeded leaves it.
  if (*completed) sync_->error = kInProgress;
  return rc;
}

int yixShell::commit(unsigned char tid[24], yixFlush flush) {
  if (int rc = extendedCheck()) return rc;
  sync_->error = kInProgress;
  std::unique_ptr<yixTransaction> owned;
  yixTransaction* transaction = nullptr;
  if (int rc = initTransaction(tid, owned, &transaction)) return rc;
  XactStatusEvent* status = findXactEvent(tid);
  const bool inbound = transaction->getDirection() == yixInbound;
  if (inbound && status) transaction->setStatus(status->status);
  const int mode = sync_->mode;
  const uint32_t state = transaction->getStatus();
  const bool responseTaken = !inbound && state == yixXactResponse;
  // The owner that holds an inbound request takes it in its commit too.
  const bool requestTaken = inbound && state == yixXactRequest;
  if (int rc = settleHeldData(tid, status, responseTaken || requestTaken)) return rc;
  if (state == yixXactInit || state == yixXactCommit) {
    if (!status) return 0;
    // Nothing is held for the commit: what is left is delivered as stored.
    sync_->mode = yixDispatcherConfig::Asynchronous;
  } else if (!status) {
    return fail(kNotNow, -1);
  }
  int request = kLeave;
  int response = kLeave;
  if (inbound) {
    if (state == yixXactRequest) {
      request = kDiscard;
      response = kDeliver;
    } else if (state == yixXactResponse || state == yixXactCommit) {
      response = kDeliver;
    }
  } else if (state == yixXactInit || state == yixXactRequest || state == yixXactReqResp ||
             state == yixXactCommit) {
    request = kDeliver;
  } else if (state == yixXactResponse) {
    response = kDiscard;
  }
  if (flush == yixFlush::Later) putHeldFlushLater(tid, request == kDeliver, response == kDeliver);
  int result = commitActiv(dismissEvents(*status, request, response), *status, responseTaken, 0,
                           nullptr, flush);
  // Kept for a commit that failed before handing them on: gone with it.
  handing_.clear();
  if (result == 0) wrapupActiv(tid, kWrapCommit, request == kLeave, response == kLeave);
  if (!owned) transaction->setStatus(yixXactCommit);
  sync_->mode = mode;
  return result;
}

bool yixShell::completable(const yixTransaction& transaction) {
  YIXFWK_TRACE("complete", "transaction has direction [%d] and status [%d]",
               static_cast<int>(transaction.getDirection()),
               static_cast<int>(transaction.getStatus()));
  const uint32_t state = transaction.getStatus();
  return state == yixXactInit || state == yixXactCommit;
}

int yixShell::takeToComplete(const unsigned char* tid, bool update, yixTransaction& taken) {
  auto* storage = sync_->storage.get();
  const yixTransaction* current = sync_->transaction.get();
  const bool isCurrent = current && sameTid(current->getTID(), tid);
  // The take itself tells whether the record is stored and what its status
  // is, where undoing it undoes nothing else: the shell's connection holds
  // only work-queue records here, and none are pending in its unit.
  const bool onlyRecords = sync_->mode == yixDispatcherConfig::Synchronous ||
                           sync_->mode == yixDispatcherConfig::Asynchronous;
  if (!isCurrent && onlyRecords && !storage->unitMayHoldWork()) {
    const int rc = storage->read(update, sync_->hpyl, &taken, kBoth, &sync_->sync);
    // A take for update that found nothing may still hold the lock.
    if (rc != 0 && (update || rc != YIX_NOTHING)) storage->rollback(sync_->hpyl, &sync_->sync);
    if (rc == YIX_NOTHING) return fail(kTidNotStored, -1);
    if (rc != 0) return kTakeFailed;
    applyHeldStatus(taken);
    if (completable(taken)) return 0;
    storage->rollback(sync_->hpyl, &sync_->sync);
    return fail(kNotNow, -1);
  }
  std::unique_ptr<yixTransaction> owned;
  yixTransaction* transaction = nullptr;
  if (int rc = initTransaction(tid, owned, &transaction)) return rc;
  if (!completable(*transaction)) return fail(kNotNow, -1);
  // The status in memory decides, but a record already taken (gone) or
  // completed (left to the dispatcher's purge) is not completed again.
  const int rc = storage->read(update, sync_->hpyl, &taken, kBoth, &sync_->sync);
  if (rc == 0 && taken.getStatus() != yixXactComplete) return 0;
  storage->rollback(sync_->hpyl, &sync_->sync);
  if (rc == 0) return fail(kNotNow, -1);
  if (rc == YIX_NOTHING) return fail(kTidNotStored, -1);
  return kTakeFailed;
}

int yixShell::complete(unsigned char tid[24]) {
  if (int rc = completeCheck()) return rc;
  // The local syncpoint is the connection's: the complete's commit would
  // also take the request held uncommitted there, which a stop or a kill
  // before its own commit would then lose.
  if (sync_->holdsUncommittedRequest()) return fail(kNotNow, -1);
  sync_->error = kInProgress;
  auto* storage = sync_->storage.get();
  const bool inMemory = keepsMessagesInMemory(sync_->mode);
  yixTransaction taken(tid);
  const int took = takeToComplete(tid, !inMemory, taken);
  if (took == kTakeFailed) {
    if (inMemory) reportInserts(0x8000004C, {"Operation", text(sync_->config()->getName())});
    return fail(kWorkQueueFailed, -1);
  }
  if (took != 0) return took;
  if (!inMemory) {
    // Lost to a machine stop, the status leaves the record committed, as a
    // kill before the complete does: the restart hands it to the plug-in.
    if (int rc = updateStatus(taken, yixXactComplete, yixFlush::Later)) return rc;
    if (sync_->sendEvent(sync_->identity(), tid, YIX_TRANSACTION_COMPLETE) != 0)
      reportInserts(0x80000013, {"Shell", "Dispatcher"});
    return 0;
  }
  int rc = takeUserData(taken);
  if (rc == 0) rc = storage->commit(sync_->hpyl, &sync_->sync);
  if (rc != 0) {
    reportInserts(0x8000004C, {"Operation", text(sync_->config()->getName())});
    storage->rollback(sync_->hpyl, &sync_->sync);
    return fail(kWorkQueueFailed, -1);
  }
  return 0;
}

int yixShell::takeUserData(const yixTransaction& taken) {
  int rc = 0;
  const uint32_t* ids = nullptr;
  const uint32_t count = taken.getUserData(&ids);
  for (uint32_t i = 0; rc == 0 && i < count; ++i) {
    yixPlugInData data(taken.getTID(), ids[i]);
    rc = sync_->storage->read(false, sync_->hpyl, &data, kBoth, &sync_->sync);
  }
  return rc;
}

int yixShell::stageCompletes(const unsigned char* tids, size_t count, bool marks) {
  auto* storage = sync_->storage.get();
  const yixTransaction* current = sync_->transaction.get();
  int rc = 0;
  for (size_t i = 0; rc == 0 && i < count; ++i) {
    const unsigned char* tid = tids + i * kYixIdLength;
    if (current && sameTid(current->getTID(), tid)) return -1;
    yixTransaction taken(tid);
    rc = storage->read(marks, sync_->hpyl, &taken, kBoth, &sync_->sync);
    if (rc == 0) {
      applyHeldStatus(taken);
      if (!completable(taken)) rc = -1;
    }
    if (rc == 0 && !marks) rc = takeUserData(taken);
    if (rc == 0 && marks) {
      taken.setStatus(yixXactComplete);
      rc = storage->write(sync_->hpyl, &taken, &sync_->sync, yixFlush::Later);
    }
  }
  return rc;
}

bool yixShell::completeInOneUnit(const unsigned char* tids, size_t count) {
  auto* storage = sync_->storage.get();
  // As complete's direct takes (Synchronous) or its stores of COMPLETE
  // (Asynchronous): the unit then holds nothing but these, so undoing it
  // undoes nothing else.
  const bool takes = sync_->mode == yixDispatcherConfig::Synchronous;
  const bool marks = sync_->mode == yixDispatcherConfig::Asynchronous && sync_->holdsOnlyRecords();
  if (!(takes || marks) || storage->unitMayHoldWork()) return false;
  int rc = stageCompletes(tids, count, marks);
  if (rc == 0) rc = storage->commit(sync_->hpyl, &sync_->sync);
  if (rc != 0) {
    storage->rollback(sync_->hpyl, &sync_->sync);
    return false;
  }
  // The dispatcher has each owner remove its COMPLETE transaction.
  for (size_t i = 0; marks && i < count; ++i) {
    unsigned char tid[kYixIdLength];
    std::memcpy(tid, tids + i * kYixIdLength, sizeof tid);
    if (sync_->sendEvent(sync_->identity(), tid, YIX_TRANSACTION_COMPLETE) != 0)
      reportInserts(0x80000013, {"Shell", "Dispatcher"});
  }
  return true;
}

int yixShell::completeTogether(const unsigned char* tids, size_t count) {
  if (int rc = extendedCheck()) return rc;
  if (!tids && count != 0) return fail(kBadArgument, -1);
  sync_->error = kInProgress;
  if (count > 1 && completeInOneUnit(tids, count)) return 0;
  int result = 0;
  for (size_t i = 0; i < count; ++i) {
    unsigned char tid[kYixIdLength];
    std::memcpy(tid, tids + i * kYixIdLength, sizeof tid);
    const int rc = complete(tid);
    // A refusal concerns its own TID; anything worse ends the round.
    if (rc != 0 && rc != -1) return rc;
    if (result == 0) result = rc;
  }
  return result;
}

void yixShell::killWIP() {
  heldForCommit_.clear();
  std::vector<yixTransactionEvent*> entries;
  {
    std::lock_guard<std::mutex> lock(sync_->wipMutex);
    for (auto& entry : sync_->wip)
      if (entry->type >= 1 && entry->type <= 6) entries.push_back(entry.get());
  }
  for (yixTransactionEvent* entry : entries) {
    XactStatusEvent* status = findXactEvent(entry->tid);
    if (!status) continue;
    auto* message = static_cast<yixMessageEvent*>(entry);
    message->code = kDismissedAtEnd;
    if (entry->type <= 3)
      sync_->dismissEventFromVela(*status, kRollBack, *message);
    else
      sync_->dismissEventFromPlugIn(*status, kDiscard, *message);
  }
  sync_->releaseWip();
}
