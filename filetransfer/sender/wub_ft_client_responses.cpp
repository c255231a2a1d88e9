// The destination's responses (restart, completion, resend, delete), the
// checkpoints a restarted connector takes a request up from, the restart
// itself and the results message.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "saq/bss1.h"
#include "wub_file.h"
#include "wub_file_list.h"
#include "wub_ft_client.h"
#include "wub_global_parameters.h"
#include "wub_log.h"
#include "wub_memory.h"
#include "wub_parameters.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_send_block.h"
#include "wub_trace.h"
#include "wub_xml.h"
#include "yixfw320/yix_messages.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr uint32_t kCommit = 0x80000000;
constexpr uint32_t kCommitComplete = 0x40000000;
constexpr uint32_t kRecoverable = 0x40000000;
// Results past this size come from a list of thousands of files, whose
// document leaves that much free heap behind.
constexpr size_t kLargeResults = 1024 * 1024;

// A restarted request that heard nothing from the destination for a whole
// dispatch interval (WUB_DISPATCHINTERVAL) while files are unanswered asks
// about them again.
int64_t quietBeforeAskingSeconds() {
  const WUB_GlobalParameters* global = WUB_Base::globalParameters();
  const int32_t seconds = global != nullptr ? global->dispatchInterval() : 60;
  return seconds > 0 ? seconds : 60;
}

}  // namespace

WUB_Status WUB_FTClient::readResponse(WUB_Hdr* header, uint8_t* message, size_t size,
                                      WUB_ReceiveResponse* response) {
  *response = WUB_ReceiveResponse{};
  WUB_Status status = translateInputReceiveResponseMsg(header, message, size, response);
  if (status != WUB_Success) return status;
  response->header = *header;
  traceResponse(*response);
  return WUB_Success;
}

bool WUB_FTClient::staleTimestamp(const WUB_Hdr& header) {
  if (header.requestTimestamp == requestTimestamp()) return false;
  consoleMessage("Response.requestTimestamp ignored: %d/%d\n",
                 static_cast<int>(header.requestTimestamp), static_cast<int>(requestTimestamp()));
  return true;
}

WUB_Status WUB_FTClient::processReceiveResponse(WUB_Hdr* header, uint8_t* message, size_t size) {
  WUB_ReceiveResponse response;
  WUB_Status status = readResponse(header, message, size, &response);
  if (status != WUB_Success) return status;
  if (staleTimestamp(*header)) return WUB_Success;
  lastHeard_ = BSS1_GetTime();
  if (!(state_.requestFlags & WUB_RQ_RESTART)) return WUB_InvalidReponse;
  // A late answer about a file asked before this one would move this
  // file's transfer to that file's point.
  if (current_ != nullptr && response.fileSpecHandle != current_->handle()) {
    consoleMessage("Restart Response for another file ignored: %u/%u\n",
                   static_cast<unsigned>(response.fileSpecHandle),
                   static_cast<unsigned>(current_->handle()));
    return WUB_Success;
  }
  state_.requestFlags &= ~WUB_RQ_RESTART;
  return processRestartResponse(response);
}

