// The plug-in's exceptions and the transactions the messaging core failed:
// the jettison or rollback of a transaction's messages, the report of the
// plug-in's code, and the plug-in's answer to a failed transaction.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "common/fwk_trace.h"
#include "roles/dispatcher_reports.h"
#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixerf/yixerf.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"

RAS1_DEFINE_UNIT("YIXFWK");

using namespace yixfwk;

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
// Action flags of a description's framework column.
constexpr uint32_t kJettisonFlag = 0x40;
constexpr uint32_t kRollbackFlag = 0x100;
constexpr uint32_t kReportFlags = 0x01 | 0x04;
constexpr int kFrameworkColumn = YIX_ACTION_COLUMNS - 1;
// The delivery a commit posts then jettisons the stored messages.
constexpr int32_t kDeliverAsJettison = 16;

bool coupledOrInterlocked(int mode) {
  return mode == yixDispatcherConfig::Coupled || mode == yixDispatcherConfig::Interlocked;
}

bool storesAtOnce(int mode) {
  return mode == yixDispatcherConfig::Interlocked || mode == yixDispatcherConfig::Asynchronous;
}

}  // namespace

int yixShell::storeStatus(const unsigned char* tid, uint32_t status) {
  yixTransaction locked(tid);
  if (sync_->storage->read(true, sync_->hpyl, &locked, kBoth, &sync_->sync) != 0) {
    sync_->storage->rollback(sync_->hpyl, &sync_->sync);
    return fail(kWorkQueueFailed, -1);
  }
  return updateStatus(locked, status);
}

int yixShell::exception(unsigned char tid[24], bool retry, unsigned long code, const char* text1,
                        const char* text2, const char* text3, const char* text4) {
  if (int rc = basicCheck()) return rc;
  YIXFWK_TRACE("exception", "exception code [%lx]", code);
  // Only the plug-in's own codes, as its message library describes them.
  const yixXcptDesc* desc = yixExcept::instance().actionTable();
  YIXFWK_TRACE("exception", "pActionData [%p]", static_cast<const void*>(desc));
  const uint32_t id = static_cast<uint32_t>(code);
  if (!tid || (id & YIX_CUSTOMER_BIT) == 0 || code > 0xFFFFFFFFul || !desc ||
      !yixFindXcptDesc(id, &desc))
    return fail(kBadArgument, -1);
  const uint32_t flags = desc->Actions[kFrameworkColumn];
  sync_->error = kInProgress;
  YIXFWK_TRACE("exception", "TID at entry");
  std::unique_ptr<yixTransaction> owned;
  yixTransaction* transaction = nullptr;
  if (int rc = initTransaction(tid, owned, &transaction)) return rc;
  const bool acts = (flags & (kJettisonFlag | kRollbackFlag)) != 0;
  XactStatusEvent* status = nullptr;
  if (acts) {
    if (coupledOrInterlocked(sync_->mode)) return fail(kNotInMode, -1);
    if (sync_->current.type == YIX_TRANSACTION_FAILURE) return fail(kNotNow, -1);
    status = findXactEvent(tid);
    if (!status) return fail(kNotNow, -1);
    if (transaction->getDirection() == yixInbound) transaction->setStatus(status->status);
  }
  JettisonDetails details;
  details.reason = id;
  const char* texts[4] = {text1, text2, text3, text4};
  for (int i = 0; i < 4; ++i) details.texts[i] = texts[i];
  uint32_t finalStatus = transaction->getStatus();
  int result = 0;
  const bool jettison = (flags & kJettisonFlag) != 0;
  if (jettison) {
    YIXFWK_TRACE("exception", "Action indicates jettison");
    result = jettisonTransaction(*transaction, *status, details, &finalStatus);
  } else if (flags & kRollbackFlag) {
    YIXFWK_TRACE("exception", "Action indicates rollback");
    result = rollbackTransaction(*transaction, *status, details, &finalStatus);
  }
  // A jettison reports through the jettisoned messages themselves.
  if (!jettison && (flags & kReportFlags))
    yixExcept::instance().retry(sync_->hpyl, nullptr, 0, id, text1, text2, text3, text4, nullptr,
                                nullptr);
  if (result == -4) result = fail(kDismissalFailed, -1);
  if (retry) {
    yixErrConfig* options = nullptr;
    if (sync_->config()->getErrOptConfig(&options) && options)
      // A rate of 0 would have the plug-in try again at once, in a loop for
      // as long as it fails: at least a second, as every framework retry.
      sync_->waitBeforeRetry(
          std::chrono::seconds(std::max(options->retryDelaySeconds(sync_->getExceptionCount(
                                            reinterpret_cast<const char*>(tid), kYixIdLength)),
                                        kLeastRetrySeconds)));
  }
  if (!owned) transaction->setStatus(finalStatus);
  return result;
}

