/*
 * Keeps the state of transfers as records in their transactions' user data and, at a restart,
 * gives those records to handlers that rebuild the owners. The restart walks a list of unfinished
 * transactions, once for server transactions and then for requests and transfers, and afterwards
 * ends certain transactions that no owner took up. Owners claim entries by having the TID zeroed
 * in that shared list or by having it noted as attached, so the list must be stored before
 * processRestarts and outlive it. Checkpoints go to the plug-in at once, or, after beginTogether,
 * into a buffer that the storeTogether calls write out in units.
 */
#include "wub_recovery.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "wub_file_list.h"
#include "wub_global_parameters.h"
#include "wub_ldap_parameters.h"
#include "wub_plugin_base.h"
#include "wub_trace.h"
#include "yixfw320/yix_work_queue_recovery.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// Guards defaults, the one piece of state here that recoveries share; a recovery's own members
// take no lock and rely on one thread driving it.
std::mutex defaultsMutex;
WUB_Recovery::RestartHandlers defaults;

// Returns a copy made under the lock, so a recovery already built does not notice a later
// setDefaultHandlers.
WUB_Recovery::RestartHandlers defaultHandlers() {
  std::lock_guard<std::mutex> lock(defaultsMutex);
  return defaults;
}

// Null for any other direction, which the caller tests before it prints the name.
const char* directionName(uint32_t direction) {
  if (direction == WUB_RESTART_INBOUND) return "Inbound";
  return direction == WUB_RESTART_OUTBOUND ? "Outbound" : nullptr;
}

// The transaction statuses the console names: init, request, response, commit.
const char* statusName(uint32_t status) {
  // Statuses without a name, such as 2 or 4, give null; callers must test for it before they hand
  // the result to a %s format.
  switch (status) {
    case 0:
      return "Init";
    case 1:
      return "Request";
    case 3:
      return "Response";
    case 6:
      return "Commit";
    default:
      return nullptr;
  }
}

// What a datagram storage's TID holds at key 0: its kept datagrams are
// under their numbers.
WUB_RecoveryHeader datagramStorageRecord() {
  // The length is the header's own 12 bytes, so the record passes the check that its length equals
  // its stored size although it has no body.
  return {WUB_RECOVERY_VERSION, WUB_RCVY_DATAGRAM_STORAGE,
          static_cast<int32_t>(sizeof(WUB_RecoveryHeader))};
}

}  // namespace

void WUB_Recovery::setDefaultHandlers(const RestartHandlers& handlers) {
  std::lock_guard<std::mutex> lock(defaultsMutex);
  defaults = handlers;
}

WUB_Status WUB_Recovery::initOnce(WUB_PluginBase* plugin) {
  std::unique_ptr<WUB_Recovery> recovery;
  try {
    recovery = std::make_unique<WUB_Recovery>(plugin);
  } catch (const std::bad_alloc&) {
    return WUB_NoMemory;
  }
  // The plug-in owns its recovery from here on, while the recovery holds only a plain pointer
  // back, so it must not be used after its plug-in is gone.
  plugin->setRecovery(std::move(recovery));
  return WUB_Success;
}

WUB_Recovery::WUB_Recovery(WUB_PluginBase* plugin)
    : plugin_(plugin), handlers_(defaultHandlers()) {}

WUB_Recovery::~WUB_Recovery() = default;

// Checkpoints ask the connector's own parameters, whereas processRestarts and deleteRestartTID ask
// the global flags. Without parameters nothing is kept, and the checkpoints that ask here return
// success without storing.
bool WUB_Recovery::recordsKept() const {
  const WUB_LDAPParameters* parameters = plugin_->parameters();
  return parameters != nullptr && (parameters->flags() & WUB_LDAP_RECOVERY);
}

// The array is borrowed, not copied, and its TIDs are zeroed in place as entries are purged or
// claimed, so it must stay writable and alive while restarts are processed. A null list forces the
// count to 0, which keeps the loops from touching the pointer.
WUB_Status WUB_Recovery::storeRestartList(int32_t count, XactDescTag* list) {
  restartCount_ = list != nullptr ? count : 0;
  restartList_ = list;
  return WUB_Success;
}