WUB_Status WUB_FTClient::processRestartResponse(const WUB_ReceiveResponse& response) {
  RAS1_DEFINE_FUNCTION(trace);
  if (current_ == nullptr) return WUB_InvalidReponse;
  consoleMessage("Restart Response received from \"%s\" for \"%s\"\n", response.targetBE,
                 shown(current_->sourceFilename()));
  WUB_Status status = static_cast<WUB_Status>(response.status);
  // The receiver took the whole file before the sender's stop: nothing is
  // sent again, its completion comes as every other file's does.
  if (status == WUB_FileTransferComplete) {
    consoleMessage("Restart of \"%s\" not needed - received whole\n",
                   shown(current_->sourceFilename()));
    fileList_->countFileSent(current_);
    status = checkpointRequest(0, nullptr, true);
    const WUB_Status closed = closeFile();
    if (status == WUB_Success) status = closed;
    if (status != WUB_Success) {
      teardownRequest(status);
      return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
    }
    return WUB_TraceExit(&trace, __LINE__, resumeAfterRestart());
  }
  if (status != WUB_Success) {
    consoleMessage("Skipping Restart of \"%s\" - \"%s\"\n", shown(current_->sourceFilename()),
                   getStatusText(status));
    fileList_->postTransferStatus(current_, status, response.errorValue, response.errorInfo);
    teardownRequest(status);
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  // Going on where the receiver stands would join the changed file's tail
  // to the old one's head: the file fails and the receiver drops what came.
  if (!(current_->flags() & WUB_FE_RESTARTABLE) &&
      (response.restartPosition != 0 || response.restartDatagram != 0)) {
    consoleMessage("Input file changed since its transfer began: \"%s\"\n",
                   shown(current_->sourceFilename()));
    const WUB_Status changed =
        setError(WUB_FileIOError, __FILE__, __func__, __LINE__, 0, 0, current_->sourceFilename(),
                 "the file changed since its transfer began");
    fileList_->postTransferStatus(current_, changed, getLastErrorValue(), getLastErrorInfo());
    return WUB_TraceExit(&trace, __LINE__, handleTransferError(changed));
  }
  restartPosition_ = response.restartPosition;
  sequence_ = response.restartDatagram;
  consoleMessage("Restarting at %u with sequence %d\n", static_cast<unsigned>(restartPosition_),
                 static_cast<int>(sequence_));
  if (file_->setPosition(restartPosition_) != WUB_Success) {
    RAS1_Printf(&trace, __LINE__, "Resetting restart");
    restartPosition_ = 0;
    sequence_ = 0;
    file_->setPosition(0);
  }
  bytesRead_ = restartPosition_;
  // The answer is taken before the rest goes out, as for a resend: datagrams
  // on the file's own transaction would otherwise leave it held, and the
  // transaction waits on it for good, its completion never handed on.
  plugin_->processTID(current_->tid(), kCommit);
  status = sendFile();
  if (status != WUB_Success) {
    teardownRequest(status);
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  return WUB_TraceExit(&trace, __LINE__, resumeAfterRestart());
}

WUB_Status WUB_FTClient::resumeAfterRestart() {
  WUB_Status status = resumeTransfers();
  if (status == WUB_EndOfFiles) {
    WUB_Status firstError = WUB_Success;
    if (fileList_->queryStatus(&firstError) == WUB_Success) {
      teardownRequest(firstError);
      return WUB_FileTransferComplete;
    }
    status = WUB_Success;
  }
  return status;
}

WUB_Status WUB_FTClient::resumeTransfers() {
  WUB_FileListElement* element = current_;
  WUB_Status status = WUB_Success;
  // From the current file on; the first call starts at the list's head.
  if (element == nullptr) {
    status = fileList_->nextFile(nullptr, &element);
  }
  while (status == WUB_Success && element != nullptr) {
    current_ = element;
    const bool askAgain = takeAskAgain(element);
    if (element->flags() & WUB_FE_SUCCEEDED) {
      consoleMessage("Bypassing completed transfer of %s\n", shown(element->sourceFilename()));
    } else if ((element->flags() & WUB_FE_SENT) && !askAgain) {
      consoleMessage("Bypassing sent transfer of %s\n", shown(element->sourceFilename()));
    } else {
      // The receiver says where it stands: its answer, or the completion
      // it gives again, settles the file even when the first one was lost.
      const uint32_t restartFlag = state_.requestFlags & WUB_RQ_RESTART;
      if (askAgain) state_.requestFlags |= WUB_RQ_RESTART;
      setupFileOverrides();
      WUB_Status file = transferFile();
      if (file == WUB_RestartRequest) return WUB_Success;
      if (file != WUB_Success && (element->flags() & WUB_FE_SENT)) {
        // Not asked after all: its completion is waited for as before.
        state_.requestFlags = (state_.requestFlags & ~WUB_RQ_RESTART) | restartFlag;
        consoleMessage("Bypassing sent transfer of %s\n", shown(element->sourceFilename()));
      } else if (file != WUB_Success) {
        fileList_->postTransferStatus(element, file, getLastErrorValue(), getLastErrorInfo());
      }
    }
    status = fileList_->nextFile(element, &element);
  }
  if (status != WUB_Success && status != WUB_EndOfFiles) return status;
  // A set placed as one all of whose files went before the stop asks about
  // its last: the receiver's answer says whether the stop lost any of them,
  // as it answers no file before the set's end.
  if ((state_.requestFlags & WUB_RQ_RESTART) && (state_.flags2 & WUB_RQ2_TRANSACTIONAL) &&
      current_ != nullptr && (current_->flags() & WUB_FE_SENT) &&
      !(current_->flags() & (WUB_FE_SUCCEEDED | WUB_FE_STATUS_POSTED))) {
    setupFileOverrides();
    if (transferFile() == WUB_RestartRequest) return WUB_Success;
  }
  // No file waits for a restart answer: none will come, and the request
  // takes its checkpoints and may ask again from here on.
  state_.requestFlags &= ~WUB_RQ_RESTART;
  return WUB_EndOfFiles;
}

bool WUB_FTClient::noteFilesToAskAgain() {
  askAgain_.clear();
  if (fileList_ == nullptr || toMessage()) return false;
  // A set placed as one answers every file at its end only: its quiet says
  // nothing of a loss until one of its files is answered as placed, which
  // comes only once the whole set is in place and its other answers went.
  if ((state_.flags2 & WUB_RQ2_TRANSACTIONAL) && !anyFileSucceeded()) return false;
  WUB_FileListElement* element = nullptr;
  while (fileList_->nextFile(element, &element) == WUB_Success && element != nullptr) {
    const uint32_t flags = element->flags();
    // A file changed since it went waits for its completion as before: the
    // receiver's point in it would not be this file's.
    if ((flags & WUB_FE_SENT) && !(flags & WUB_FE_STATUS_POSTED) && (flags & WUB_FE_RESTARTABLE))
      askAgain_.push_back(element->handle());
  }
  return !askAgain_.empty();
}

bool WUB_FTClient::anyFileSucceeded() const {
  WUB_FileListElement* element = nullptr;
  while (fileList_->nextFile(element, &element) == WUB_Success && element != nullptr)
    if (element->flags() & WUB_FE_SUCCEEDED) return true;
  return false;
}

WUB_Status WUB_FTClient::askAgainWhenQuiet() {
  // Only a restarted request may have lost answers with its stop, and only
  // one that heard nothing for a while: answers still on their way come
  // first, and nothing is sent again for them.
  if (!restarted_ || (state_.requestFlags & WUB_RQ_RESTART) || fileList_ == nullptr ||
      BSS1_GetTime() - lastHeard_ < quietBeforeAskingSeconds() ||
      fileList_->queryStatus(nullptr) != WUB_Incomplete)
    return WUB_Success;
  lastHeard_ = BSS1_GetTime();
  if (!noteFilesToAskAgain()) return WUB_Success;
  consoleMessage("No answer for %d files since the restart: asking the receiver again\n",
                 static_cast<int>(askAgain_.size()));
  current_ = nullptr;
  return resumeAfterRestart();
}

bool WUB_FTClient::takeAskAgain(const WUB_FileListElement* element) {
  const auto found = std::find(askAgain_.begin(), askAgain_.end(), element->handle());
  if (found == askAgain_.end()) return false;
  askAgain_.erase(found);
  // A completion that came meanwhile settled it.
  return !(element->flags() & WUB_FE_STATUS_POSTED);
}

WUB_Status WUB_FTClient::processCompletionResponse(WUB_Hdr* header, uint8_t* message, size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  completedTID_[0] = 0;
  WUB_ReceiveResponse response;
  WUB_Status status = readResponse(header, message, size, &response);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  if (staleTimestamp(*header)) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  lastHeard_ = BSS1_GetTime();
  if (fileList_ == nullptr) return WUB_TraceExit(&trace, __LINE__, WUB_FileElementNotFound);
  WUB_FileListElement* element = nullptr;
  WUB_Status posted;
  if (header->msgType == WUB_MSG_DELETE_RESPONSE) {
    posted = fileList_->postDeleteStatus(response.fileSpecHandle,
                                         static_cast<WUB_Status>(response.status),
                                         response.errorValue, response.errorInfo, &element);
    if (posted == WUB_Success) {
      consoleMessage("Delete Response received for \"%s\"\n", shown(element->sourceFilename()));
    }
  } else if (response.status == WUB_ServerResendRequest) {
    posted = fileList_->resetTransferStatus(response.fileSpecHandle, &element);
    if (posted == WUB_Success) {
      consoleMessage("Resending \"%s\"\n", shown(element->sourceFilename()));
      current_ = element;
      state_.requestFlags |= WUB_RQ_RESEND;
      plugin_->processTID(element->tid(), kCommit);
      setupFileOverrides();
      posted = transferFile();
    } else if (posted == WUB_Reposted) {
      posted = WUB_ResendFailed;
    }
    if (posted != WUB_Success && element != nullptr) {
      fileList_->postTransferStatus(element, posted, element->sourceFilename(), nullptr);
    }
  } else {
    posted = fileList_->postTransferStatus(response.fileSpecHandle,
                                           static_cast<WUB_Status>(response.status),
                                           response.errorValue, response.errorInfo, &element);
    if (posted == WUB_Success) {
      consoleMessage("Completion Response %d of %d received from \"%s\" for \"%s\"\n",
                     element->fileNumber() + 1, static_cast<int>(fileList_->fileCount()),
                     response.targetBE, shown(element->sourceFilename()));
      WUB_GlobalParameters* global = globalParameters();
      if (global != nullptr && global->log != nullptr) {
        global->log->writeLogRecord(
            "Transfer Completed: Status=%s Filename=%s Path=%s SourceBusSvc=%s TargetBusSvc=%s",
            getStatusText(response.status), shown(element->sourceFilename()),
            shown(element->sourcePath()), state_.sourceBE, state_.destinationBE);
      }
    }
  }
  if (element == nullptr) return WUB_TraceExit(&trace, __LINE__, WUB_FileElementNotFound);
  if (posted == WUB_Success || posted == WUB_ResendFailed) {
    // A file that succeeded has its checkpoint stored by the commit that
    // takes its response: a stop before it brings the response again.
    const bool completes = (element->flags() & WUB_FE_SUCCEEDED) && !WUB_EmptyTID(element->tid());
    checkpointRequest(0, completes ? element->tid() : nullptr);
    if (completes) {
      // Where more answers follow, the file's transaction leaves the work
      // queue in the unit that takes its response, as a datagram's does
      // with its send; the last one's waits for the disk and completes on
      // its own.
      const bool follow = answersFollow();
      const uint32_t flags = kCommitComplete | (follow ? WUB_SEND_COMPLETE_WITH_COMMIT : 0);
      if (plugin_->processTID(element->tid(), flags, follow) == WUB_Success) {
        std::memcpy(completedTID_, element->tid(), sizeof completedTID_);
      } else {
        if (WUB_Recovery* recovery = plugin_->recovery())
          recovery->filelistsNotStored(state_.requestTID);
        // Not stored with the commit: the request's record goes whole next time.
        storedRequest_.clear();
      }
      const uint8_t none[24] = {};
      element->setTID(none);
    }
  }
  lastRecoverable_ = response.flags & kRecoverable;
  // The completion of the file a restart waits on, sent before the stop:
  // the restart's answer goes on the transaction just completed and never
  // comes, so the set goes on from here.
  if ((state_.requestFlags & WUB_RQ_RESTART) && element == current_ && posted == WUB_Success) {
    state_.requestFlags &= ~WUB_RQ_RESTART;
    closeFile();
    return WUB_TraceExit(&trace, __LINE__, resumeAfterRestart());
  }
  WUB_Status firstError = WUB_Success;
  status = fileList_->queryStatus(&firstError);
  if (status == WUB_Incomplete) return WUB_TraceExit(&trace, __LINE__, status);
  if (firstError != WUB_Success && lastRecoverable_) {
    debugConsoleMessage("\"%s\" - Recoverable Transfer\n", shown(element->sourceFilename()));
    teardownRequest(firstError);
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  teardownRequest(firstError);
  return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
}

WUB_Status WUB_FTClient::processRestart(const uint8_t* record, size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_RequestState loaded;
  std::string text;
  WUB_Status status = WUB_LoadRequestState(record, size, &loaded, &text);
  if (status != WUB_Success) {
    // Nothing in it can be trusted, not even the requester to answer.
    if (WUB_Recovery* recovery = plugin_->recovery()) recovery->recordDamaged();
    return WUB_TraceExit(&trace, __LINE__,
                         setError(status, __FILE__, __func__, __LINE__, 0, 0, "Request record"));
  }
  loaded.requestFlags |= WUB_RQ_RESTART;
  restarted_ = true;
  storeState(loaded);
  requestText_ = text;
  if (!requestText_.empty()) {
    if (parameters_ == nullptr) parameters_ = new WUB_Parameters;
    requestTexts_.read = false;
    // What a restart read back is the stored record now.
    storedRequest_.clear();
    if (parameters_->parseRequest(requestText_.c_str(), requestText_.size()) == WUB_Success) {
      const char* format = parameters_->locateParameter("Options.MessageFormatName");
      messageFormat_ = format;
      validateNumbers();
    }
  }
  if (messageFormat_ == nullptr) messageFormat_ = WUB_DEFAULT_DATA_FORMAT;
  if (toMessage()) {
    restartSkip_ = state_.recordsProcessed;
    consoleMessage("Restarting File-To-Message request at record #%d\n",
                   static_cast<int>(restartSkip_));
  }
  state_.recordsProcessed = 0;
  WUB_Recovery* recovery = plugin_->recovery();
  if (recovery != nullptr) {
    std::unique_ptr<WUB_FileList> list;
    status = recovery->recoverFileList(state_.requestTID, 1, &list);
    if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, fileListNotRecovered(status));
    delete fileList_;
    fileList_ = list.release();
  }
  prepFileBuffer();
  if (testExpired(state_.expiryTime) == WUB_RequestExpired) {
    consoleMessage("Request Recovery Record Expired\n");
    teardownRequest(WUB_RequestExpired);
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  if (state_.requestFlags & WUB_RQ_ROUTED_ON) {
    takeUpRouteTransaction();
    return WUB_TraceExit(&trace, __LINE__, routeThirdPartyRequest());
  }
  if (state_.sourcePath[0] != '\0' && state_.sourceFilename[0] != '\0') {
    plugin_->jettisonMessage(state_.requestTID, WUB_XCPT_RESUME_PATH_FILE, state_.sourcePath,
                             state_.sourceFilename, nullptr, nullptr);
  } else {
    const char* name = state_.sourcePath[0] != '\0' ? state_.sourcePath : state_.sourceFilename;
    plugin_->jettisonMessage(state_.requestTID, WUB_XCPT_RESUME_FILE, name, nullptr, nullptr,
                             nullptr);
  }
  file_ = new WUB_File(ioBuffer_, ioBufferSize_);
  current_ = nullptr;
  lastHeard_ = BSS1_GetTime();
  status = fileList_ != nullptr ? resumeTransfers() : WUB_EndOfFiles;
  if (toMessage()) consoleMessage("%d records processed\n", file_->getReadCount());
  if (status == WUB_EndOfFiles && !toMessage()) {
    WUB_Status firstError = WUB_Success;
    if (fileList_ == nullptr || fileList_->queryStatus(&firstError) == WUB_Success) {
      teardownRequest(firstError);
      return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
    }
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  if (status != WUB_Success || toMessage()) {
    teardownRequest(status == WUB_EndOfFiles ? WUB_Success : status);
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_FTClient::fileListNotRecovered(WUB_Status status) {
  // The shell refused a read (it stops, is suspended) or memory or a new
  // transaction ran short: nothing says the records are not whole.
  if (status == WUB_GetUserDataError || status == WUB_NoMemory || status == WUB_CreateTIDError) {
    consoleMessage("Request left for the next restart: its file list could not be read - \"%s\"\n",
                   getStatusText(status));
    if (WUB_Recovery* recovery = plugin_->recovery()) recovery->forgetFilelists(state_.requestTID);
    leftForRestart_ = true;
    return status;
  }
  teardownRequest(status);
  return WUB_FileTransferComplete;
}

WUB_Status WUB_FTClient::sendErrorDeleteMessage(uint16_t announced, const char* format) {
  if (toMessage() || current_ == nullptr) return WUB_Success;
  WUB_Hdr header;
  buildRequestHeader(&header, WUB_MSG_ERROR_DELETE);
  // The receiver ends the set at the files it was told of; the notice
  // names the last of them.
  header.fileCount = announced;
  header.fileNumber = static_cast<uint16_t>(announced - 1);
  header.requestTimestamp = requestTimestamp();
  translateOutputMsgHdr(&header, buffer_);
  consoleMessage("Sending Error Delete Message\n");
  return sendDatagramIn(format, buffer_, WUB_MSG_HDR_SIZE, false);
}

bool WUB_FTClient::answersFollow() const {
  return plugin_->recovery() != nullptr && !(state_.requestFlags & WUB_RQ_RESTART) &&
         fileList_ != nullptr && fileList_->queryStatus(nullptr) == WUB_Incomplete;
}

WUB_Status WUB_FTClient::checkpointRequest(int, const uint8_t* commitTid, bool flushLater) {
  // While a restart answer is awaited the request's record stays as the
  // restart found it; a completion taken meanwhile still keeps its file's
  // result with the commit that takes it, which completes the file's
  // transaction: else a stop loses the answer, and the file is asked about
  // again long after its set ended at the receiver.
  const bool restarting = state_.requestFlags & WUB_RQ_RESTART;
  if (restarting && commitTid == nullptr) return WUB_Success;
  WUB_Recovery* recovery = plugin_->recovery();
  if (recovery == nullptr || WUB_EmptyTID(state_.requestTID)) return WUB_Success;
  std::vector<uint8_t> record = WUB_StoreRequestState(state_, requestText_);
  // Remembered with the transaction it was stored under.
  std::vector<uint8_t> stored(std::begin(state_.requestTID), std::end(state_.requestTID));
  stored.insert(stored.end(), record.begin(), record.end());
  const bool changed = !restarting && stored != storedRequest_;
  if (changed) storedRequest_.clear();
  // The request record and the file-list records that changed go to the
  // work queue in one unit of work.
  recovery->beginTogether();
  WUB_Status status =
      changed ? recovery->checkpointRecoveryRecord(
                    state_.requestTID, 0, reinterpret_cast<WUB_RecoveryHeader*>(record.data()))
              : WUB_Success;
  if (status == WUB_Success) status = checkpointFilelist();
  if (status == WUB_Success) status = checkpointRoute();
  // A file's last datagram, committed just before, leaves with the
  // checkpoint that marks the file sent: one unit where two went.
  bool completed = false;
  const WUB_Status together =
      commitTid != nullptr ? recovery->storeTogetherWithCommit(commitTid)
      : flushLater && datagramCompleteHeld_
          ? recovery->storeTogetherFlushLaterCompleting(heldDatagramTID_, &completed)
      : flushLater ? recovery->storeTogetherFlushLater()
                   : recovery->storeTogether();
  if (completed) datagramCompleteHeld_ = false;
  if (status == WUB_Success) status = together;
  if (changed && status == WUB_Success) storedRequest_ = std::move(stored);
  return status;
}

WUB_Status WUB_FTClient::checkpointFilelist() {
  WUB_Recovery* recovery = plugin_->recovery();
  if (recovery == nullptr || WUB_EmptyTID(state_.requestTID)) return WUB_Success;
  return recovery->checkpointFilelist(state_.requestTID, 1, fileList_);
}

WUB_Status WUB_FTClient::buildRequestResponseXML(WUB_XML* xml, WUB_Status status, const char** text,
                                                 uint32_t* length) {
  WUB_Status s = xml->createFileTransferMessage(true);
  if (s == WUB_Success && state_.messageID[0] != '\0') {
    s = xml->setMessageString("MessageID", state_.messageID);
  }
  if (s == WUB_Success) s = insertRequestParms(xml);
  if (s == WUB_Success) {
    s = xml->insertFileTransferFileListResults(fileList_, status, getLastErrorValue(), true);
  }
  if (s == WUB_Success) s = xml->getFileTransferMessage(text, length, true);
  return s;
}

WUB_Status WUB_FTClient::sendRequestResponse(WUB_Status status) {
  RAS1_DEFINE_FUNCTION(trace);
  std::unique_ptr<WUB_XML> xml(new WUB_XML);
  const char* built = nullptr;
  uint32_t builtLength = 0;
  WUB_SendBlock results;
  if (buildRequestResponseXML(xml.get(), status, &built, &builtLength) == WUB_Success &&
      built != nullptr) {
    // The written message holds the file results: their own text goes
    // before the copy, so that the two large texts are never held with it.
    xml->releaseFileResults();
    results = WUB_SendBlock::copyOf(built, builtLength);
  } else {
    const char* fallback = WUB_XML::fallbackResults();
    results = WUB_SendBlock::copyOf(fallback, static_cast<uint32_t>(std::strlen(fallback)));
  }
  // The results are a copy of the document: it goes before the response's
  // commit, which takes every record of the request and for a long list
  // would otherwise hold the document twice meanwhile. The copy itself is
  // handed to the response, not copied again.
  const WUB_Status destroyed = xml->destroyFileTransferMessage();
  xml.reset();
  if (results.length() >= kLargeResults) WUBReleaseFreeMemory();
  WUB_XML::traceXML(results.data(), results.length());
  // A copy refused as the plug-in ends would be lost once the answer went:
  // the request is left for the restart, which answers it with its copy.
  if (leaveForRestart(notifySenderResults(results.data(), results.length())))
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  WUB_Status sent;
  if (state_.requestFlags & WUB_RQ_ROUTED_IN) {
    sent = sendRouteResponse(status, results.data(), results.length());
  } else {
    sent = WUB_Success;
    if (!WUB_EmptyTID(state_.requestTID)) {
      sent = plugin_->sendResponse(yixPlugInResponse, state_.requestTID, kCommitComplete,
                                   std::move(results));
    }
  }
  // The request has ended: what its list's checkpoints kept goes now, while
  // the TID they were kept under is still known.
  if (WUB_Recovery* recovery = plugin_->recovery()) recovery->forgetFilelists(state_.requestTID);
  storeInboundTID(nullptr);
  return WUB_TraceExit(&trace, __LINE__, sent != WUB_Success ? sent : destroyed);
}

WUB_Status WUB_FTClient::notifySenderResults(const char* text, size_t length) {
  const char* service = parameters_ != nullptr
                            ? parameters_->locateParameter("Options.SenderNotifyResults")
                            : nullptr;
  if (service == nullptr || *service == '\0') return WUB_Success;
  uint8_t tid[24] = {};
  WUB_Status status = plugin_->createOutboundTID(tid);
  if (status != WUB_Success) return status;
  status = plugin_->sendMessage(service, tid, yixPlugInDatagram, kCommitComplete, nullptr, text,
                                static_cast<uint32_t>(length), 0);
  if (status != WUB_Success) plugin_->abandonUnsent(tid, service);
  return status;
}
