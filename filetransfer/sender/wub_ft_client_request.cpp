// One file of a request: its effective options, the open, the three
// descriptors and the file request message (header type 1).
#include <cstring>
#include <memory>
#include <string>

#include "wub_file.h"
#include "wub_file_list.h"
#include "wub_ft_client.h"
#include "wub_global_parameters.h"
#include "wub_ldap_parameters.h"
#include "wub_logon.h"
#include "wub_path.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_trace.h"
#include "wub_xml.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr uint32_t kFdRestart = 0x80000000;
constexpr uint32_t kFdRequestMask = 0x08411200;

}  // namespace

WUB_Status WUB_FTClient::processTransfer() {
  RAS1_DEFINE_FUNCTION(trace);
  if (fileList_ == nullptr || fileList_->fileCount() == 0) {
    return WUB_TraceExit(&trace, __LINE__, WUB_NoFiles);
  }
  WUB_FileListElement* element = nullptr;
  WUB_Status status = WUB_Success;
  while (fileList_->nextFile(element, &element) == WUB_Success && element != nullptr) {
    current_ = element;
    status = processFile();
    if (toMessage()) {
      fileList_->postTransferStatus(current_, status, getLastErrorValue(), getLastErrnoText());
    }
    state_.requestFlags &= ~WUB_RQ_SET_UP;
    if (status != WUB_Success) break;
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_FTClient::processFile() {
  setupFileOverrides();
  WUB_Status status = transferFile();
  if (status != WUB_Success && status != WUB_RestartRequest && !toMessage()) {
    fileList_->postTransferStatus(current_, status, getLastErrorValue(), getLastErrorInfo());
  }
  return status;
}

WUB_Status WUB_FTClient::setupFileOverrides() {
  fileOptions_ = state_.requestFlags;
  uint32_t options = current_->options();
  setCurrentFileOption(options, WUB_RQ_COMPRESS, "Compression");
  setCurrentFileOption(options, WUB_RQ_TEXT, "Text Mode");
  setCurrentFileOption(options, WUB_RQ_APPEND, "Append");
  setCurrentFileOption(options, WUB_RQ_PERSIST, "Message Persistence");
  return WUB_Success;
}

void WUB_FTClient::setCurrentFileOption(uint32_t elementOptions, uint32_t bit, const char* name) {
  bool requested = state_.requestFlags & bit;
  if (elementOptions & bit) {
    fileOptions_ |= bit;
    if (!requested) consoleMessage("%s enabled for %s\n", name, shown(current_->sourceFilename()));
  } else {
    fileOptions_ &= ~bit;
    if (requested) consoleMessage("%s disabled for %s\n", name, shown(current_->sourceFilename()));
  }
}

WUB_Status WUB_FTClient::transferFile() {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = openFile();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  restartPosition_ = 0;
  sequence_ = 0;
  bytesRead_ = 0;
  setMessageOptions();
  // The size and time announced are those of the file opened, not of
  // whatever the name leads to by now.
  uint32_t mode = 0;
  status = file_->queryOpenState(&openedAs_, &mode);
  if (status != WUB_Success) {
    closeFile();
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_FileNotFound, __FILE__, __func__, __LINE__, 0, 0,
                                  file_->qualifiedFilename().c_str()));
  }
  fileSize_ = static_cast<uint32_t>(openedAs_.size);
  fileTime_ = static_cast<uint32_t>(openedAs_.modifiedSeconds);
  buildFileDescriptor();
  buildExtendedFileDescriptor();
  buildExtendedParameters(mode);
  status = sendFileRequest();
  if (status != WUB_Success) {
    closeFile();
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  if (!toMessage() && (fd_.flags & kFdRestart)) {
    return WUB_TraceExit(&trace, __LINE__, WUB_RestartRequest);
  }
  return WUB_TraceExit(&trace, __LINE__, sendFile());
}

WUB_Status WUB_FTClient::openFile() {
  RAS1_DEFINE_FUNCTION(trace);
  uint32_t openOptions = WUB_OPEN_READ_STREAM;
  uint32_t dataOptions = WUB_DATA_BINARY;
  bool lines = toMessage() && delimiter_.empty();
  if ((fileOptions_ & WUB_RQ_RECORD) || ((fileOptions_ & WUB_RQ_TEXT) && lines)) {
    openOptions = WUB_OPEN_READ_TEXT;
  }
  if (fileOptions_ & WUB_RQ_TEXT) dataOptions = lines ? 0x50000000u : WUB_DATA_TEXT;
  if (fileOptions_ & WUB_RQ_RECORD) dataOptions |= WUB_DATA_DROP_LINE_END;
  if (fileOptions_ & WUB_RQ_ADD_NEWLINE) dataOptions |= WUB_DATA_ADD_NEWLINE;
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Dataset: %s", shown(current_->sourcePath()));
    RAS1_Printf(&trace, __LINE__, "Member: %s", shown(current_->sourceFilename()));
  }
  const char* user = state_.sourceUserid[0] != '\0' ? state_.sourceUserid : nullptr;
  const char* delimiter = delimiter_.empty() ? nullptr : delimiter_.data();
  const auto delimiterLength = static_cast<uint16_t>(delimiter_.size());
  WUB_Status status;
  if (user == nullptr) {
    // The names were checked when the request was taken; the open itself
    // stays below the send folder, so a link put in a name's place since
    // is not followed. The open refuses a link on the way itself; the walk
    // that tells a link from another failure runs only when it fails.
    const char* root = sendRoot();
    const char* name = current_->qualifiedSourceName();
    std::string relative;
    status = root != nullptr ? WUB_Path::relativeBelow(root, name, &relative)
                             : WUB_InvalidRelativeSendPath;
    if (status == WUB_Success) {
      status =
          file_->openConfined(root, relative.c_str(), openOptions, dataOptions, restartPosition_,
                              false, nullptr, nullptr, delimiter, delimiterLength);
      if (status != WUB_Success && WUB_Path::confine(root, name, nullptr) == WUB_Success) {
        setError(*file_);
        return WUB_TraceExit(&trace, __LINE__, status);
      }
    }
    if (status != WUB_Success) {
      return WUB_TraceExit(
          &trace, __LINE__,
          setError(WUB_InvalidRelativeSendPath, __FILE__, __func__, __LINE__, 0, 0, name));
    }
  } else {
    status = file_->openFile(current_->sourceFilename(), current_->sourcePath(), openOptions,
                             dataOptions, restartPosition_, delimiter, delimiterLength, user,
                             state_.sourcePassword);
  }
  if (status != WUB_Success) setError(*file_);
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_FTClient::closeFile() { return file_ != nullptr ? file_->closeFile() : WUB_Success; }

// Written to, cut or grown since it was opened, or not of the size
// announced: what was read is neither the old file nor the new one. Only a
// plain file can tell; a file renamed over it leaves the open one whole.
bool WUB_FTClient::changedWhileRead() const {
  if (!openedAs_.regular || file_ == nullptr) return false;
  WUB_OpenFileState now;
  if (file_->queryOpenState(&now) != WUB_Success) return false;
  return now != openedAs_ || now.size != fileSize_;
}

void WUB_FTClient::setMessageOptions() {
  if (fileOptions_ & WUB_RQ_PERSIST) messageOptions_ |= 0x20000000u;
}

void WUB_FTClient::buildFileDescriptor() {
  fd_ = WUB_FileDescriptor{};
  // A file that changed since it was listed asks where the receiver stands
  // too: one the receiver has begun cannot be sent again under datagram
  // numbers it already took (processRestartResponse).
  if (state_.requestFlags & WUB_RQ_RESTART) fd_.flags |= kFdRestart;
  fd_.flags |= state_.requestFlags & kFdRequestMask;
  fd_.flags |= fileOptions_ & WUB_RQ_PER_FILE_MASK;
  fd_.flags |= WUB_FD_EXTENDED;
  fd_.debugFlags = serverExit_;
  fd_.fileSize = fileSize_;
  fd_.fileSpecHandle = current_->handle();
  WUB_CopyField(fd_.sourceBE, sizeof fd_.sourceBE, state_.businessService);
  WUB_CopyField(fd_.targetBE, sizeof fd_.targetBE, state_.destinationBE);
  WUB_CopyField(fd_.sourceFilename, sizeof fd_.sourceFilename, current_->sourceFilename());
  WUB_CopyField(fd_.targetFilename, sizeof fd_.targetFilename, current_->targetFilename());
  WUB_CopyField(fd_.sourcePath, sizeof fd_.sourcePath, current_->sourcePath());
  WUB_CopyField(fd_.targetPath, sizeof fd_.targetPath, current_->targetPath());
  WUB_CopyField(fd_.sourceUserid, sizeof fd_.sourceUserid, state_.sourceUserid);
  WUB_CopyField(fd_.targetUserid, sizeof fd_.targetUserid, state_.destinationUserid);
  size_t length = std::strlen(state_.destinationPassword);
  if (length == 0) return;
  size_t count = 0;
  uint8_t scrambled[WUB_PASSWORD_FIELD] = {};
  const char* key = WUB_PasswordKey();
  if (WUB_ScramblePassword(state_.destinationPassword, length, key, scrambled, &count) !=
      WUB_Success) {
    // Never sent in the clear: the receiver refuses the logon instead.
    consoleMessage("Password Encyption Error\n");
    return;
  }
  char back[WUB_PASSWORD_FIELD] = {};
  size_t backCount = 0;
  WUB_UnscramblePassword(scrambled, count, key, WUB_DrepChar(WUB_LocalDrep), back, &backCount);
  if (backCount != length || std::memcmp(back, state_.destinationPassword, length) != 0) {
    RAS1_DEFINE_FUNCTION(trace);
    consoleMessage("Password Encyption Error\n");
    RAS1_Printf(&trace, __LINE__, "Revalidation conflict");
  }
  std::memcpy(fd_.targetPassword, scrambled, count);
}

void WUB_FTClient::buildExtendedFileDescriptor() {
  efd_ = WUB_ExtendedFileDescriptor{};
  efd_.flags = WUB_EFD_EXTENDED_PARMS;
  efd_.codepage = codePage_;
  WUB_OS390AllocParms& a = efd_.os390Parms;
  a = requestTexts().alloc;
  a.allocPrimary = allocNumbers_[0];
  a.allocSecondary = allocNumbers_[1];
  a.allocBlocksize = static_cast<uint16_t>(allocNumbers_[2]);
  a.allocLrecl = static_cast<uint16_t>(allocNumbers_[3]);
  a.allocDirBlocks = allocNumbers_[4];
}

const WUB_FTClient::RequestTexts& WUB_FTClient::requestTexts() {
  RequestTexts& texts = requestTexts_;
  if (texts.read) return texts;
  texts = RequestTexts{};
  texts.read = true;
  if (parameters_ == nullptr) return texts;
  if (const char* notify = text("Options.ReceiverNotifyResults")) texts.receiverNotify = notify;
  WUB_OS390AllocParms& a = texts.alloc;
  struct Text {
    const char* key;
    char* field;
    size_t width;
  } const fields[] = {{"RECFM", a.allocRecordFormat, sizeof a.allocRecordFormat},
                      {"UNIT", a.allocDASDUnit, sizeof a.allocDASDUnit},
                      {"DSORG", a.allocDsOrg, sizeof a.allocDsOrg},
                      {"VOLSER", a.allocVolumeSerial, sizeof a.allocVolumeSerial},
                      {"ALLOCUNIT", a.allocSpaceUnit, sizeof a.allocSpaceUnit},
                      {"MGMTCLASS", a.allocMgmtClass, sizeof a.allocMgmtClass},
                      {"STORCLASS", a.allocStorageClass, sizeof a.allocStorageClass},
                      {"DISP", a.allocDisp, sizeof a.allocDisp},
                      {"VSAMTYPE", a.allocVsamType, sizeof a.allocVsamType}};
  for (const Text& t : fields) {
    std::string key = std::string("Destination.DatasetAllocation.") + t.key;
    WUB_CopyField(t.field, t.width, text(key.c_str()));
  }
  return texts;
}

void WUB_FTClient::buildExtendedParameters(uint32_t sourceMode) {
  ep_ = WUB_ExtendedParameters{};
  ep_.checkpointInterval = checkpointInterval_;
  // The target is made no more open than the source.
  ep_.flags |= WUB_EP_SOURCE_MODE;
  ep_.sourceMode = sourceMode;
}

void WUB_FTClient::buildRequestHeader(WUB_Hdr* header, uint16_t msgType) {
  *header = WUB_Hdr{};
  header->version = WUB_MSG_VERSION;
  header->msgType = msgType;
  header->drep = globalParms_ != nullptr ? globalParms_->localDrep() : WUB_LocalDrep;
  std::memcpy(header->requestTID, state_.requestTID, 24);
  WUB_CopyField(header->requestorBE, sizeof header->requestorBE, state_.businessService);
  std::memcpy(header->requestorTID, state_.requestorTID, 24);
  header->requestFlags = state_.flags2;
  header->fileCount = fileList_ != nullptr ? static_cast<uint16_t>(fileList_->fileCount()) : 0;
  header->fileNumber = current_ != nullptr ? current_->fileNumber() : 0;
  WUB_CopyField(header->receiverNotifyBE, sizeof header->receiverNotifyBE,
                requestTexts().receiverNotify.c_str());
  WUB_CopyField(header->sourceBE, sizeof header->sourceBE, state_.sourceBE);
  WUB_CopyField(header->targetBE, sizeof header->targetBE, state_.destinationBE);
  WUB_CopyField(header->sourceFilename, sizeof header->sourceFilename, state_.sourceFilename);
  WUB_CopyField(header->targetFilename, sizeof header->targetFilename, state_.destinationFilename);
  WUB_CopyField(header->sourcePath, sizeof header->sourcePath, state_.sourcePath);
  WUB_CopyField(header->targetPath, sizeof header->targetPath, state_.destinationPath);
}

WUB_Status WUB_FTClient::sendFileRequest() {
  RAS1_DEFINE_FUNCTION(trace);
  if (toMessage()) {
    consoleMessage("Sending File-To-Message data to \"%s\"\n", state_.destinationBE);
    return (state_.requestFlags & WUB_RQ_OUTPUT_HEADER) ? sendMessageHeader() : WUB_Success;
  }
  size_t needed = WUB_MSG_HDR_SIZE + WUB_FILE_DESCRIPTOR_SIZE + WUB_EXTENDED_FILE_DESCRIPTOR_SIZE +
                  WUB_EXTENDED_PARAMETERS_SIZE;
  if (buffer_ == nullptr || bufferSize_ < needed) {
    return setError(WUB_BufferViolation, __FILE__, __func__, __LINE__, 0, 0, "MaxDataMessageSize");
  }
  std::memset(requestTransactionTID_, 0, 24);
  WUB_Status status = checkpointFilelist();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  WUB_Hdr header;
  buildRequestHeader(&header, WUB_MSG_REQUEST);
  header.requestTimestamp = requestTimestamp();
  if (state_.requestFlags & WUB_RQ_OWN_EXPIRY) header.expiry = expirySeconds_;
  translateOutputMsgHdr(&header, buffer_);
  size_t length = WUB_MSG_HDR_SIZE;
  translateOutputFileDescriptorMsg(&fd_, buffer_ + length);
  length += WUB_FILE_DESCRIPTOR_SIZE;
  translateOutputExtendedFileDescriptorMsg(&efd_, buffer_ + length);
  length += WUB_EXTENDED_FILE_DESCRIPTOR_SIZE;
  translateOutputExtendedParametersMsg(&ep_, buffer_ + length);
  length += WUB_EXTENDED_PARAMETERS_SIZE;
  bool persistent = messageOptions_ & 0x20000000u;
  consoleMessage("Sending Request %d of %d to \"%s\" for \"%s\", size = %u%s\n",
                 current_->fileNumber() + 1, static_cast<int>(fileList_->fileCount()),
                 state_.destinationBE, shown(current_->sourceFilename()),
                 static_cast<unsigned>(fileSize_), persistent ? " (P)" : "");
  uint8_t* tid = current_->tid();
  // Sent without commit, so that a failed send is seen here.
  if (sendPlain(state_.destinationBE, tid, messageOptions_, buffer_, length) != WUB_Success) {
    state_.requestFlags |= WUB_RQ_SEND_FAILED;
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  // Committed with the file's first datagram, in one unit of the client:
  // until then it is only in memory, and the file not marked as asked.
  requestHeld_ = requestGoesWithDatagram();
  if (requestHeld_) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  return WUB_TraceExit(&trace, __LINE__, commitRequest());
}

bool WUB_FTClient::requestGoesWithDatagram() const {
  // A restart waits for the receiver's answer before any datagram, and
  // shuffled datagrams wait until the file is read; datagrams on the
  // request's own transaction commit it anyway.
  const WUB_GlobalParameters* global = globalParameters();
  const bool ownTransaction = global != nullptr && (global->flags() & WUB_GLOBAL_REQUEST_TID);
  return !(fd_.flags & kFdRestart) && !(state_.requestFlags & WUB_RQ_SHUFFLE) && !ownTransaction;
}

WUB_Status WUB_FTClient::commitRequest() {
  requestHeld_ = false;
  WUB_Status status = plugin_->commitMessages(current_->tid(), laterCommitFollows());
  if (status != WUB_Success) return requestNotSent(status);
  current_->setFlags(WUB_FE_REQUEST_SENT);
  return WUB_Success;
}

WUB_Status WUB_FTClient::requestNotSent(WUB_Status status) {
  state_.requestFlags |= WUB_RQ_SEND_FAILED;
  plugin_->jettisonMessage(current_->tid(), WUB_XCPT_COMMIT_FAILED, state_.destinationBE, nullptr,
                           nullptr, nullptr);
  // The results name the service the request did not reach.
  setError(*plugin_, state_.destinationBE);
  return status;
}

WUB_Status WUB_FTClient::insertRequestParms(WUB_XML* xml) {
  // User ids and passwords stay out of every document the sender writes.
  WUB_Status status = xml->insertFileTransferFileParms(
      "Source", state_.sourceBE, state_.sourceFilename, state_.sourcePath, nullptr, nullptr);
  if (status != WUB_Success) return status;
  return xml->insertFileTransferFileParms("Destination", state_.destinationBE,
                                          state_.destinationFilename, state_.destinationPath,
                                          nullptr, nullptr);
}

WUB_Status WUB_FTClient::sendMessageHeader() {
  std::unique_ptr<WUB_XML> xml(new WUB_XML);
  WUB_Status status = xml->createFileTransferMessage(false);
  if (status == WUB_Success) status = insertRequestParms(xml.get());
  const char* data = nullptr;
  uint32_t length = 0;
  if (status == WUB_Success) status = xml->getFileTransferMessage(&data, &length, true);
  if (status == WUB_Success)
    status = sendFileDatagram(reinterpret_cast<const uint8_t*>(data), length);
  WUB_Status destroyed = xml->destroyFileTransferMessage();
  return status != WUB_Success ? status : destroyed;
}