// With recovery off or an empty list it returns early, and the restored handler is not called. A
// purge ends the listed transactions in the first pass, whose zeroed TIDs the second pass skips.
WUB_Status WUB_Recovery::processRestarts(bool purge) {
  const WUB_GlobalParameters* globals = globalParameters();
  if (globals == nullptr || !(globals->flags() & WUB_GLOBAL_RECOVERY)) return WUB_Success;
  if (restartCount_ <= 0) {
    consoleMessage("No Restart Records\n");
    return WUB_Success;
  }
  consoleMessage("Processing Transaction Restarts:\n");
  // What an earlier run noted must not count in this one: a stale TID could be ended or spared
  // wrongly, and a stale flag would hold back the endings below.
  storageMet_.clear();
  bareOutbound_.clear();
  bareCommitted_.clear();
  filesAttached_.clear();
  recordUnread_ = false;
  filesUnknown_ = false;
  WUB_Status status = processRestartTIDList(purge, true);
  if (status == WUB_Success) {
    consoleMessage("Processing Non-transaction Restarts:\n");
    // Storages are ended even if this pass failed, since endUnclaimedStorage looks at
    // recordUnread_ itself. Ending outbound transactions needs full success: a request handler
    // that failed may not have attached its files' TIDs, which would then look unowned.
    status = processRestartTIDList(purge, false);
    if (!purge) endUnclaimedStorage();
    if (!purge && status == WUB_Success) endUnownedTransactions();
  }
  // Called whatever status the passes returned, and after the endings, but not for a purge.
  if (!purge && handlers_.restored) handlers_.restored(plugin_);
  consoleMessage("End of Restart Processing\n");
  return status;
}

