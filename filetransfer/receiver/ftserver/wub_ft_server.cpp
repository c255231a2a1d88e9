// The receiver's life, its request handling, its responses and the
// completion of a file.
#include "wub_ft_server.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "saq/res1.h"
#include "wub_compression.h"
#include "wub_global_parameters.h"
#include "wub_ldap_parameters.h"
#include "wub_log.h"
#include "wub_memory.h"
#include "wub_nls.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_server_transaction.h"
#include "wub_stray_temporaries.h"
#include "wub_trace.h"
#include "wub_zero_runs.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_transaction.h"

RAS1_DEFINE_UNIT("wub");

namespace {

template <size_t N>
void copyText(char (&to)[N], const char* from) {
  WUBCopyText(to, N, from);
}

}  // namespace

WUB_VelaFTServer::WUB_VelaFTServer(WUB_PluginBase* plugin, WUB_ServerTransaction* owner)
    : owner_(owner), plugin_(plugin) {
  if (plugin_ != nullptr) {
    plugin_->getFileBuffer(&messageBuffer_, &ioBuffer_, &messageBufferLength_, &ioBufferLength_);
  }
  ANC1_ReserveAlias(&alias_);
  transfer().recordType = WUB_TRANSFER_RECORD_TYPE;
  transfer().recordLength = WUB_TRANSFER_RECORD_SIZE;
  transfer().restartRecordIndex = -1;
  restartRecord_ = -1;
  if (const WUB_LDAPParameters* parms = parameters()) allocDefaults_ = &parms->os390Parms();
}

WUB_VelaFTServer::~WUB_VelaFTServer() {
  if (plugin_ != nullptr && !keepStoredState_) {
    if (!WUB_EmptyTID(transfer().requestTID)) plugin_->completeTransaction(transfer().requestTID);
    if (!WUB_EmptyTID(transfer().datagramStorageTID)) {
      plugin_->completeTransaction(transfer().datagramStorageTID);
    }
  }
  ANC1_ReleaseAlias(alias_);
  WUB_ReleaseTemporary(this);
  file_.reset();
  path_.reset();
}

void WUB_VelaFTServer::passCompletions(std::vector<WUB_PluginBase::TidBytes>* tids) {
  if (plugin_ == nullptr || keepStoredState_) return;
  for (const uint8_t* tid : {transfer().requestTID, transfer().datagramStorageTID}) {
    if (WUB_EmptyTID(tid)) continue;
    WUB_PluginBase::TidBytes& passed = tids->emplace_back();
    std::memcpy(passed.data(), tid, passed.size());
  }
  keepStoredState_ = true;
}

namespace {

void appendName(std::vector<uint8_t>& packed, const std::string& name) {
  packed.insert(packed.end(), name.begin(), name.end());
  packed.push_back(0);
}

// The name that starts at *at, up to its terminator; false when the packed
// bytes end first.
bool takeName(const std::vector<uint8_t>& packed, size_t* at, std::string* name) {
  const auto begin = packed.begin() + static_cast<std::ptrdiff_t>(*at);
  const auto end = std::find(begin, packed.end(), uint8_t{0});
  if (end == packed.end()) return false;
  name->assign(begin, end);
  *at = static_cast<size_t>(end - packed.begin()) + 1;
  return true;
}

}  // namespace

void WUB_VelaFTServer::park() {
  static_assert(std::is_trivially_copyable_v<FileState>);
  if (!state_) return;
  // A set's end unpacks each waiting file several times, mostly only to
  // read it: a state that did not change keeps the form it was packed in.
  if (!packedStillHolds()) packed_ = packedState();
  state_.reset();
  lookedAt_.reset();
  // A closed output needs its objects again only when the set's end uses
  // this file, so a waiting file does not hold them.
  if (file_ && !file_->isOpen()) {
    file_.reset();
    path_.reset();
    fileObjectsParked_ = true;
  }
}

