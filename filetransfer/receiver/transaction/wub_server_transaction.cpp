#include "wub_server_transaction.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "saq/ras1.h"
#include "wub_folder_syncs.h"
#include "wub_ft_server.h"
#include "wub_given_up_sets.h"
#include "wub_ldap_parameters.h"
#include "wub_memory.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_trace.h"
#include "wub_transfer_record.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// The transactions of every plug-in, in creation order. The mutex guards
// only the links: a transaction is used by its own plug-in's thread.
struct TransactionList {
  std::mutex mutex;
  WUB_ServerTransaction* head = nullptr;
};
TransactionList& transactions() {
  static TransactionList* list = new TransactionList;
  return *list;
}

}  // namespace

WUB_ServerTransaction::WUB_ServerTransaction(WUB_PluginBase* plugin)
    : WUB_FileList(plugin->parameters()), plugin_(plugin) {
  TransactionList& list = transactions();
  std::lock_guard<std::mutex> hold(list.mutex);
  if (!list.head) {
    list.head = next_ = previous_ = this;
  } else {
    next_ = list.head;
    previous_ = list.head->previous_;
    previous_->next_ = this;
    list.head->previous_ = this;
  }
}

WUB_ServerTransaction::~WUB_ServerTransaction() {
  {
    TransactionList& list = transactions();
    std::lock_guard<std::mutex> hold(list.mutex);
    if (next_ == this) {
      list.head = nullptr;
    } else {
      previous_->next_ = next_;
      next_->previous_ = previous_;
      if (list.head == this) list.head = next_;
    }
  }
  for (size_t i = 0; i < slots_; ++i) destroyServer(i);
  delete[] servers_;
  // The elements belong to the file list, which deletes them.
  delete[] elements_;
  if (!released_ && !recordCompleted_) plugin_->completeTransaction(record_.transactionTID);
  if (plugin_->shell() != nullptr) plugin_->shell()->releaseRoomForSet(setRoom_);
}

WUB_Status WUB_ServerTransaction::initOnce() { return WUB_Success; }

WUB_ServerTransaction* WUB_ServerTransaction::locateTransaction(const WUB_PluginBase* plugin,
                                                                const char* businessService,
                                                                const uint8_t* tid) {
  TransactionList& list = transactions();
  std::lock_guard<std::mutex> hold(list.mutex);
  WUB_ServerTransaction* t = list.head;
  if (!t) return nullptr;
  do {
    if (t->plugin_ == plugin && !t->released_ &&
        WUB_SameTrans(t->record_.transBusinessService, t->record_.transTID, businessService, tid))
      return t;
    t = t->next_;
  } while (t != list.head);
  return nullptr;
}

namespace {
std::vector<WUB_ServerTransaction*> transactionsOf(const WUB_PluginBase* plugin,
                                                   bool (*take)(const WUB_ServerTransaction*,
                                                                const WUB_PluginBase*)) {
  std::vector<WUB_ServerTransaction*> found;
  TransactionList& list = transactions();
  std::lock_guard<std::mutex> hold(list.mutex);
  WUB_ServerTransaction* t = list.head;
  if (!t) return found;
  do {
    if (take(t, plugin)) found.push_back(t);
    t = t->nextTransaction();
  } while (t != list.head);
  return found;
}
}  // namespace

size_t WUB_ServerTransaction::transactionCount(const WUB_PluginBase* plugin) {
  return transactionsOf(plugin, [](const WUB_ServerTransaction* t,
                                   const WUB_PluginBase* p) { return t->plugin_ == p; })
      .size();
}

void WUB_ServerTransaction::releaseTransactions(WUB_PluginBase* plugin) {
  for (WUB_ServerTransaction* t : transactionsOf(
           plugin,
           [](const WUB_ServerTransaction*t, const WUB_PluginBase*p) { return t->plugin_ == p; })) {
    t->released_ = true;
    for (size_t i = 0; i < t->slots_; ++i)
      if (t->servers_[i]) t->servers_[i]->keepStoredState();
    delete t;
  }
}

WUB_VelaFTServer* WUB_ServerTransaction::locateServer(uint16_t fileNumber) const {
  return fileNumber < slots_ ? servers_[fileNumber] : nullptr;
}

void WUB_ServerTransaction::destroyServer(size_t index) {
  if (index >= slots_ || !servers_[index]) return;
  if (released_) servers_[index]->keepStoredState();
  delete servers_[index];
  servers_[index] = nullptr;
}

WUB_Status WUB_ServerTransaction::genTransaction(WUB_PluginBase* plugin, const WUB_Hdr* hdr,
                                                 WUB_ServerTransaction** out,
                                                 yixTransaction* transaction) {
  *out = locateTransaction(plugin, hdr->requestorBE, hdr->requestorTID);
  if (*out) return WUB_Success;
  WUB_TransactionRecord record;
  const char* tooLong = nullptr;
  WUB_Status status = WUB_FillTransactionRecord(*hdr, &record, &tooLong);
  return createTransaction(plugin, record, false, hdr, transaction, status, tooLong, out);
}