int yixShell::jettisonTransaction(yixTransaction& transaction, XactStatusEvent& status,
                                  const JettisonDetails& details, uint32_t* finalStatus) {
  const uint32_t state = transaction.getStatus();
  if (storesAtOnce(sync_->mode)) {
    if (storeStatus(transaction.getTID(), yixXactCommit) != 0) {
      transaction.setStatus(state);
      return fail(kWorkQueueFailed, -1);
    }
    transaction.setStatus(state);
  }
  int request = kLeave;
  int response = kLeave;
  if (transaction.getDirection() == yixInbound) {
    request = response = kJettison;
    *finalStatus = yixXactCommit;
  } else if (state == yixXactRequest || state == yixXactReqResp) {
    request = kJettison;
  } else if (state == yixXactResponse) {
    response = kJettison;
  }
  int result = commitActiv(dismissEvents(status, request, response, &details), status, false,
                           kDeliverAsJettison, &details);
  // The COMMIT stored first would have the response still held count as
  // done: its commit would then take nothing and leave it stored.
  if (result == 0 && transaction.getDirection() == yixOutbound && state == yixXactReqResp &&
      status.status != yixXactResponse) {
    result = storeStatus(transaction.getTID(), yixXactResponse);
    if (result == 0) status.status = yixXactResponse;
  }
  if (result == 0)
    wrapupActiv(transaction.getTID(), kWrapJettison, request == kLeave, response == kLeave);
  return result;
}

int yixShell::rollbackTransaction(yixTransaction& transaction, XactStatusEvent& status,
                                  const JettisonDetails& details, uint32_t* finalStatus) {
  const unsigned char* tid = transaction.getTID();
  const uint32_t state = transaction.getStatus();
  // What was kept for the commit goes with the work it was to be stored with.
  takeHeldData(tid);
  auto failed = [this] {
    sync_->storage->rollback(sync_->hpyl, &sync_->sync);
    return fail(kWorkQueueFailed, -1);
  };
  uint32_t next = state;
  // The side an outbound rollback leaves (a response held while more was
  // sent) keeps its entries for its own commit.
  bool leftRequests = false;
  bool leftResponses = false;
  if (transaction.getDirection() == yixInbound) {
    int request = kLeave;
    int response = kLeave;
    if (state == yixXactRequest) {
      request = kRollBack;
      response = kDiscard;
    } else if (state == yixXactResponse) {
      // The request the Synchronous mode's importer still holds is done
      // with, as the COMMIT below says: its get is committed.
      if (sync_->mode == yixDispatcherConfig::Synchronous) request = kDiscard;
      response = kDiscard;
    }
    const int dismissed = dismissEvents(status, request, response, &details);
    if (state == yixXactResponse) next = yixXactCommit;
    // A request the importer held went back to it, and it hands the
    // request over again under this TID: the transaction stays open.
    if (state == yixXactRequest) sync_->dismissedPending = false;
    if (dismissed != 0) {
      sync_->storage->rollback(sync_->hpyl, &sync_->sync);
      return dismissed;
    }
    if (sync_->dismissedPending) {
      // The commit names the request's kind, so the server hands it to
      // the importer that holds the request.
      XactStatusEvent held;
      held.origin = status.origin;
      std::memcpy(held.tid, status.tid, kYixIdLength);
      held.direction = yixInbound;
      held.status = yixXactRequest;
      if (sync_->sendCommit(held) != 0) {
        sync_->storage->rollback(sync_->hpyl, &sync_->sync);
        return fail(kWorkQueueFailed, stop());
      }
    }
    if (storeStatus(tid, next) != 0) return failed();
  } else {
    int request = kLeave;
    int response = kLeave;
    if (state == yixXactRequest || state == yixXactReqResp) {
      request = kDiscard;
    } else if (state == yixXactResponse) {
      response = kRollBack;
    }
    if (storeStatus(tid, yixXactCommit) != 0) return failed();
    transaction.setStatus(state);
    const int dismissed = dismissEvents(status, request, response, &details);
    if (dismissed != 0) {
      sync_->storage->rollback(sync_->hpyl, &sync_->sync);
      return dismissed;
    }
    yixTransaction stored(tid);
    if (sync_->storage->read(true, sync_->hpyl, &stored, kBoth, &sync_->sync) != 0) return failed();
    if (stored.getStatus() == yixXactCommit) {
      if (state == yixXactRequest) {
        next = yixXactInit;
      } else if (state == yixXactResponse) {
        // A response the responder held went back to it, and it hands the
        // response over again: the transaction still waits for it.
        next = yixXactResponse;
        sync_->dismissedPending = false;
      } else if (state == yixXactReqResp) {
        next = yixXactResponse;
      }
    } else {
      sync_->dismissedPending = false;
      next = yixXactResponse;
    }
    if (updateStatus(stored, next) != 0) return fail(kWorkQueueFailed, -1);
    leftRequests = request == kLeave;
    leftResponses = response == kLeave;
  }
  *finalStatus = next;
  status.status = next;
  wrapupActiv(tid, kWrapRollback, leftRequests, leftResponses);
  return 0;
}