std::vector<uint8_t> WUB_VelaFTServer::packedState() const {
  std::vector<uint8_t> packed =
      WUB_PackZeroRuns(reinterpret_cast<const uint8_t*>(&state_->file), sizeof(FileState));
  // The names follow the file state, so that unpacking knows where it ends.
  const uint32_t fileBytes = static_cast<uint32_t>(packed.size());
  const Names& kept = state_->names;
  for (const std::string* name :
       {&kept.effectivePath, &kept.confinementRoot, &kept.temporaryFilename})
    appendName(packed, *name);
  const auto* length = reinterpret_cast<const uint8_t*>(&fileBytes);
  packed.insert(packed.end(), length, length + sizeof fileBytes);
  packed.shrink_to_fit();
  return packed;
}

// Where the packed file state ends, from the count at the packed form's
// end; false when the form is too short to hold it.
bool WUB_VelaFTServer::packedFileBytes(uint32_t* fileBytes) const {
  if (packed_.size() < sizeof *fileBytes) return false;
  std::memcpy(fileBytes, packed_.data() + packed_.size() - sizeof *fileBytes, sizeof *fileBytes);
  return *fileBytes <= packed_.size() - sizeof *fileBytes;
}

bool WUB_VelaFTServer::packedStillHolds() const {
  uint32_t fileBytes = 0;
  if (!packedFileBytes(&fileBytes) ||
      !WUB_ZeroRunsHold(packed_.data(), fileBytes, reinterpret_cast<const uint8_t*>(&state_->file),
                        sizeof(FileState)))
    return false;
  size_t at = fileBytes;
  const size_t namesEnd = packed_.size() - sizeof fileBytes;
  const Names& names = state_->names;
  for (const std::string* name :
       {&names.effectivePath, &names.confinementRoot, &names.temporaryFilename}) {
    if (name->size() >= namesEnd - at ||
        std::memcmp(packed_.data() + at, name->data(), name->size()) != 0 ||
        packed_[at + name->size()] != 0)
      return false;
    at += name->size() + 1;
  }
  return at == namesEnd;
}

WUB_VelaFTServer::State& WUB_VelaFTServer::state() const {
  if (!state_) {
    auto unpacked = std::make_unique<State>();
    uint32_t fileBytes = 0;
    bool sound = packedFileBytes(&fileBytes) &&
                 WUB_UnpackZeroRuns(packed_.data(), fileBytes,
                                    reinterpret_cast<uint8_t*>(&unpacked->file), sizeof(FileState));
    size_t at = fileBytes;
    Names& names = unpacked->names;
    for (std::string* name :
         {&names.effectivePath, &names.confinementRoot, &names.temporaryFilename})
      sound = sound && takeName(packed_, &at, name);
    if (!sound || at != packed_.size() - sizeof fileBytes)
      throw std::logic_error("a parked receiver's state does not unpack");
    state_ = std::move(unpacked);
    // The packed form stays until the next park, which keeps it when the
    // state is as it was.
    if (fileObjectsParked_) {
      makeFileObjects();
      fileObjectsParked_ = false;
    }
  }
  return *state_;
}

size_t WUB_VelaFTServer::keptBytes() const {
  size_t bytes = sizeof *this + (file_ ? sizeof(WUB_File) : 0) + (path_ ? sizeof(WUB_Path) : 0);
  bytes += packed_.capacity();
  if (!state_) return bytes;
  bytes += sizeof(State);
  // A name past the string's own room has a block of its own.
  const size_t kInPlace = std::string().capacity();
  for (const std::string* name : {&state_->names.effectivePath, &state_->names.confinementRoot,
                                  &state_->names.temporaryFilename})
    if (name->capacity() > kInPlace) bytes += name->capacity() + 1;
  return bytes;
}

const WUB_LDAPParameters* WUB_VelaFTServer::parameters() const {
  return plugin_ != nullptr ? plugin_->parameters() : nullptr;
}

void WUB_VelaFTServer::makeFileObjects() const {
  const WUB_LDAPParameters* parms = parameters();
  WUB_Path::Rules rules;
  if (parms != nullptr) {
    rules.relativePaths = parms->flags() & WUB_LDAP_RELATIVE_PATHS;
    rules.acceptXMLPaths = parms->flags() & WUB_LDAP_ACCEPT_XML_PATHS;
  }
  file_ = std::make_unique<WUB_File>(reinterpret_cast<char*>(ioBuffer_), ioBufferLength_);
  path_ = std::make_unique<WUB_Path>(rules);
}