WUB_Status WUB_ServerTransaction::createTransaction(WUB_PluginBase* plugin,
                                                    const WUB_TransactionRecord& record,
                                                    bool restart, const WUB_Hdr* hdr,
                                                    yixTransaction* transaction,
                                                    WUB_Status fillStatus, const char* tooLong,
                                                    WUB_ServerTransaction** out) {
  RAS1_DEFINE_FUNCTION(trace);
  *out = nullptr;
  WUB_ServerTransaction* t = nullptr;
  try {
    t = new WUB_ServerTransaction(plugin);
  } catch (const std::bad_alloc&) {
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  WUB_Status status = fillStatus;
  if (status != WUB_Success) {
    t->setError(status, __FILE__, __func__, __LINE__, 0, 0, tooLong);
  } else {
    status = t->initObject(record, restart);
  }
  if (status == WUB_Success) {
    *out = t;
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  if (restart) {
    t->endUnposted();
    t->transactionStatus_ = status;
    deleteTransaction(t);
  } else {
    sendResponse(plugin, transaction, hdr, status, t->getLastErrorValue());
    delete t;
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_ServerTransaction::initObject(const WUB_TransactionRecord& record, bool restart) {
  RAS1_DEFINE_FUNCTION(trace);
  record_ = record;
  restored_ = restart;
  record_.filesPosted = restart ? record.filesPosted : 0;
  if (restart && (record_.flags & WUB_SET_GIVEN_UP)) {
    // Ended before the stop, whatever its expiry: told of as it ended, and
    // a datagram of it that comes late still starts nothing.
    transactionStatus_ = WUB_ClientError;
    endedUnposted_ = true;
    WUB_NoteGivenUpSet(record_.transBusinessService, record_.transTID);
  } else if (restart) {
    if (testExpired(record_.expireTime) == WUB_RequestExpired) {
      consoleMessage("Restart Transaction Expired\n");
      return WUB_TraceExit(&trace, __LINE__, WUB_RequestExpired);
    }
  } else {
    if (record_.flags & WUB_TRANSACTIONAL_MODE) consoleMessage("Transactional mode enabled\n");
    if (record_.expiryInterval == 0)
      record_.expiryInterval = plugin_->parameters()->expirySeconds();
    setExpireTime(&record_.expireTime, record_.expiryInterval);
    std::memset(record_.transactionTID, 0, sizeof record_.transactionTID);
    WUB_Status status = plugin_->createOutboundTID(record_.transactionTID);
    if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  }
  WUB_Status status = allocFileElements();
  // A set's files are answered and completed at its end, which reads each
  // one's record again.
  if (status == WUB_Success && transactional() && slots_ > 1 && plugin_->shell() != nullptr)
    setRoom_ = plugin_->shell()->holdRoomForSet(static_cast<uint32_t>(slots_));
  if (status == WUB_Success && !restart) status = checkpointTransaction();
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_ServerTransaction::allocFileElements() {
  if (record_.fileCount <= 0) return WUB_Success;
  const size_t count = static_cast<size_t>(record_.fileCount);
  try {
    servers_ = new WUB_VelaFTServer*[count]();
    elements_ = new WUB_FileListElement*[count]();
    results_.resize(count);
    slots_ = count;
    for (size_t i = 0; i < count; ++i) {
      // No source name: nothing is looked up on this side.
      WUB_Status status =
          addSendFile(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, 0,
                      WUB_InitTransfer, false, WUB_FS_HIERARCHICAL, false, &elements_[i]);
      if (status != WUB_Success || !elements_[i])
        return setError(WUB_NoMemory, __FILE__, __func__, __LINE__, 0, 0,
                        "Unable to Allocate Storage");
    }
  } catch (const std::bad_alloc&) {
    return setError(WUB_NoMemory, __FILE__, __func__, __LINE__, 0, 0, "Unable to Allocate Storage");
  }
  return WUB_Success;
}

WUB_Status WUB_ServerTransaction::checkpointTransaction() {
  WUB_Recovery* recovery = plugin_->recovery();
  if (!recovery || WUB_EmptyTID(record_.transactionTID) || answersLeft_) return WUB_Success;
  alignas(WUB_RecoveryHeader) uint8_t bytes[WUB_TRANSACTION_RECORD_SIZE];
  record_.version = WUB_RECOVERY_VERSION;
  WUB_EncodeTransactionRecord(record_, bytes);
  return recovery->checkpointRecoveryRecord(record_.transactionTID, 0,
                                            reinterpret_cast<WUB_RecoveryHeader*>(bytes));
}

bool WUB_ServerTransaction::postFinal(size_t index, WUB_Status status, const char* errorValue,
                                      const char* errorInfo, const WUB_VelaFTServer* server,
                                      bool count) {
  WUB_FileListElement* element = elements_[index];
  if (server) {
    const WUB_TransferRecord& transfer = server->transferRecord();
    results_[index] = {transfer.fileDescriptor.targetFilename, transfer.totalDataBytesWritten,
                       transfer.totalDataMessagesReceived};
  }
  const bool counted = count && element->transferStatus() == WUB_InitTransfer &&
                       record_.filesPosted < record_.fileCount;
  postTransferStatus(element, status, errorValue, errorInfo);
  if (counted) ++record_.filesPosted;
  if (transactionStatus_ == WUB_Success && status != WUB_FileTransferComplete)
    transactionStatus_ = status;
  return counted;
}

WUB_Status WUB_ServerTransaction::newServer(WUB_VelaFTServer** out) {
  try {
    *out = new WUB_VelaFTServer(plugin_, this);
  } catch (const std::bad_alloc&) {
    *out = nullptr;
    return setError(WUB_NoMemory, __FILE__, __func__, __LINE__, 0, 0, "Unable to Allocate Storage");
  }
  (*out)->setTransactional(transactional());
  return WUB_Success;
}

WUB_Status WUB_ServerTransaction::createServer(yixTransaction* transaction, const WUB_Hdr* hdr,
                                               yixVelaMessage* message, WUB_VelaFTServer** out) {
  WUB_Status status = newServer(out);
  if (status != WUB_Success) return status;
  return (*out)->setupRequest(transaction, hdr, message);
}

WUB_Status WUB_ServerTransaction::postFailure(uint16_t fileNumber, WUB_Status status) {
  if (fileNumber >= slots_) return WUB_Success;
  postFinal(fileNumber, status, getLastErrorValue(), nullptr);
  return checkpointTransaction();
}

WUB_ServerTransaction* WUB_ServerTransaction::transactionOf(WUB_PluginBase* plugin,
                                                            yixTransaction* transaction,
                                                            const WUB_Hdr* hdr, bool request,
                                                            WUB_Status* status) {
  WUB_ServerTransaction* t = nullptr;
  // A message of a set that ended unfinished starts no set nobody ends: a
  // datagram after the sender's notice, or a request a stop brings again.
  if (!locateTransaction(plugin, hdr->requestorBE, hdr->requestorTID) &&
      WUB_IsGivenUpSet(hdr->requestorBE, hdr->requestorTID)) {
    consoleMessage(request ? "Request of a set its sender gave up dropped\n"
                           : "Datagram of a set its sender gave up dropped\n");
    *status = WUB_Success;
    plugin->processTID(transaction->getTID(), WUB_COMPLETE_RECEIVED);
    return nullptr;
  }
  *status = genTransaction(plugin, hdr, &t, transaction);
  if (*status == WUB_Success && hdr->fileNumber >= t->slots_) {
    // A file the transaction does not have: never stored.
    *status = WUB_InvalidMsgFormat;
    if (request) sendResponse(plugin, transaction, hdr, *status, "fileNumber");
    deleteTransaction(t);
    t = nullptr;
  }
  // A datagram takes no answer: its transaction is finished here.
  if (!t && !request) plugin->processTID(transaction->getTID(), WUB_COMPLETE_RECEIVED);
  return t;
}

void WUB_ServerTransaction::postFile(WUB_VelaFTServer* server, uint16_t fileNumber,
                                     WUB_Status status, const uint8_t* carrier) {
  if (server)
    postStatus(server, status, true, carrier);
  else
    postFailure(fileNumber, status);
  deleteTransaction(this);
}

WUB_Status WUB_ServerTransaction::processRequest(WUB_PluginBase* plugin,
                                                 yixTransaction* transaction, const WUB_Hdr* hdr,
                                                 yixVelaMessage* message) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status;
  WUB_ServerTransaction* t = transactionOf(plugin, transaction, hdr, true, &status);
  if (!t) return WUB_TraceExit(&trace, __LINE__, status);
  WUB_VelaFTServer* server = t->locateServer(hdr->fileNumber);
  if (server) {
    status = server->setupRequest(transaction, hdr, message);
  } else {
    status = t->createServer(transaction, hdr, message, &server);
    if (server && (server->transferRecord().fileDescriptor.flags & WUB_FD_RESTART)) {
      t->countSenderRestartAt(hdr->fileNumber);
      if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
        RAS1_Printf(&trace, __LINE__, "Files posted set to %d", t->record_.filesPosted);
    }
  }
  if (server && t->lostInStop_) {
    t->endSetLostInStop(server, hdr);
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  t->postFile(server, hdr->fileNumber, status);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_ServerTransaction::processDatagram(WUB_PluginBase* plugin,
                                                  yixTransaction* transaction, const WUB_Hdr* hdr,
                                                  yixVelaMessage* message) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status;
  WUB_ServerTransaction* t = transactionOf(plugin, transaction, hdr, false, &status);
  if (!t) return WUB_TraceExit(&trace, __LINE__, status);
  WUB_VelaFTServer* server = t->locateServer(hdr->fileNumber);
  if (!server) {
    status = t->createServer(transaction, hdr, message, &server);
    if (server && status == WUB_Success && dropLeftOverOfPlacedSet(t, server, transaction))
      return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  if (server && status == WUB_Success)
    status = server->processDatagram(hdr, message, transaction->getTID());
  if (server && status == WUB_Success && t->endsRepeatOfPlacedFile(server))
    status = WUB_FileTransferComplete;
  const bool held = server != nullptr && server->holdsCheckpoint() && !t->answersLeft_;
  const bool flushLater = held && server->setEndCarriesTakes();
  // Outside transactional mode the set takes the datagram as it posts the file.
  const bool takenWithPost = held && !t->transactional();
  t->postFile(server, hdr->fileNumber, status, held ? transaction->getTID() : nullptr);
  // The datagram goes with the records that count it, or once they are
  // stored. Its take waits for no flush of its own: the file's bytes are on
  // the disk, and nothing leaves for a file that waits for its set before
  // the set's end stores its placing marks in a durable unit, ahead of
  // every rename and answer.
  if (held && !takenWithPost)
    plugin->processTID(transaction->getTID(), WUB_COMPLETE_RECEIVED, flushLater);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_ServerTransaction::processLoadBalanceRequest(WUB_PluginBase* plugin,
                                                            yixTransaction* transaction,
                                                            const WUB_Hdr* hdr,
                                                            yixVelaMessage* /*message*/) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_ServerTransaction* t = nullptr;
  try {
    t = new WUB_ServerTransaction(plugin);
  } catch (const std::bad_alloc&) {
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  WUB_Status status = sendLoadBalanceResponse(plugin, transaction, hdr);
  deleteTransaction(t);
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_ServerTransaction::processErrorDeleteMessage(WUB_PluginBase* plugin,
                                                            yixTransaction* transaction,
                                                            const WUB_Hdr* hdr,
                                                            yixVelaMessage* /*message*/) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_ServerTransaction* t = locateTransaction(plugin, hdr->requestorBE, hdr->requestorTID);
  WUB_NoteGivenUpSet(hdr->requestorBE, hdr->requestorTID);
  if (t) {
    t->record_.fileCount = static_cast<int16_t>(hdr->fileCount);
    t->endUnposted();
    t->transactionStatus_ = WUB_ClientError;
    deleteTransaction(t);
  }
  plugin->processTID(transaction->getTID(), WUB_COMPLETE_RECEIVED);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_ServerTransaction::postStatus(WUB_VelaFTServer* server, WUB_Status status) {
  return postStatus(server, status, true);
}

WUB_Status WUB_ServerTransaction::postStatus(WUB_VelaFTServer* server, WUB_Status status,
                                             bool count, const uint8_t* carrier) {
  RAS1_DEFINE_FUNCTION(trace);
  const int16_t index = server->transactionIndex();
  if (index < 0 || static_cast<size_t>(index) >= slots_ ||
      (servers_[index] && servers_[index] != server)) {
    // Not a file of this transaction, or a second record of one it has:
    // dropped, leaving the stored state to the receiver that owns it.
    server->storeHeldCheckpoint();
    server->keepStoredState();
    delete server;
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  servers_[index] = server;
  if (status == WUB_Success || answersLeft_) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  if (status == WUB_ServerResendRequest) {
    server->deleteFile(false);
    destroyServer(index);
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  postFinal(index, status, server->getLastErrorValue(), server->getLastErrnoText(), server, count);
  if (!count) countRestoredFinals();
  // A file of a set waits for the set's end in its compact form.
  if (transactional()) return WUB_TraceExit(&trace, __LINE__, storeCounted(server, carrier));
  // The set's record that counts the file is stored before the receiver
  // removes the file's own: a stop between the two leaves both, and the
  // restart finds the file final and already counted.
  const WUB_Status checkpointed = storeCounted(server, carrier);
  // The datagram's take ends before the file's records go: a restart that
  // finds no record of the file waits for no datagram of it to come again.
  if (carrier != nullptr) plugin_->processTID(carrier, WUB_COMPLETE_RECEIVED);
  destroyServer(index);
  return WUB_TraceExit(&trace, __LINE__, checkpointed);
}

WUB_Status WUB_ServerTransaction::storeCounted(WUB_VelaFTServer* server, const uint8_t* carrier) {
  // A stop before the unit takes the file's last datagram again from the
  // checkpoint before it; a stop after it finds the file final and counted.
  // Outside transactional mode the files before this one left no records,
  // so a final record the count lacked would look counted to a restart: the
  // unit is that of the commit that takes the datagram.
  // A file that waits for its set: while the set goes on, the unit is that
  // of the commit that takes the datagram, right after: a stop leaves both
  // or neither. The set's last file ends the set before that commit, so its
  // unit is one of its own, which the commit takes to the disk; nothing
  // leaves the receiver in between, and the file's bytes are already there.
  WUB_Recovery* recovery = plugin_->recovery();
  const bool together =
      server->holdsCheckpoint() && recovery != nullptr && !recovery->keepingTogether();
  if (together) recovery->beginTogether();
  WUB_Status status = server->storeHeldCheckpoint();
  if (transactional()) server->park();
  const WUB_Status counted = checkpointTransaction();
  if (status == WUB_Success) status = counted;
  if (!together) return status;
  WUB_Status stored;
  if (!transactional())
    stored =
        carrier != nullptr ? recovery->storeTogetherWithCommit(carrier) : recovery->storeTogether();
  else if (carrier != nullptr && record_.filesPosted < record_.fileCount)
    stored = recovery->storeTogetherWithCommit(carrier, true);
  else
    stored = recovery->storeTogetherFlushLater();
  return status == WUB_Success ? stored : status;
}

void WUB_ServerTransaction::countRestoredFinals() {
  // A stop between taking a file's last datagram and storing the set's
  // record leaves the file's final status stored but not counted. Every file
  // with a final status was posted, so the count is at least their number;
  // it never passes the true count, as each of them is a posted file.
  int16_t finals = 0;
  for (size_t i = 0; i < slots_; ++i)
    if (elements_[i]->transferStatus() != WUB_InitTransfer) ++finals;
  if (finals > record_.filesPosted) record_.filesPosted = finals;
}

void WUB_ServerTransaction::endUnposted() {
  if (record_.filesPosted < record_.fileCount) endedUnposted_ = true;
  record_.filesPosted = record_.fileCount;
}

void WUB_ServerTransaction::countSenderRestartAt(uint16_t fileNumber) {
  // Every other file of a set placed before the stop ended then.
  if (placedBeforeStop_) {
    record_.filesPosted = static_cast<int16_t>(record_.fileCount - 1);
    return;
  }
  // The sender goes on from this file: every file before it was posted. A
  // file from it on that has its final status here was posted too, and is
  // never counted again when it comes again, so it stays in the count.
  int16_t posted = static_cast<int16_t>(fileNumber);
  for (size_t i = fileNumber; i < slots_; ++i)
    if (elements_[i]->transferStatus() != WUB_InitTransfer) ++posted;
  record_.filesPosted = posted;
}

bool WUB_ServerTransaction::lostBeforeRestartOf(const WUB_VelaFTServer* server, std::string* lost) {
  const int16_t index = server->transactionIndex();
  if (!transactional() || index <= 0) return false;
  const size_t end = std::min(static_cast<size_t>(index), slots_);
  for (size_t i = 0; i < end; ++i) {
    if (cameWhole(i)) continue;
    *lost = fileName(i);
    lostInStop_ = true;
    return true;
  }
  return false;
}

bool WUB_ServerTransaction::knowsOnly(const WUB_VelaFTServer* server) const {
  const int16_t index = server->transactionIndex();
  if (index < 0 || static_cast<size_t>(index) >= slots_) return false;
  for (size_t i = 0; i < slots_; ++i) {
    if ((servers_[i] != nullptr && servers_[i] != server) ||
        elements_[i]->transferStatus() != WUB_InitTransfer)
      return false;
  }
  return true;
}

bool WUB_ServerTransaction::takeAsPlacedBeforeStop(const WUB_VelaFTServer* server) {
  // Outside transactional mode a stored record says the set still goes on:
  // a stop before the file's final status was stored with its count.
  if (!knowsOnly(server) || (!transactional() && restored_)) return false;
  record_.flags &= ~WUB_TRANSACTIONAL_MODE;
  placedBeforeStop_ = true;
  // The file ends with its restart answer (its receiver's
  // endAnsweredAlone), and the set with it: every other file ended then.
  record_.filesPosted = static_cast<int16_t>(record_.fileCount - 1);
  return true;
}

bool WUB_ServerTransaction::dropLeftOverOfPlacedSet(WUB_ServerTransaction* t,
                                                    WUB_VelaFTServer* server,
                                                    yixTransaction* transaction) {
  // Left alone it would wait for a request that already came, and its
  // expiry would tell of the set again, as failed in transactional mode.
  if (!server->placedBeforeStop() || t->restoring_ || t->record_.filesPosted != 0 ||
      !t->knowsOnly(server))
    return false;
  consoleMessage("A datagram of \"%s\", placed by this transfer before a stop, dropped\n",
                 server->qualifiedFilename());
  delete server;
  t->plugin_->processTID(transaction->getTID(), WUB_COMPLETE_RECEIVED);
  // Its record goes with it: the set was made for this datagram alone.
  delete t;
  return true;
}

bool WUB_ServerTransaction::endsRepeatOfPlacedFile(const WUB_VelaFTServer* server) const {
  // Its request was taken before the stop, its record and count lost with
  // the take of this datagram: no request comes again to end the file,
  // which stands whole under its name, and the set would wait for it.
  return !transactional() && server->placedBeforeStop() &&
         !(server->transferRecord().serverFlags & WUB_SRV_REQUEST_RECEIVED);
}

bool WUB_ServerTransaction::cameWhole(size_t index) const {
  // A whole file a restart restored waits for its set's answer with no
  // final status posted.
  return elements_[index]->transferStatus() != WUB_InitTransfer ||
         (servers_[index] != nullptr && servers_[index]->answerDeferredPending());
}

bool WUB_ServerTransaction::findUnplaceable(const WUB_VelaFTServer* last) {
  for (size_t i = 0; i < slots_; ++i) {
    if ((last != nullptr && servers_[i] == last) || cameWhole(i)) continue;
    unplaced_ = fileName(i);
    return true;
  }
  return false;
}

std::string WUB_ServerTransaction::fileName(size_t index) const {
  if (servers_[index] != nullptr) {
    const char* target = servers_[index]->transferRecord().fileDescriptor.targetFilename;
    if (target[0] != '\0') return target;
  }
  return "file " + std::to_string(index + 1) + " of " + std::to_string(slots_);
}

void WUB_ServerTransaction::endSetLostInStop(WUB_VelaFTServer* server, const WUB_Hdr* hdr) {
  // Nothing more of the set comes: what it wrote goes now, and a message of
  // it still in flight is dropped rather than starting a set of its own.
  WUB_NoteGivenUpSet(hdr->requestorBE, hdr->requestorTID);
  postStatus(server, server->serverStatus(), true);
  for (size_t i = 0; i < slots_; ++i)
    if (servers_[i] != nullptr) servers_[i]->dropAnyTemporary();
  // A file the stop lost whole has no receiver here, but its empty
  // temporary may be on the disk: the set's names go from its folders.
  std::string swept;
  for (size_t i = 0; i < slots_; ++i) {
    if (servers_[i] == nullptr) continue;
    const std::string folder = servers_[i]->dropSetTemporaries(slots_, swept);
    if (!folder.empty()) swept = folder;
  }
  endUnposted();
  deleteTransaction(this);
}

bool WUB_ServerTransaction::endsSet(const WUB_VelaFTServer* server) const {
  const int16_t index = server->transactionIndex();
  if (index < 0 || static_cast<size_t>(index) >= slots_) return false;
  // The same count that ends the set once this file is posted (postFinal).
  return elements_[index]->transferStatus() == WUB_InitTransfer &&
         record_.filesPosted + 1 >= record_.fileCount;
}

bool WUB_ServerTransaction::heldWhole(int16_t index) const {
  return index >= 0 && static_cast<size_t>(index) < slots_ &&
         elements_[index]->transferStatus() == WUB_FileTransferComplete;
}

void WUB_ServerTransaction::answerDeferred(bool lastFailed, bool lastAnswerFollows) {
  const bool failed = lastFailed || transactionStatus_ != WUB_Success;
  // The answered files' checkpoints are stored together, a unit for many
  // files: a kill before their unit answers those files again from the
  // marks that deferred them, as a kill between one answer and its
  // checkpoint always did.
  WUB_Recovery* recovery = plugin_ != nullptr ? plugin_->recovery() : nullptr;
  const bool together = recovery != nullptr && !recovery->keepingTogether();
  if (together) recovery->beginTogether();
  // The answers go a unit at a time, each unit's responses committed
  // together before any of their checkpoints is kept: a checkpoint never
  // says answered for an answer a kill could still undo.
  std::vector<AnswerInUnit> unit;
  for (size_t i = 0; i < slots_ && !answersLeft_; ++i) {
    WUB_VelaFTServer* server = servers_[i];
    if (!server) continue;
    // One file of the set unpacked at a time, or a unit of them.
    const bool parked = server->parked();
    const bool deferred = server->answerDeferredPending();
    if (deferred && server->sendDeferredAnswer(failed, lastAnswerFollows)) {
      unit.push_back({i, parked});
      if (unit.size() == WUB_PluginBase::kAnswersPerUnit)
        commitAnswers(&unit, failed, lastAnswerFollows);
      continue;
    }
    answerSettled({i, parked}, failed && deferred);
  }
  commitAnswers(&unit, failed, lastAnswerFollows);
  if (together) recovery->storeTogether();
}

void WUB_ServerTransaction::commitAnswers(std::vector<AnswerInUnit>* unit, bool failed,
                                          bool flushLater) {
  if (unit->empty()) return;
  std::vector<WUB_PluginBase::TidBytes> tids(unit->size());
  for (size_t k = 0; k < unit->size(); ++k)
    std::memcpy(tids[k].data(), servers_[(*unit)[k].slot]->requestTID(), WUB_TID_LENGTH);
  const std::vector<WUB_Status> committed = plugin_->commitResponses(tids, flushLater);
  for (size_t k = 0; k < unit->size(); ++k) {
    servers_[(*unit)[k].slot]->deferredAnswerCommitted(committed[k]);
    answerSettled((*unit)[k], failed);
  }
  unit->clear();
}

void WUB_ServerTransaction::answerSettled(AnswerInUnit answer, bool failedSetsAnswer) {
  WUB_VelaFTServer* server = servers_[answer.slot];
  if (failedSetsAnswer)
    elements_[answer.slot]->replaceSuccess(server->serverStatus(), server->getLastErrorValue(),
                                           server->getLastErrorInfo());
  if (answer.parked) server->park();
}

WUB_Status WUB_ServerTransaction::commitSetEndingWith(WUB_VelaFTServer* server,
                                                      const char** failed) {
  *failed = nullptr;
  if (!transactional() || transactionStatus_ != WUB_Success || !endsSet(server)) return WUB_Success;
  return commitOutputFiles(server, failed);
}

WUB_Status WUB_ServerTransaction::commitOutputFiles(WUB_VelaFTServer* last, const char** failed) {
  *failed = nullptr;
  // All or none: a set whose count says whole while a file of it is not
  // (its record gone) places nothing.
  if (findUnplaceable(last)) {
    *failed = unplaced_.c_str();
    transactionStatus_ = WUB_FileCountError;
    return setError(WUB_FileCountError, __FILE__, "commitOutputFiles", __LINE__, 0, 0, *failed,
                    "a file of the set never came whole");
  }
  std::vector<WUB_VelaFTServer*> set;
  for (size_t i = 0; i < slots_; ++i)
    if (servers_[i] && servers_[i] != last) set.push_back(servers_[i]);
  if (last) set.push_back(last);
  WUB_FolderSyncs folders;
  WUB_Status status = putBytesOnDisk(set, &folders, failed);
  if (status == WUB_Success) status = storePlacingMarks(set, failed);
  for (size_t i = 0; i < set.size() && status == WUB_Success; ++i) {
    const bool parked = set[i]->parked();
    status = set[i]->placeOutputFile(&folders);
    if (status != WUB_Success)
      *failed = set[i]->qualifiedFilename();
    else if (parked)
      set[i]->park();
  }
  // The names renamed so far are made durable whether or not the set went
  // on to its end: a later step of the set may remove them again.
  WUB_VelaFTServer* unsynced = nullptr;
  const int error = folders.syncAll(&unsynced);
  if (status != WUB_Success || error == 0) return status;
  *failed = unsynced->qualifiedFilename();
  return unsynced->folderSyncFailed(error);
}

WUB_Status WUB_ServerTransaction::putBytesOnDisk(const std::vector<WUB_VelaFTServer*>& set,
                                                 WUB_FolderSyncs* folders, const char** failed) {
  // Each file's sync started as it ended; every byte of the set is on the
  // disk before the durable unit of its placing marks.
  for (WUB_VelaFTServer* server : set) {
    const bool parked = server->parked();
    const WUB_Status status = server->putBytesOnDisk(folders);
    if (status != WUB_Success) {
      *failed = server->qualifiedFilename();
      return status;
    }
    if (parked) server->park();
  }
  return WUB_Success;
}

WUB_Status WUB_ServerTransaction::storePlacingMarks(const std::vector<WUB_VelaFTServer*>& set,
                                                    const char** failed) {
  WUB_Recovery* recovery = plugin_ != nullptr ? plugin_->recovery() : nullptr;
  // Kept and stored together, in units of a bounded size, so that a set of
  // many files holds no more than one unit's records in memory.
  if (recovery != nullptr) recovery->beginTogether();
  for (WUB_VelaFTServer* server : set) {
    alignas(WUB_RecoveryHeader) uint8_t placing[WUB_TRANSFER_RECORD_SIZE];
    bool marked = false;
    const bool parked = server->parked();
    const WUB_Status status = server->readyToPlace(placing, &marked);
    if (status != WUB_Success) {
      if (recovery != nullptr) recovery->dropTogether();
      *failed = server->qualifiedFilename();
      return status;
    }
    // As with a single file's mark, a store that fails does not stop the
    // renames.
    if (marked && recovery != nullptr)
      recovery->checkpointRecoveryRecord(server->requestTID(), 0,
                                         reinterpret_cast<WUB_RecoveryHeader*>(placing));
    if (parked) server->park();
  }
  if (recovery != nullptr) recovery->storeTogether();
  return WUB_Success;
}

bool WUB_ServerTransaction::deleteTransaction(WUB_ServerTransaction* t) {
  if (t->record_.filesPosted < t->record_.fileCount || t->answersLeft_) return false;
  // A set that ends without a live last file (a restart rebuilt it whole)
  // is renamed here, before the notification tells of it; a rename the
  // stop already did finds no temporary file and changes nothing.
  bool placed = true;
  if (t->transactional() && t->transactionStatus_ == WUB_Success) {
    const char* failed = nullptr;
    placed = t->commitOutputFiles(nullptr, &failed) == WUB_Success;
  }
  // Files still waiting for the set's outcome (a set rebuilt by a restart,
  // ended by the sender's notice or by its expiry) hear of it now.
  t->answerDeferred(!placed);
  // A set placed before a stop was told of at its end then.
  if (!t->placedBeforeStop_ && t->sendNotification() != WUB_Success) t->keepForNotification();
  t->deleteServers();
  delete t;
  WUBReleaseFreeMemory();
  return true;
}

void WUB_ServerTransaction::keepForNotification() {
  // A notification that could not go leaves the set's records stored, as a
  // stop does: the restart ends the set again and tells of it then. Not
  // for good: with a service that is not there each restart would bring
  // the set back and throw its notification away again.
  if (++record_.notifyAttempts >= WUB_NOTIFY_ATTEMPTS) {
    consoleMessage(
        "Results notification of \"%s\" not sent after %u tries: the set ends without it\n",
        record_.messageId, static_cast<unsigned>(record_.notifyAttempts));
    return;
  }
  released_ = true;
  // The restart tells of a set the sender gave up as given up, at once,
  // not as expired at its expiry: its end goes into its record.
  if (transactionStatus_ == WUB_ClientError) record_.flags |= WUB_SET_GIVEN_UP;
  checkpointTransaction();
}

WUB_Status WUB_ServerTransaction::deleteServers() {
  RAS1_DEFINE_FUNCTION(trace);
  const bool failed = transactionStatus_ != WUB_Success;
  // The files' transactions leave the work queue together, a few dozen to
  // a unit, after every file is settled: a stop before a unit leaves its
  // files' records as a stop before the first completion did. The set's
  // own record goes first, in the first unit: left behind the files' it
  // would restart a set whose files are unknown, told of as failed though
  // its files were placed; left alone, the files' records find no set and
  // are dropped.
  std::vector<WUB_PluginBase::TidBytes> completions;
  if (!released_ && !WUB_EmptyTID(record_.transactionTID)) {
    completions.emplace_back();
    std::memcpy(completions.back().data(), record_.transactionTID, completions.back().size());
    recordCompleted_ = true;
  }
  for (size_t i = 0; i < slots_; ++i) {
    WUB_VelaFTServer* server = servers_[i];
    if (!server) continue;
    if (transactional() && failed) {
      consoleMessage("Executing Transactional Deletes\n");
      if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
        RAS1_Printf(&trace, __LINE__, "serverStatus = %s", getStatusText(server->serverStatus()));
      if (server->serverStatus() != WUB_OutputFileExists)
        server->deleteFile(transactionStatus_ == WUB_ClientError);
    } else if (transactionStatus_ == WUB_ClientError || endedUnposted_) {
      // The sender gave the set up, or it expired: a file not sent whole is
      // never placed, and its temporary output would stay behind; one
      // appended in place goes back to what its target held.
      server->dropTemporary();
      server->undoFailedAppend();
    }
    if (!released_) server->passCompletions(&completions);
    destroyServer(i);
  }
  if (!completions.empty()) plugin_->completeTransactions(completions);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_ServerTransaction::deleteExpiredTransactions(WUB_PluginBase* plugin) {
  for (WUB_ServerTransaction* t :
       transactionsOf(plugin, [](const WUB_ServerTransaction*t, const WUB_PluginBase*p) {
         return t->plugin_ == p && !t->released_;
       })) {
    if (t->testExpired(t->record_.expireTime) != WUB_RequestExpired) continue;
    consoleMessage("Cancelling Expired Transaction\n");
    // All or none: an unfinished set never appears under its names. One
    // with every file posted (restarted to wait for a datagram that did not
    // come again) ends as it is.
    if (t->transactional() && t->record_.filesPosted < t->record_.fileCount)
      t->transactionStatus_ = WUB_RequestExpired;
    t->endUnposted();
    deleteTransaction(t);
  }
  return WUB_Success;
}

WUB_Status WUB_ServerTransaction::damagedRecord(WUB_PluginBase* plugin, WUB_Status status) {
  // Read whole and still not decoding, it fails the same way at every
  // restart: the recovery ends it, naming it. A set that loses it leaves
  // its files' records without their set, and they are discarded; a file
  // that loses it is missing from its set, and a set placed all or none
  // then places none.
  if (WUB_Recovery* recovery = plugin->recovery()) recovery->recordDamaged();
  return status;
}

WUB_Status WUB_ServerTransaction::createRestartTransaction(WUB_PluginBase* plugin,
                                                           const uint8_t* bytes, size_t length) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_TransactionRecord record;
  WUB_Status status = WUB_DecodeTransactionRecord(bytes, length, &record);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, damagedRecord(plugin, status));
  consoleMessage("Restarting Transaction,  Posted: %d\n", record.filesPosted);
  WUB_ServerTransaction* t = nullptr;
  status = createTransaction(plugin, record, true, nullptr, nullptr, WUB_Success, nullptr, &t);
  if (t) t->restoring_ = true;
  return WUB_TraceExit(&trace, __LINE__, status);
}

void WUB_ServerTransaction::endRestoredSets(WUB_PluginBase* plugin) {
  for (WUB_ServerTransaction* t :
       transactionsOf(plugin, [](const WUB_ServerTransaction*t, const WUB_PluginBase*p) {
         return t->plugin_ == p && t->restoring_;
       })) {
    t->restoring_ = false;
    if (!t->datagramComesAgain_) deleteTransaction(t);
  }
}

WUB_Status WUB_ServerTransaction::createRestartServer(WUB_PluginBase* plugin, const uint8_t* bytes,
                                                      size_t length) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_TransferRecord record;
  WUB_Status status = WUB_DecodeTransferRecord(bytes, length, &record);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, damagedRecord(plugin, status));
  // Its datagram storage is this receiver's to end, not the pass's.
  WUB_Recovery* recovery = plugin->recovery();
  if (recovery != nullptr && !WUB_EmptyTID(record.datagramStorageTID))
    recovery->deleteRestartTID(record.datagramStorageTID);
  WUB_ServerTransaction* t =
      locateTransaction(plugin, record.trans.businessService, record.trans.tid);
  if (!t) {
    if (!WUB_EmptyTID(record.requestTID)) plugin->processTID(record.requestTID, WUB_SEND_COMPLETE);
    if (!WUB_EmptyTID(record.datagramStorageTID))
      plugin->processTID(record.datagramStorageTID, WUB_SEND_COMPLETE);
    return WUB_TraceExit(&trace, __LINE__, WUB_TransactionNotFound);
  }
  WUB_VelaFTServer* server = nullptr;
  status = t->newServer(&server);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  server->setupRestartRequest(bytes, length);
  // A final status in the stored record is counted only when the stored
  // posted count cannot have it (countRestoredFinals).
  const auto stored = static_cast<WUB_Status>(record.transferStatus);
  status = t->postStatus(server, stored, false);
  // The datagram that ended a file and was not taken before the stop comes
  // again: a set the restart found whole ends with it, so that it finds its
  // set instead of starting a new one.
  if (stored != WUB_Success && stored != WUB_ServerResendRequest && recovery != nullptr &&
      !WUB_EmptyTID(record.datagramTID) &&
      recovery->locateRestartTID(record.datagramTID, nullptr, nullptr) == WUB_Success)
    t->datagramComesAgain_ = true;
  // A set the pass rebuilds ends at the pass's end, with all its records.
  if (!t->datagramComesAgain_ && !t->restoring_) deleteTransaction(t);
  return WUB_TraceExit(&trace, __LINE__, status);
}