// One walk over the list. The entries are read afresh at each step because a handler can clear the
// TIDs of entries further on through deleteRestartTID, and those must then be passed over.
WUB_Status WUB_Recovery::processRestartTIDList(bool purge, bool transactional) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = WUB_Success;
  // The first failure stands: an entry restarted after it does not hide it.
  auto take = [&status](WUB_Status result) {
    // WUB_FileTransferComplete does not stick as a failure does: complete followed by success ends
    // as success, while an error followed by success stays that error.
    if (status == WUB_Success || status == WUB_FileTransferComplete) status = result;
  };
  for (int32_t i = 0; i < restartCount_; ++i) {
    XactDescTag& entry = restartList_[i];
    // The 24 bytes need not end in a NUL, so the formats print them with a precision of 24.
    const char* tid = reinterpret_cast<const char*>(entry.TID);
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
      RAS1_Printf(&trace, __LINE__, "%s TID: \"%.24s\"", "Restart", tid);
    // A zero first byte marks an entry that was purged or claimed by a restored owner.
    if (entry.TID[0] == 0) continue;
    if (purge) {
      take(plugin_->processTID(entry.TID, WUB_SEND_COMPLETE));
      consoleMessage("TID \"%.24s\" purged\n", tid);
      // Ended once: the second pass must not end it again.
      std::memset(entry.TID, 0, sizeof entry.TID);
      continue;
    }
    const char* state = statusName(entry.Status);
    // Inbound entries are restarted in whatever status they have, outbound ones only in Init. An
    // outbound entry in status 3, for example, is named on the console and otherwise left alone.
    if (entry.Direction == WUB_RESTART_INBOUND) {
      if (state != nullptr) consoleMessage("Inbound %s\n", state);
      take(processRestart(&entry, transactional));
    } else if (entry.Direction == WUB_RESTART_OUTBOUND) {
      if (state != nullptr) consoleMessage("Outbound %s\n", state);
      if (entry.Status == 0) take(processRestart(&entry, transactional));
      // Not restarted; one with no record of its own may be done with.
      if (entry.Status == 6 && !transactional &&
          plugin_->queryTransactionData(entry.TID, 0) == WUB_UserDataNotFound)
        std::memcpy(bareCommitted_.emplace_back().data(), entry.TID, sizeof(Tid));
    }
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

// Reads the entry's record, checks its head and lets dispatchRecord rebuild the owner. Only a
// failed read or a handler's own error is returned as a failure; a missing, untrusted or damaged
// record counts as success, so it does not keep the second pass from running.
WUB_Status WUB_Recovery::processRestart(XactDescTag* entry, bool transactional) {
  RAS1_DEFINE_FUNCTION(trace);
  std::unique_ptr<uint8_t[]> record;
  uint32_t length = 0;
  const WUB_Status read = plugin_->getTransactionData(entry->TID, &record, &length);
  if (read == WUB_UserDataNotFound) {
    // Noted in the second pass only; otherwise the same TID would be listed twice. The bytes are
    // copied because the list entry may be cleared later.
    if (!transactional && entry->Direction == WUB_RESTART_OUTBOUND && entry->Status == 0)
      std::memcpy(bareOutbound_.emplace_back().data(), entry->TID, sizeof(Tid));
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  if (read != WUB_Success) {
    // The unread record might name a storage or a file's transaction, so this flag makes both
    // endUnclaimedStorage and endUnownedTransactions end nothing in this run.
    recordUnread_ = true;
    return WUB_TraceExit(&trace, __LINE__, read);
  }
  WUB_RecoveryHeader header;
  const WUB_Status check = WUB_CheckRecoveryRecord(record.get(), length, &header);
  // A record not trusted is ignored and its transaction ended; an end that
  // fails is the plug-in's error, not a restart that failed: the
  // transaction comes back at the next restart and is ignored again.
  if (check == WUB_UnsupportedMessageVersion) {
    consoleMessage("Unsupported Recovery Record Version, %d, Ignored\n", header.version);
    plugin_->processTID(entry->TID, WUB_SEND_COMPLETE);
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  // A record whose length disagrees with what is stored is not trusted
  // either: its owner would read past it or miss a part.
  if (check != WUB_Success) {
    consoleMessage("Invalid Recovery Record Length, %d, Ignored\n", header.recordLength);
    plugin_->processTID(entry->TID, WUB_SEND_COMPLETE);
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  // Both flags cover one record only. Since recordDamaged copies restarting_ into damaged_, a call
  // from outside the dispatch below marks nothing.
  damaged_ = false;
  restarting_ = true;
  const WUB_Status rebuilt = dispatchRecord(*entry, record.get(), length, transactional);
  restarting_ = false;
  // The handler's result is dropped for a damaged record, so the error it returned does not count
  // as a failed restart.
  if (damaged_) {
    consoleMessage("Damaged Recovery Record of TID \"%.24s\", Ignored\n",
                   reinterpret_cast<const char*>(entry->TID));
    plugin_->processTID(entry->TID, WUB_SEND_COMPLETE);
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  return WUB_TraceExit(&trace, __LINE__, rebuilt);
}

// Expects a record whose head processRestart has checked, as it copies the header out without
// testing length.
WUB_Status WUB_Recovery::dispatchRecord(const XactDescTag& entry, const uint8_t* record,
                                        uint32_t length, bool transactional) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_RecoveryHeader header;
  std::memcpy(&header, record, sizeof header);
  // Each type that leads to work does it in one pass: type 6 in the first, types 1, 2, 3 and 5 in
  // the second. An entry met in both passes is therefore rebuilt only once.
  switch (header.recordType) {
    case WUB_RCVY_REQUEST:
    case WUB_RCVY_REQUEST_ROUTED:
      return transactional ? WUB_Success : processRequestRestart(record, length);
    case WUB_RCVY_TRANSFER:
      return transactional ? WUB_Success : processTransferRestart(record, length);
    case WUB_RCVY_DATAGRAM_STORAGE:
      if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
        RAS1_Printf(&trace, __LINE__, "Datagram Storage Restart TID");
      // Met in both passes; its receiver may come later in the list.
      if (!transactional) {
        // A copy is needed: a receiver that claims the storage zeroes the list entry, and
        // endListed recognises the claim by no longer finding this copy in the list.
        Tid& met = storageMet_.emplace_back();
        std::memcpy(met.data(), entry.TID, met.size());
      }
      return WUB_Success;
    case WUB_RCVY_TRANSACTION:
      return transactional ? processTransactionRestart(record, length) : WUB_Success;
    case WUB_RCVY_FILE_LIST:
      if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
        RAS1_Printf(&trace, __LINE__, "Filelist Restart TID");
      return WUB_Success;
    // Types 4 and 8 and unknown numbers are passed over with success, and their transactions are
    // not ended here.
    default:
      return WUB_Success;
  }
}

// Without a handler the record is ignored and counts as success, so the transaction stays in the
// work queue; the two methods below do the same.
WUB_Status WUB_Recovery::processRequestRestart(const uint8_t* record, uint32_t length) {
  return handlers_.request ? handlers_.request(plugin_, record, length) : WUB_Success;
}

WUB_Status WUB_Recovery::processTransactionRestart(const uint8_t* record, uint32_t length) {
  return handlers_.transaction ? handlers_.transaction(plugin_, record, length) : WUB_Success;
}

WUB_Status WUB_Recovery::processTransferRestart(const uint8_t* record, uint32_t length) {
  return handlers_.transfer ? handlers_.transfer(plugin_, record, length) : WUB_Success;
}

void WUB_Recovery::endUnclaimedStorage() {
  std::vector<Tid> met;
  // Swapped out first so that storageMet_ is empty on every way out, the early return included.
  met.swap(storageMet_);
  // Only receivers restored here take a storage up; without them, or with
  // a record that could not be read, nothing tells which are unclaimed.
  if (handlers_.transfer == nullptr || recordUnread_) return;
  endListed(met, {}, "Datagram Storage TID", "transfer");
}

void WUB_Recovery::endUnownedTransactions() {
  // Only requests restored here take files' transactions up; one whose
  // list could not be read or walked whole may own any of them.
  if (handlers_.request == nullptr || recordUnread_ || filesUnknown_) return;
  // One whose messages are still stored is delivered by the restart, and
  // its end is left to a later one.
  std::vector<Tid> bare = bareOutbound_;
  // A committed transaction joins only when the query succeeds and reports no message left. With 2
  // messages left, or a failed query, it is not ended.
  for (const Tid& tid : bareCommitted_) {
    uint32_t left = 0;
    if (plugin_->storedOutbound(tid.data(), &left) == WUB_Success && left == 0) bare.push_back(tid);
  }
  endListed(bare, filesAttached_, "Transaction", "request");
}

// Ends the transactions of tids that are still unclaimed. There are two ways to be claimed: the
// TID was cleared from the restart list, or it stands in kept while still listed. The result of
// each end is not passed on, so one that fails does not stop the others.
void WUB_Recovery::endListed(const std::vector<Tid>& tids, const std::vector<Tid>& kept,
                             const char* what, const char* owner) {
  for (const Tid& tid : tids) {
    if (locateRestartTID(tid.data(), nullptr, nullptr) != WUB_Success) continue;
    if (std::find(kept.begin(), kept.end(), tid) != kept.end()) continue;
    consoleMessage("%s \"%.24s\" of no %s ended\n", what, reinterpret_cast<const char*>(tid.data()),
                   owner);
    plugin_->processTID(tid.data(), WUB_SEND_COMPLETE);
  }
}

// Compares all 24 bytes and reports the first match. When nothing matches, the outputs keep their
// old values, so callers set them beforehand or go by the returned status.
WUB_Status WUB_Recovery::locateRestartTID(const uint8_t* tid, uint32_t* direction,
                                          uint32_t* status) const {
  for (int32_t i = 0; i < restartCount_; ++i) {
    const XactDescTag& entry = restartList_[i];
    if (std::memcmp(entry.TID, tid, sizeof entry.TID) != 0) continue;
    if (direction != nullptr) *direction = entry.Direction;
    if (status != nullptr) *status = entry.Status;
    return WUB_Success;
  }
  return WUB_TIDNotFound;
}

// Must be called while the restart is running, since processRestarts empties this list at its
// start. Adding a TID twice does no harm, as the list is only searched.
void WUB_Recovery::keepTransaction(const uint8_t* tid) {
  std::memcpy(filesAttached_.emplace_back().data(), tid, sizeof(Tid));
}

// Goes on after a match because a TID may be listed more than once, and a TID not listed is still
// success. The argument must not point into the restart list itself: clearing the entry would
// change the value that later entries are compared with.
WUB_Status WUB_Recovery::deleteRestartTID(const uint8_t* tid) {
  RAS1_DEFINE_FUNCTION(trace);
  const WUB_GlobalParameters* globals = globalParameters();
  if (globals == nullptr || !(globals->flags() & WUB_GLOBAL_RECOVERY)) return WUB_Success;
  for (int32_t i = 0; i < restartCount_; ++i) {
    XactDescTag& entry = restartList_[i];
    if (std::memcmp(entry.TID, tid, sizeof entry.TID) != 0) continue;
    std::memset(entry.TID, 0, sizeof entry.TID);
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
      RAS1_Printf(&trace, __LINE__, "TID \"%.24s\" cleared", reinterpret_cast<const char*>(tid));
  }
  return WUB_Success;
}

// Writes the version into the caller's record before storing it. The length field also tells how
// many bytes are read from record, so it must cover the whole structure and no more.
WUB_Status WUB_Recovery::checkpointRecoveryRecord(const uint8_t* tid, uint32_t key,
                                                  WUB_RecoveryHeader* record) {
  if (!recordsKept()) return WUB_Success;
  const WUB_Status ready = readyToStore(record, "checkpointRecoveryRecord");
  if (ready != WUB_Success) return ready;
  return store(tid, key, record, static_cast<uint32_t>(record->recordLength));
}

WUB_Status WUB_Recovery::readyToStore(WUB_RecoveryHeader* record, const char* function) {
  // The size is cast to a signed type on purpose: compared as unsigned, a length of -1 would
  // become huge and pass. A length of 8 is refused, 12 is the least accepted.
  if (record->recordLength < static_cast<int32_t>(sizeof *record))
    return setError(WUB_InvalidMsgFormat, __FILE__, function, __LINE__, record->recordLength);
  record->version = WUB_RECOVERY_VERSION;
  return WUB_Success;
}

WUB_Status WUB_Recovery::checkpointWithCommit(const uint8_t* tid, uint32_t key,
                                              WUB_RecoveryHeader* record) {
  if (!recordsKept()) return WUB_Success;
  // A record kept for a unit of several, or one refused, takes the usual way.
  if (together_ || record->recordLength < static_cast<int32_t>(sizeof *record))
    return checkpointRecoveryRecord(tid, key, record);
  // This path does not go through readyToStore, so the version is stamped here.
  record->version = WUB_RECOVERY_VERSION;
  return plugin_->setTransientTransactionData(tid, key, record,
                                              static_cast<uint32_t>(record->recordLength));
}

// The flag is cleared before anything else, so it is false on each early return and the caller
// then has to end completeTid itself.
WUB_Status WUB_Recovery::checkpointCompleting(const uint8_t* tid, WUB_RecoveryHeader* record,
                                              const uint8_t* completeTid, bool* completed) {
  *completed = false;
  if (!recordsKept()) return WUB_Success;
  const WUB_Status ready = readyToStore(record, "checkpointCompleting");
  if (ready != WUB_Success) return ready;
  const auto length = static_cast<uint32_t>(record->recordLength);
  // While a unit is being kept the record only joins the buffer, and completeTid is left
  // untouched.
  if (together_) return store(tid, 0, record, length);
  return plugin_->setTransactionDataCompleting({{tid, 0, record, length}}, false, completeTid,
                                               completed);
}

// Gives the elements of a rebuilt list their stored TIDs, pairing entries and elements by
// position: a null element asks for the first file, and each later call continues from the one
// before.
WUB_Status WUB_Recovery::attachRestartTIDs(WUB_FileList& list,
                                           const std::vector<WUB_FileListEntry>& entries,
                                           std::vector<WUB_FileListElement*>* renewed) {
  WUB_Status status = WUB_Success;
  WUB_FileListElement* element = nullptr;
  for (const WUB_FileListEntry& file : entries) {
    // Past the list's end: the files left are not taken up (walking on
    // would begin the list again and give its first files their TIDs).
    if (list.nextFile(element, &element) != WUB_Success) {
      // The entries left over may own transactions that are now not attached, so
      // endUnownedTransactions must end none.
      filesUnknown_ = true;
      break;
    }
    uint32_t direction = 0;
    uint32_t state = 0;
    if (locateRestartTID(file.tid, &direction, &state) != WUB_Success) {
      // The stored TID is no longer listed, so the file gets a new transaction. Its element goes
      // into renewed, which tells the caller whose stored TID is out of date.
      consoleMessage("Restart TID not found -- creating new TID\n");
      uint8_t fresh[WUB_TID_LENGTH] = {};
      status = plugin_->createOutboundTID(fresh);
      if (status == WUB_Success) {
        element->setTID(fresh);
        renewed->push_back(element);
      }
      continue;
    }
    element->setTID(file.tid);
    // The entry stays in the restart list, unlike one cleared by deleteRestartTID, so this copy is
    // what keeps endListed from ending the file's transaction.
    std::memcpy(filesAttached_.emplace_back().data(), file.tid, sizeof(Tid));
    status = WUB_Success;
    const char* name = statusName(state);
    if (name != nullptr && directionName(direction) != nullptr)
      consoleMessage("Restart - %s %s\n", directionName(direction), name);
  }
  return status;
}

WUB_Status WUB_Recovery::checkpointDatagramStorage(const uint8_t* tid) {
  if (!recordsKept()) return WUB_Success;
  WUB_RecoveryHeader record = datagramStorageRecord();
  return store(tid, 0, &record, sizeof record);
}

WUB_Status WUB_Recovery::checkpointLeavingDatagramStorage(const uint8_t* tid,
                                                          const uint8_t* storageTid,
                                                          WUB_RecoveryHeader* record) {
  if (!recordsKept()) return WUB_Success;
  const WUB_Status ready = readyToStore(record, "checkpointLeavingDatagramStorage");
  if (ready != WUB_Success) return ready;
  const auto length = static_cast<uint32_t>(record->recordLength);
  WUB_RecoveryHeader storage = datagramStorageRecord();
  // In a kept unit the storage's record is replaced only after the other record was accepted; a
  // failure before that leaves it as it stood.
  if (together_) {
    const WUB_Status status = store(tid, 0, record, length);
    return status != WUB_Success ? status : store(storageTid, 0, &storage, sizeof storage);
  }
  return plugin_->setTransactionDataTogether(
      {{tid, 0, record, length}, {storageTid, 0, &storage, sizeof storage}});
}

// Outside a kept unit the bytes go to the plug-in at once. Inside one they are copied, so the
// caller may reuse its memory, and a second record for the same TID and key replaces the first.
WUB_Status WUB_Recovery::store(const uint8_t* tid, uint32_t key, const void* data,
                               uint32_t length) {
  if (!together_) return plugin_->setTransactionData(tid, key, data, length);
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::vector<uint8_t>* kept = nullptr;
  const WUB_Status status = keptRecord(tid, key, &kept);
  if (status == WUB_Success) kept->assign(bytes, bytes + length);
  return status;
}

WUB_Status WUB_Recovery::store(const uint8_t* tid, uint32_t key, std::vector<uint8_t>&& record) {
  if (!together_)
    return plugin_->setTransactionData(tid, key, record.data(),
                                       static_cast<uint32_t>(record.size()));
  // Kept as it is: a whole list's record is not copied for its unit.
  std::vector<uint8_t>* kept = nullptr;
  const WUB_Status status = keptRecord(tid, key, &kept);
  if (status == WUB_Success) *kept = std::move(record);
  return status;
}

// The pointer handed out holds only until the next call, which may grow the buffer or empty it
// into a unit; both store methods fill it at once.
WUB_Status WUB_Recovery::keptRecord(const uint8_t* tid, uint32_t key, std::vector<uint8_t>** data) {
  auto same = std::find_if(kept_.begin(), kept_.end(), [&](const KeptRecord& kept) {
    return kept.key == key && std::memcmp(kept.tid, tid, WUB_TID_LENGTH) == 0;
  });
  if (same == kept_.end()) {
    // Only a new TID and key can trigger this; replacing a kept record needs no room. With 150
    // different records, the 65th and the 129th each store 64 first, and 22 remain for the closing
    // call. If the unit fails, the new record is not added.
    if (kept_.size() >= kRecordsPerUnit) {
      const WUB_Status status = storeKept(nullptr);
      if (status != WUB_Success) return status;
    }
    kept_.push_back(KeptRecord{});
    same = kept_.end() - 1;
    std::memcpy(same->tid, tid, WUB_TID_LENGTH);
    same->key = key;
  }
  *data = &same->data;
  return WUB_Success;
}

// Does not nest: a second call discards what was kept since the last stored unit.
void WUB_Recovery::beginTogether() {
  together_ = true;
  kept_.clear();
}

void WUB_Recovery::dropTogether() {
  together_ = false;
  kept_.clear();
}

WUB_Status WUB_Recovery::storeTogether() {
  // Switched off before storing, here and in the variants below, so that even after a failure
  // later checkpoints go straight to the plug-in.
  together_ = false;
  return storeKept(nullptr);
}

WUB_Status WUB_Recovery::storeTogetherWithCommit(const uint8_t* commitTid, bool flushLater) {
  together_ = false;
  return storeKept(commitTid, flushLater);
}

WUB_Status WUB_Recovery::storeTogetherFlushLater() {
  together_ = false;
  return storeKept(nullptr, true);
}

WUB_Status WUB_Recovery::storeTogetherFlushLaterCompleting(const uint8_t* completeTid,
                                                           bool* completed) {
  together_ = false;
  return storeKept(nullptr, true, completeTid, completed);
}

// Goes by TID alone, so the lists under all of its keys are marked; a TID that has no remembered
// list changes nothing.
void WUB_Recovery::filelistsNotStored(const uint8_t* tid) {
  // The lists' changed files are no longer marked: their next checkpoints
  // write them whole.
  for (FilelistCheckpoint& list : filelists_)
    if (std::memcmp(list.tid, tid, WUB_TID_LENGTH) == 0) list.wholeDue = true;
}

WUB_Status WUB_Recovery::storeKept(const uint8_t* commitTid, bool flushLater,
                                   const uint8_t* completeTid, bool* completed) {
  // Cleared before the empty check: with nothing kept there is no unit that could end completeTid,
  // and the caller must see that.
  if (completed != nullptr) *completed = false;
  std::vector<KeptRecord> kept;
  // The buffer is empty from here on whatever happens, so a failed unit is not tried again with
  // the next one.
  kept.swap(kept_);
  if (kept.empty()) return WUB_Success;
  // These entries point into kept, at its TIDs and its byte vectors, so kept must not be resized
  // and must live until the plug-in call returns.
  std::vector<WUB_PluginBase::TransactionData> records;
  records.reserve(kept.size());
  // The kept bytes are handed over: nothing needs them once they are stored.
  for (KeptRecord& record : kept)
    records.push_back({record.tid, record.key, record.data.data(),
                       static_cast<uint32_t>(record.data.size()), &record.data});
  // A commit TID takes precedence over a completing one; the callers pass at most one of the two.
  const WUB_Status status =
      commitTid != nullptr ? plugin_->setTransactionDataWithCommit(commitTid, records, flushLater)
      : completeTid != nullptr
          ? plugin_->setTransactionDataCompleting(records, flushLater, completeTid, completed)
          : plugin_->setTransactionDataTogether(records, flushLater);
  if (status == WUB_Success) return status;
  // Only the TIDs are read here, since the plug-in may have taken the record bytes. Marking their
  // lists makes up for the changes that were lost with the unit.
  for (const KeptRecord& record : kept) filelistsNotStored(record.tid);
  return status;
}