WUB_Status WUB_VelaFTServer::setServerStatus(WUB_Status status) {
  if (response_.status == WUB_Success) response_.status = status;
  return static_cast<WUB_Status>(response_.status);
}

WUB_Status WUB_VelaFTServer::setupRequest(yixTransaction* transaction, const WUB_Hdr* hdr,
                                          yixVelaMessage* message) {
  return setupRequest(transaction, hdr, static_cast<uint8_t*>(message->getData()),
                      message->getSize());
}

WUB_Status WUB_VelaFTServer::setupRequest(yixTransaction* transaction, const WUB_Hdr* hdr,
                                          uint8_t* message, size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  const bool request = hdr->msgType == WUB_MSG_REQUEST;
  if (request && isRequest()) {
    return WUB_TraceExit(&trace, __LINE__, setupSenderRestart(transaction, hdr, message, size));
  }
  WUB_Status status = WUB_InvalidMsgFormat;
  if (message != nullptr && size > WUB_FILE_DESCRIPTOR_OFFSET) {
    status = translateInputFileDescriptorMsg(hdr, message + WUB_FILE_DESCRIPTOR_OFFSET,
                                             size - WUB_FILE_DESCRIPTOR_OFFSET,
                                             &transfer().fileDescriptor);
  }
  if (status == WUB_Success) {
    uint8_t* cursor = message + WUB_FILE_DESCRIPTOR_OFFSET + WUB_FILE_DESCRIPTOR_SIZE;
    if (hdr->msgType == WUB_MSG_DATAGRAM) cursor += WUB_DATA_DESCRIPTOR_SIZE;
    const uint8_t* end = message + size;
    if (cursor > end) cursor = const_cast<uint8_t*>(end);
    storeExtendedFileDescriptor(hdr, &cursor, end);
    storeExtendedParameters(hdr, &cursor, end);
    storeVSAMAllocParameters(hdr, &cursor, end);
  }
  transfer().transactionIndex = static_cast<int16_t>(hdr->fileNumber);
  transfer().restartRecordIndex = -1;
  copyText(transfer().trans.businessService, hdr->requestorBE);
  std::memcpy(transfer().trans.tid, hdr->requestorTID, sizeof transfer().trans.tid);
  // A restarted file whose datagrams were kept for its request: only the
  // request can end it now, no datagram comes again.
  const bool keptForRequest =
      request && restarted() && !isRequest() && transfer().totalDataMessagesReceived != 0;
  if (request) {
    transfer().serverFlags |= WUB_SRV_REQUEST_RECEIVED;
    requestTransaction_ = transaction;
    if (transaction != nullptr) std::memcpy(transfer().requestTID, transaction->getTID(), 24);
    transfer().requestTimestamp = hdr->requestTimestamp;
    // The record kept before the request moves under the request's TID
    // now, before anything of the request is committed or answered.
    if (recordWithStorage_) checkpointTransfer();
  }
  if (status != WUB_Success) {
    // A descriptor that cannot be read leaves nothing to write: the file ends
    // here with the failure, answered when the request carried it.
    setServerStatus(status);
    senderDrep_ = hdr->drep;
    std::memcpy(transfer().clientTID, hdr->requestTID, sizeof transfer().clientTID);
    if (request) {
      transfer().serverFlags |= WUB_SRV_ALL_DATAGRAMS;
      return WUB_TraceExit(&trace, __LINE__,
                           checkCompletion() == WUB_FileTransferComplete ? serverStatus() : status);
    }
    if (plugin_ != nullptr && transaction != nullptr) {
      plugin_->processTID(transaction->getTID(), WUB_COMPLETE_RECEIVED);
    }
    transfer().serverFlags |= WUB_SRV_COMPLETED;
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  const bool fresh = !restarted() && transfer().totalDataMessagesReceived == 0;
  // The stored record does not carry the sender's data representation.
  if (keptForRequest) senderDrep_ = hdr->drep;
  const bool anew = (restarted() && !keptForRequest) || fresh;
  // Rebuilt from a record stored before its request: the output opens now,
  // or anew with the request.
  if (openWhenMessageComes_ && !anew) openRestoredOutput();
  openWhenMessageComes_ = false;
  WUB_Status result = anew ? initRequest(hdr) : requestAfterDatagrams();
  if (request) {
    // A new file of a set that goes on unanswered.
    const bool unanswered =
        fresh && response_.status == WUB_Success && !(transfer().serverFlags & WUB_SRV_COMPLETED) &&
        !(transfer().fileDescriptor.flags & (WUB_FD_RESTART | WUB_FD_LOAD_BALANCE | WUB_FD_DELETE));
    WUB_Status committed =
        answerLeft_
            ? WUB_Success
            : plugin_->commitMessages(transfer().requestTID, unanswered && setEndCarriesTakes());
    // A final status of the file stays final; only a failed commit replaces it.
    if (committed != WUB_Success) result = committed;
  }
  return WUB_TraceExit(&trace, __LINE__, result);
}

WUB_Status WUB_VelaFTServer::initRequest(const WUB_Hdr* hdr) {
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  traceFileDescriptor(fd);
  if (isRequest()) {
    consoleMessage("Request received from \"%s\" for \"%s\"\n", fd.sourceBE, fd.targetFilename);
  } else {
    consoleMessage("Datagram received from \"%s\" before request for \"%s\"\n", fd.sourceBE,
                   fd.targetFilename);
  }
  if (fd.flags & WUB_FD_TEXT_MODE) {
    consoleMessage("Text Mode processing for \"%s\"\n", fd.targetFilename);
  }
  if (fd.flags & WUB_FD_RECORD_MODE) {
    consoleMessage("\"%s\" Data Sent in Record Mode\n", fd.targetFilename);
  }
  senderDrep_ = hdr->drep;
  std::memcpy(transfer().clientTID, hdr->requestTID, sizeof transfer().clientTID);
  return initNewRequest(hdr);
}

WUB_Status WUB_VelaFTServer::initNewRequest(const WUB_Hdr* hdr) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status result = WUB_Success;
  const uint32_t flags = transfer().fileDescriptor.flags;
  makeFileObjects();
  WUB_Status status = setupPath();
  if (status != WUB_Success) {
    setServerStatus(status);
  } else if (flags & WUB_FD_DELETE) {
    status = deleteFile(false);
    response_.status = status != WUB_Success ? status : WUB_OutputFileDeleted;
    sendRequestResponse(WUB_MSG_REQUEST_RESPONSE);
    transfer().serverFlags |= WUB_SRV_COMPLETED;
    result = WUB_FileTransferComplete;
  } else if (!(isRequest() && (flags & WUB_FD_LOAD_BALANCE))) {
    // A load-balance probe writes nothing, so it opens nothing either.
    setServerStatus(openFile());
  }
  lookedAt_.reset();
  const bool request = isRequest();
  if (!request || !(flags & (WUB_FD_RESTART | WUB_FD_LOAD_BALANCE))) {
    // A request message's first record is stored by the commit that takes
    // it, which follows (setupRequest).
    checkpointTransfer(hdr != nullptr && hdr->msgType == WUB_MSG_REQUEST);
  } else if (flags & WUB_FD_LOAD_BALANCE) {
    sendRequestResponse(WUB_MSG_LOAD_BALANCE_RESPONSE);
    transfer().serverFlags |= WUB_SRV_COMPLETED;
    result = WUB_FileTransferComplete;
  } else {
    refuseRestartPastLostFiles();
    sendRequestResponse(WUB_MSG_REQUEST_RESPONSE);
    result = endAnsweredAlone(result);
  }
  return WUB_TraceExit(&trace, __LINE__, result);
}