int yixShell::handleTransError(XactStatusEvent& status) {
  sync_->error = kInProgress;
  yixTransaction& transaction = *sync_->transaction;
  const unsigned char* tid = transaction.getTID();
  const bool inbound = transaction.getDirection() == yixInbound;
  YIXFWK_TRACE("handleTransError", "TID at entry");
  YIXFWK_TRACE("handleTransError", "transaction has direction [%d] and status [%d]",
               static_cast<int>(transaction.getDirection()),
               static_cast<int>(transaction.getStatus()));
  // The plug-in's messages still stored: listed, then put back.
  const uint32_t inboundKinds[] = {yixPlugInResponse};
  const uint32_t outboundKinds[] = {yixPlugInDatagram, yixPlugInRequest};
  const uint32_t* kinds = inbound ? inboundKinds : outboundKinds;
  const int kindCount = inbound ? 1 : 2;
  int found = YIX_NOTHING;
  for (int k = 0; k < kindCount && found == YIX_NOTHING; ++k) {
    // Messages the list names already (sent before the failure and not
    // yet committed) get no second entry.
    int listed = 0;
    {
      std::lock_guard<std::mutex> lock(sync_->wipMutex);
      for (auto& entry : sync_->wip)
        if (entry->type == static_cast<int32_t>(kinds[k]) &&
            std::memcmp(entry->tid, tid, kYixIdLength) == 0)
          ++listed;
    }
    for (;; --listed) {
      yixVelaMessage stored;
      stored.setTID(tid);
      stored.setCID(kinds[k]);
      found = sync_->storage->read(false, sync_->hpyl, &stored, kBoth, &sync_->sync);
      if (found != 0) break;
      YIXFWK_TRACE("handleTransError", "Found plugin %s message for transaction [%x]\n",
                   kinds[k] == yixPlugInResponse   ? "response"
                   : kinds[k] == yixPlugInDatagram ? "datagram"
                                                   : "request",
                   static_cast<unsigned>(stored.getStatus()));
      if (listed > 0) continue;
      auto entry = std::make_unique<yixMessageEvent>();
      entry->type = static_cast<int32_t>(kinds[k]);
      std::memcpy(entry->tid, tid, kYixIdLength);
      entry->code = static_cast<int32_t>(stored.getStatus());
      appendWip(std::move(entry));
    }
  }
  sync_->storage->rollback(sync_->hpyl, &sync_->sync);
  if (found != YIX_NOTHING) return fail(kWorkQueueFailed, -3);
  bool complete = true;
  const int answer = sync_->plugIn()->respondToVelaException(&transaction, &complete);
  int request;
  int response;
  int32_t delivery = 0;
  if (answer == yixErrorRetry) {
    request = kDiscard;
    response = inbound ? kDiscard : kLeave;
  } else if (answer == yixErrorJettison) {
    request = kJettison;
    response = inbound ? kJettison : kLeave;
    delivery = kDeliverAsJettison;
  } else {
    // The messages stay stored; only the list forgets them.
    sync_->storage->rollback(sync_->hpyl, &sync_->sync);
    wrapupActiv(tid, kWrapCleanUp);
    return -1;
  }
  int result = commitActiv(dismissEvents(status, request, response), status, false, delivery);
  if (result != 0) {
    wrapupActiv(tid, kWrapCleanUp);
    return result;
  }
  if (complete) {
    result = storeStatus(tid, yixXactComplete);
    if (result == 0 && sync_->sendEvent(sync_->identity(), tid, YIX_TRANSACTION_COMPLETE) != 0) {
      reportInserts(0x80000013, {"Shell", "Dispatcher"});
      result = -1;
    }
    if (result != 0) {
      wrapupActiv(tid, kWrapCleanUp);
      return result;
    }
    wrapupActiv(tid, kWrapJettison);
    return 0;
  }
  // A response the plug-in still holds stays for its own commit, and the
  // transaction waits for it: the commit above counted it as done.
  if (!inbound && holdsEntry(tid, yixClientResponse)) {
    result = storeStatus(tid, yixXactResponse);
    if (result != 0) {
      wrapupActiv(tid, kWrapCleanUp);
      return result;
    }
    status.status = yixXactResponse;
  }
  wrapupActiv(tid, kWrapJettison, request == kLeave, response == kLeave);
  return 0;
}