WUB_Status WUB_VelaFTServer::setupSenderRestart(yixTransaction* transaction, const WUB_Hdr* hdr,
                                                uint8_t* message, size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_FileDescriptor local{};
  WUB_Status status = WUB_InvalidMsgFormat;
  if (message != nullptr && size > WUB_FILE_DESCRIPTOR_OFFSET) {
    status = translateInputFileDescriptorMsg(hdr, message + WUB_FILE_DESCRIPTOR_OFFSET,
                                             size - WUB_FILE_DESCRIPTOR_OFFSET, &local);
  }
  const uint8_t* tid = transaction != nullptr ? transaction->getTID() : nullptr;
  if (status == WUB_Success && !(local.flags & WUB_FD_RESTART) && requestLeftBeforeStop()) {
    // The request left untaken before the stop, come again: it ends the
    // file from its kept datagrams as it would have then.
    consoleMessage("Request received again from \"%s\" for \"%s\"\n",
                   transfer().fileDescriptor.sourceBE, transfer().fileDescriptor.targetFilename);
    takeRequestTID(transaction);
    // Stored in the replay the refusal cut short: the kept ones that follow
    // what is written go in again.
    transfer().serverFlags &= ~WUB_SRV_ALL_DATAGRAMS;
    const WUB_Status ended = requestAfterDatagrams();
    if (answerLeft_) return WUB_TraceExit(&trace, __LINE__, ended);
    const WUB_Status committed = plugin_->commitMessages(transfer().requestTID);
    return WUB_TraceExit(&trace, __LINE__, committed != WUB_Success ? committed : ended);
  }
  if (status != WUB_Success || !(local.flags & WUB_FD_RESTART)) {
    consoleMessage("Duplicate Request Message Ignored\n");
    if (tid == nullptr) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
    return WUB_TraceExit(&trace, __LINE__, plugin_->commitMessages(tid));
  }
  uint8_t* cursor = message + WUB_FILE_DESCRIPTOR_OFFSET + WUB_FILE_DESCRIPTOR_SIZE;
  const uint8_t* end = message + size;
  storeExtendedFileDescriptor(hdr, &cursor, end);
  storeExtendedParameters(hdr, &cursor, end);
  storeVSAMAllocParameters(hdr, &cursor, end);
  WUB_FileDescriptor& fd = transfer().fileDescriptor;
  consoleMessage("Restart Request received from \"%s\" for \"%s\"\n", fd.sourceBE,
                 fd.targetFilename);
  transfer().serverFlags |= WUB_SRV_REQUEST_RECEIVED;
  transfer().requestTimestamp = hdr->requestTimestamp;
  fd.fileSpecHandle = local.fileSpecHandle;
  fd.flags |= WUB_FD_RESTART;
  takeRequestTID(transaction);
  // The answer names the sender's new request.
  std::memcpy(transfer().clientTID, hdr->requestTID, sizeof transfer().clientTID);
  response_.restartPosition = transfer().totalInputBytesProcessed;
  response_.restartDatagram = transfer().lastCompletedMsgNumber;
  // Every datagram the file announced is written, but a stop came before
  // the file ended: the sender goes on from its end with a datagram
  // numbered after them, whose count replaces the one announced before.
  const WUB_TransferRecord& t = transfer();
  if (!(t.serverFlags & WUB_SRV_COMPLETED) && t.totalDatagrams != 0 &&
      t.totalDatagrams != WUB_CANCELLED_DATAGRAMS && t.lastCompletedMsgNumber >= t.totalDatagrams)
    transfer().totalDatagrams = 0;
  if (response_.status == WUB_Success) response_.status = transfer().transferStatus;
  refuseRestartPastLostFiles();
  checkpointTransfer();
  sendRequestResponse(WUB_MSG_REQUEST_RESPONSE);
  return WUB_TraceExit(&trace, __LINE__, endAnsweredAlone(serverStatus()));
}

bool WUB_VelaFTServer::requestLeftBeforeStop() const {
  const uint32_t flags = transfer().serverFlags;
  return restarted() && keepsDatagrams() && response_.status == WUB_Success &&
         !(flags & WUB_SRV_COMPLETED);
}

void WUB_VelaFTServer::takeRequestTID(yixTransaction* transaction) {
  const uint8_t* tid = transaction != nullptr ? transaction->getTID() : nullptr;
  requestTransaction_ = transaction;
  if (tid == nullptr || std::memcmp(tid, transfer().requestTID, 24) == 0) return;
  // The record moves under the request that came, and the one it was stored
  // under ends only once it is there: a stop at any point leaves it under
  // one of the two.
  uint8_t retired[24];
  std::memcpy(retired, transfer().requestTID, sizeof retired);
  std::memcpy(transfer().requestTID, tid, 24);
  if (WUB_EmptyTID(retired)) return;
  bool completed = false;
  if (storeCompleting(retired, &completed) != WUB_Success) {
    // Left stored where it was: the restart takes the file up from there.
    consoleMessage("The record of \"%s\" stays under its earlier request\n",
                   transfer().fileDescriptor.targetFilename);
    return;
  }
  if (!completed) plugin_->processTID(retired, WUB_SEND_COMPLETE);
}

void WUB_VelaFTServer::refuseRestartPastLostFiles() {
  if (owner_ == nullptr || response_.status != WUB_Success) return;
  // This transfer placed the file before the stop, and its set's records
  // went when the set ended (a set placed as one is renamed only once every
  // file came whole, one placed file by file ends with its last file): the
  // file is answered on its own, as received whole, and nothing of it is
  // sent again. The sender may have taken the file's completion of before
  // the stop and ended its request; an answer waiting for a datagram would
  // leave a set behind for good.
  if (placedByMark_ && owner_->takeAsPlacedBeforeStop(this)) {
    transactional_ = false;
    answeredAlone_ = true;
    response_.status = WUB_FileTransferComplete;
    consoleMessage("The set of \"%s\" was placed before the stop: its file is answered alone\n",
                   transfer().fileDescriptor.targetFilename);
    return;
  }
  std::string lost;
  if (!owner_->lostBeforeRestartOf(this, &lost)) return;
  consoleMessage("Restart of \"%s\" refused: \"%s\" never came whole\n",
                 transfer().fileDescriptor.targetFilename, lost.c_str());
  setServerStatus(setError(WUB_RestartValidationError, __FILE__, __func__, __LINE__, 0, 0,
                           lost.c_str(), "a file of the set before the restart never came whole"));
  logTransferReceived();
}

WUB_Status WUB_VelaFTServer::endAnsweredAlone(WUB_Status status) {
  if (!answeredAlone_ || response_.status != WUB_FileTransferComplete) return status;
  // The set's completions went out before the stop, and the sender may
  // take this file's before the answer and end its request, or wait for
  // one after it: the file ends now with a completion of its own, which
  // the sender takes as one given again.
  response_.status = WUB_Success;
  transfer().serverFlags |= WUB_SRV_COMPLETED;
  answerCompletion();
  if (response_.status == WUB_Success) response_.status = WUB_FileTransferComplete;
  transfer().transferStatus = response_.status;
  return WUB_FileTransferComplete;
}

WUB_Status WUB_VelaFTServer::makeDatagramStorage() {
  WUB_Status status = plugin_->createOutboundTID(transfer().datagramStorageTID);
  if (status != WUB_Success) {
    std::memset(transfer().datagramStorageTID, 0, sizeof transfer().datagramStorageTID);
    return status;
  }
  WUB_Recovery* recovery = plugin_->recovery();
  return recovery != nullptr ? recovery->checkpointDatagramStorage(transfer().datagramStorageTID)
                             : WUB_Success;
}

WUB_Status WUB_VelaFTServer::createDatagramStorageTID() {
  const WUB_Status status = makeDatagramStorage();
  if (status != WUB_Success) return status;
  // The transfer record names the new transaction before anything is kept
  // under it, so a restart finds every kept datagram.
  return checkpointTransfer();
}

WUB_Status WUB_VelaFTServer::sendRequestResponse(uint16_t type, bool flushLater, bool commit) {
  RAS1_DEFINE_FUNCTION(trace);
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  auto response = std::make_unique<WUB_ReceiveResponse>();
  response->status = response_.status;
  response->restartPosition = response_.restartPosition;
  response->restartDatagram = response_.restartDatagram;
  response->header.version = WUB_MSG_VERSION;
  response->header.msgType = type;
  response->header.drep = WUB_LocalDrep;
  std::memcpy(response->header.requestTID, transfer().clientTID, 24);
  response->header.requestTimestamp = transfer().requestTimestamp;
  response->fileSpecHandle = fd.fileSpecHandle;
  const WUB_LDAPParameters* parms = parameters();
  copyText(response->targetBE, parms != nullptr ? parms->text("BusinessServiceName") : nullptr);
  response->flags |= WUB_RESPONSE_ERROR_INFO;
  if (response_.status != WUB_Success) {
    copyText(response->errorValue, getLastErrorValue());
    copyText(response->errorInfo, getLastErrorInfo());
  }
  std::vector<uint8_t> message(WUB_RECEIVE_RESPONSE_SIZE);
  WUB_Status result = translateOutputReceiveResponseMsg(response.get(), message.data());
  if (result != WUB_Success) return WUB_TraceExit(&trace, __LINE__, result);
  const char* label = "Unknown";
  if (type == WUB_MSG_COMPLETION_RESPONSE) {
    label = "Completion";
  } else if (type == WUB_MSG_DELETE_RESPONSE) {
    label = "Delete";
  } else if (fd.flags & WUB_FD_RESTART) {
    label = "Restart";
  } else if (fd.flags & WUB_FD_LOAD_BALANCE) {
    label = "Load Balance";
  }
  consoleMessage("Sending %s Response to \"%s\" for \"%s\"\n", label, fd.sourceBE,
                 fd.sourceFilename);
  traceResponse(*response);
  result =
      plugin_->sendResponse(yixPlugInResponse, transfer().requestTID, commit ? WUB_SEND_COMMIT : 0u,
                            message.data(), WUB_RECEIVE_RESPONSE_SIZE, flushLater);
  return WUB_TraceExit(&trace, __LINE__, result);
}

bool WUB_VelaFTServer::setEndCarriesTakes() const {
  return transactional_ && owner_ != nullptr && globalParms_ != nullptr &&
         (globalParms_->flags() & WUB_GLOBAL_RECOVERY);
}

WUB_Status WUB_VelaFTServer::commitSet() {
  if (owner_ == nullptr) return WUB_Success;
  const char* failed = nullptr;
  const WUB_Status status = owner_->commitSetEndingWith(this, &failed);
  // Another file's rename failed: this file's answer is the set's.
  if (status != WUB_Success && failed != qualifiedBuffer()) {
    return setError(status, __FILE__, "commitSet", __LINE__, 0, 0, failed,
                    "a file of the set could not be renamed into place");
  }
  return status;
}

WUB_Status WUB_VelaFTServer::checkCompletion() {
  RAS1_DEFINE_FUNCTION(trace);
  if (transfer().serverFlags & WUB_SRV_COMPLETED)
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  const uint32_t both = WUB_SRV_ALL_DATAGRAMS | WUB_SRV_REQUEST_RECEIVED;
  if ((transfer().serverFlags & both) != both) {
    if ((transfer().serverFlags & WUB_SRV_ALL_DATAGRAMS) &&
        (RAS1_Level(&trace) & WUB_TRACE_DETAIL)) {
      RAS1_Printf(&trace, __LINE__, "Transfer complete but request not yet received");
    }
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  // The target name gets only a whole file, and the completion below comes
  // after it is there: the temporary file is renamed now, or with its set
  // when this file ends a transactional set, or removed after a failure:
  // here, unless it is an earlier failure of a set, whose deletes are the
  // set's. A whole file of a set that goes on is answered at the set's end,
  // with the set's outcome.
  const bool written = response_.status == WUB_Success;
  const bool inSet = transactional_ && owner_ != nullptr;
  const bool endsSet = inSet && owner_->endsSet(this);
  bool deferred = false;
  if (written && inSet && !endsSet) {
    deferred = true;
  } else if (written && endsSet && owner_->transactionStatus() != WUB_Success) {
    setServerStatus(removedWithSet());
  } else if (written) {
    setServerStatus(transactional_ ? commitSet() : commitOutputFile());
  }
  if (response_.status != WUB_Success && (!transactional_ || written)) dropTemporary();
  if (response_.status != WUB_Success) undoFailedAppend();
  if (deferred) {
    transfer().serverFlags |= WUB_SRV_ANSWER_DEFERRED;
  } else {
    // The set's other files hear of its outcome before this last answer,
    // which ends the sender's request; its durable commit carries theirs.
    if (endsSet)
      owner_->answerDeferred(serverStatus() != WUB_Success, serverStatus() != WUB_RequestCancelled);
    // The set's last answer ends the sender's request: it goes only after
    // every other file's.
    if (owner_ != nullptr && owner_->answersLeftForRestart())
      leaveAnswerForRestart();
    else
      answerCompletion();
  }
  transfer().serverFlags |= WUB_SRV_COMPLETED;
  if (response_.status == WUB_Success) response_.status = WUB_FileTransferComplete;
  transfer().transferStatus = response_.status;
  return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
}

WUB_Status WUB_VelaFTServer::removedWithSet() {
  return setError(WUB_OutputFileDeleted, __FILE__, "checkCompletion", __LINE__, 0, 0,
                  transfer().fileDescriptor.targetFilename,
                  "removed with its failed transactional set");
}

bool WUB_VelaFTServer::sendDeferredAnswer(bool setFailed, bool flushLater) {
  if (!(transfer().serverFlags & WUB_SRV_ANSWER_DEFERRED)) return false;
  transfer().serverFlags &= ~WUB_SRV_ANSWER_DEFERRED;
  response_.status = setFailed ? removedWithSet() : WUB_Success;
  if (serverStatus() != WUB_RequestCancelled) {
    const WUB_Status sent = sendRequestResponse(WUB_MSG_COMPLETION_RESPONSE, flushLater, false);
    if (sent == WUB_Success) return true;
    announceCompletion();
    completionSent(sent);
  } else {
    announceCompletion();
  }
  settleDeferredAnswer();
  return false;
}

void WUB_VelaFTServer::deferredAnswerCommitted(WUB_Status committed) {
  // Logged once its unit is in: a unit the stop undid logs nothing, and
  // the restart answers and logs the file again from its mark, which no
  // checkpoint has cleared yet.
  if (committed == WUB_Success || !plugin_->ending()) announceCompletion();
  completionSent(committed);
  settleDeferredAnswer();
}

void WUB_VelaFTServer::settleDeferredAnswer() {
  if (response_.status == WUB_Success) response_.status = WUB_FileTransferComplete;
  transfer().transferStatus = response_.status;
  checkpointTransfer();
}

void WUB_VelaFTServer::leaveAnswerForRestart() {
  consoleMessage("Completion of \"%s\" left for the restart: the plug-in is ending\n",
                 transfer().fileDescriptor.targetFilename);
  answerLeft_ = true;
  keepStoredState_ = true;
  if (owner_ != nullptr) owner_->leaveAnswersForRestart();
}

void WUB_VelaFTServer::logTransferReceived() {
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  WUB_Log* log = globalParms_ != nullptr && !placedByMark_ ? globalParms_->log : nullptr;
  if (log == nullptr) return;
  log->writeLogRecord(
      "Transfer Received: Status=%s Filename=%s Path=%s SourceBusSvc=%s Filesize=%" PRIu32,
      getStatusText(serverStatus()), fd.targetFilename,
      hasEffectivePath_ ? names().effectivePath.c_str() : "", fd.sourceBE,
      transfer().totalDataBytesWritten);
}

void WUB_VelaFTServer::answerCompletion(bool flushLater) {
  announceCompletion();
  if (serverStatus() != WUB_RequestCancelled)
    completionSent(sendRequestResponse(WUB_MSG_COMPLETION_RESPONSE, flushLater));
}

void WUB_VelaFTServer::announceCompletion() {
  const WUB_Status status = serverStatus();
  logTransferReceived();
  if (status == WUB_Success) {
    consoleMessage("Transfer Completed - %d data messages received\n",
                   static_cast<int>(transfer().totalDataMessagesReceived));
    if (transfer().totalDataBytesReceived != 0) {
      const double received = transfer().totalDataBytesReceived;
      const double compressed = compressedBytes_ != 0 ? compressedBytes_ : received;
      consoleMessage("%u data bytes, %u compressed bytes, %d%% compression\n",
                     static_cast<unsigned>(transfer().totalDataBytesReceived),
                     static_cast<unsigned>(compressedBytes_),
                     static_cast<int>((received - compressed) * 100 / received));
    }
  } else {
    consoleMessage("Transfer Completed with Error(s) - %d data messages received\n",
                   static_cast<int>(transfer().totalDataMessagesReceived));
    consoleMessage("Transfer Status:  %d - %s\n", static_cast<int>(status), getStatusText(status));
  }
}

void WUB_VelaFTServer::completionSent(WUB_Status sent) {
  if (sent != WUB_Success && plugin_->ending()) {
    leaveAnswerForRestart();
    return;
  }
  const WUB_Status status = serverStatus();
  if (status != WUB_Success && getStatus() == WUB_Success) {
    setError(status, __FILE__, "checkCompletion", __LINE__);
  }
}
