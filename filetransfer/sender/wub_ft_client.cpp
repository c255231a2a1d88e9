// The sender object, the process's registry of senders and the top-level
// flow of a request.
#include "wub_ft_client.h"

#include <cstring>

#include "saq/bss1.h"
#include "saq/res1.h"
#include "wub_file.h"
#include "wub_file_list.h"
#include "wub_global_parameters.h"
#include "wub_ldap_parameters.h"
#include "wub_log.h"
#include "wub_memory.h"
#include "wub_nls.h"
#include "wub_parameters.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_trace.h"
#include "yixfw320/yix_messages.h"

// Runs a sender through its life: the constructor takes buffers from the plug-in and enters the
// object in a process-wide linked list, then processRequest sets the request up and asks for load
// balancing, leaves it routed on, or transfers its files. Later messages find the waiting sender
// again through the locateClient lookups. Errors pass through handleTransferError, which either
// ends the request or keeps it waiting for the receiver's answers. WUB_FileTransferComplete tells
// the caller that the sender is done and has to be deleted, while WUB_Success leaves it
// registered. The list's lock also guards the TID and message ID that other threads compare.
RAS1_DEFINE_UNIT("wub");

// All senders of the process in creation order. The lock is taken for
// every change and every walk, the expiry sweep's too.
class WUB_FTClientRegistry {
 public:
  // Allocated on first use and never freed, so a sender deleted late in the process can still
  // unlink itself from a live list.
  static WUB_FTClientRegistry& instance() {
    static WUB_FTClientRegistry* registry = new WUB_FTClientRegistry;
    return *registry;
  }
  void append(WUB_FTClient* client) {
    std::lock_guard<std::recursive_mutex> hold(mutex);
    client->previous_ = tail;
    client->next_ = nullptr;
    if (tail != nullptr) {
      tail->next_ = client;
    } else {
      head = client;
    }
    tail = client;
    ++count;
  }
  // A sender without a predecessor is either the head or not in the list at all. The head test
  // tells the two apart, so unlinking twice leaves the links and the count alone.
  void unlink(WUB_FTClient* client) {
    std::lock_guard<std::recursive_mutex> hold(mutex);
    if (client->previous_ != nullptr) {
      client->previous_->next_ = client->next_;
    } else if (head == client) {
      head = client->next_;
    } else {
      return;  // not registered
    }
    if (client->next_ != nullptr) {
      client->next_->previous_ = client->previous_;
    } else {
      tail = client->previous_;
    }
    client->previous_ = client->next_ = nullptr;
    --count;
  }

  // Recursive because holders lock it again: the expiry sweep keeps it while deleteClient takes
  // it, and deleteClient keeps it while unlink does.
  std::recursive_mutex mutex;
  WUB_FTClient* head = nullptr;
  WUB_FTClient* tail = nullptr;
  size_t count = 0;
};

namespace {

// Without an owner every sender of the process is a candidate.
bool ownedBy(const WUB_FTClient* client, const WUB_PluginBase* owner) {
  return owner == nullptr || client->plugin() == owner;
}

// A null name equals only an empty field. This is stricter than the wildcard rule of the
// locateClient that searches by file names.
bool sameField(const char* given, const char* field) {
  return given != nullptr ? std::strcmp(given, field) == 0 : *field == '\0';
}

}  // namespace

// Takes ownership of parameters, which the destructor deletes. The plug-in may be null or refuse
// the file buffer; the sender is registered all the same, with its buffer members left at their
// defaults.
WUB_FTClient::WUB_FTClient(WUB_PluginBase* plugin, const uint8_t* inboundTID,
                           WUB_Parameters* parameters)
    : WUB_FTClientBase(plugin), parameters_(parameters) {
  uint8_t* message = nullptr;
  uint8_t* io = nullptr;
  uint32_t messageSize = 0;
  uint32_t ioSize = 0;
  if (plugin_ != nullptr &&
      plugin_->getFileBuffer(&message, &io, &messageSize, &ioSize) == WUB_Success) {
    buffer_ = message;
    bufferSize_ = messageSize;
    ioBuffer_ = reinterpret_cast<char*>(io);
    ioBufferSize_ = ioSize;
  }
  int32_t percent = globalParms_ != nullptr ? globalParms_->bufferFillLimit() : 80;
  // Multiplies before dividing to keep the precision: 1050 bytes at 80 percent give 84000 / 100 =
  // 840, where dividing first would give 800.
  fillLimit_ = bufferSize_ * static_cast<size_t>(percent) / 100;
  // A restarted request passes no TID, and both fields then keep their initial value. Otherwise
  // they start equal, and storeInboundTID later replaces requestTID alone.
  if (!WUB_EmptyTID(inboundTID)) {
    std::memcpy(state_.requestTID, inboundTID, 24);
    std::memcpy(state_.requestorTID, inboundTID, 24);
  }
  ANC1_ReserveAlias(&alias_);
  state_.recordType = WUB_REQUEST_RECORD_TYPE;
  state_.recordLength = WUB_REQUEST_BLOCK_SIZE;
  if (plugin_ != nullptr && plugin_->parameters() != nullptr) {
    WUB_CopyField(state_.businessService, sizeof state_.businessService,
                  plugin_->parameters()->text("BusinessServiceName"));
  }
  // Registered last, because from here on a walk on another thread can find the sender and read
  // the fields set above.
  WUB_FTClientRegistry::instance().append(this);
}

// Expects the sender to be out of the registry already, since it does not unlink itself. The two
// buffers came from the plug-in and are not freed here.
WUB_FTClient::~WUB_FTClient() {
  ANC1_ReleaseAlias(alias_);
  // Completing the transactions ends the request for good, so it is skipped for a sender left for
  // the restart, whose stored state must survive. forgetClientsOf clears plugin_ to get the same
  // effect.
  if (plugin_ != nullptr && !leftForRestart_) {
    if (!WUB_EmptyTID(state_.requestTID)) plugin_->completeTransaction(state_.requestTID);
    if (WUB_Recovery* recovery = plugin_->recovery()) recovery->forgetFilelists(state_.requestTID);
    if (fileList_ != nullptr) {
      WUB_FileListElement* element = nullptr;
      // Walks the files for their TIDs while the list still exists; it is deleted further down.
      while (fileList_->nextFile(element, &element) == WUB_Success && element != nullptr) {
        if (!WUB_EmptyTID(element->tid())) plugin_->completeTransaction(element->tid());
      }
    }
  }
  delete parameters_;
  delete file_;
  delete fileList_;
  while (queueHead_ != nullptr) {
    QueuedDatagram* gone = queueHead_;
    queueHead_ = gone->next;
    delete gone;
  }
}

WUB_Status WUB_FTClient::initOnce() {
  WUB_FTClientRegistry::instance();
  return WUB_Success;
}

size_t WUB_FTClient::registeredCount() {
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  return registry.count;
}

WUB_FTClient* WUB_FTClient::locateClient(const uint8_t* tid, const WUB_PluginBase* owner) {
  RAS1_DEFINE_FUNCTION(trace);
  // A sender whose request moved to another one has a zeroed TID, so an empty key must not be
  // searched for: it could match such a sender.
  if (WUB_EmptyTID(tid)) return nullptr;
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  bool detail = RAS1_Level(&trace) & WUB_TRACE_DETAIL;
  for (WUB_FTClient* c = registry.head; c != nullptr; c = c->next_) {
    if (detail) RAS1_Printf(&trace, __LINE__, "Client TID: \"%.24s\"", c->state_.requestTID);
  }
  for (WUB_FTClient* c = registry.head; c != nullptr; c = c->next_) {
    if (ownedBy(c, owner) && std::memcmp(c->state_.requestTID, tid, 24) == 0) return c;
  }
  return nullptr;
}

WUB_FTClient* WUB_FTClient::locateClient(const char* messageID, const WUB_PluginBase* owner) {
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  for (WUB_FTClient* c = registry.head; c != nullptr; c = c->next_) {
    if (messageID != nullptr && ownedBy(c, owner) &&
        std::strcmp(c->state_.messageID, messageID) == 0)
      return c;
  }
  return nullptr;
}

// Each null argument drops its criterion, whereas an empty string matches only an empty field.
// With only sourceFile given, the result is the oldest other sender of that source file name,
// whatever its paths and destination.
WUB_FTClient* WUB_FTClient::locateClient(const WUB_FTClient* caller, const char* sourceBE,
                                         const char* sourceFile, const char* sourcePath,
                                         const char* destFile, const char* destPath,
                                         const WUB_PluginBase* owner) {
  auto matches = [](const char* given, const char* field) {
    return given == nullptr || std::strcmp(given, field) == 0;
  };
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  for (WUB_FTClient* c = registry.head; c != nullptr; c = c->next_) {
    const WUB_RequestState& s = c->state_;
    if (c != caller && ownedBy(c, owner) && matches(sourceBE, s.sourceBE) &&
        matches(sourceFile, s.sourceFilename) && matches(sourcePath, s.sourcePath) &&
        matches(destFile, s.destinationFilename) && matches(destPath, s.destinationPath)) {
      return c;
    }
  }
  return nullptr;
}

// Skips itself, since the constructor has already registered this sender and it would match its
// own names. All five names must be equal, and only senders of the same plug-in count.
WUB_FTClient* WUB_FTClient::locateDuplicateClient() {
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  for (WUB_FTClient* c = registry.head; c != nullptr; c = c->next_) {
    const WUB_RequestState& s = c->state_;
    if (c != this && c->plugin_ == plugin_ && sameField(state_.sourceBE, s.sourceBE) &&
        sameField(state_.sourceFilename, s.sourceFilename) &&
        sameField(state_.sourcePath, s.sourcePath) &&
        sameField(state_.destinationFilename, s.destinationFilename) &&
        sameField(state_.destinationPath, s.destinationPath)) {
      return c;
    }
  }
  return nullptr;
}

// Hands this request's TID and router TID to the sender already at work, so that it carries on
// under them. The caller must then clear its own TID, as setupRequest does.
void WUB_FTClient::reconnectClient(WUB_FTClient* other, const uint8_t* tid) {
  consoleMessage("Reconnected existing request\n");
  other->storeInboundTID(tid);
  std::memcpy(other->routerTID_, routerTID_, 24);
}

// Changes the TID under the registry lock because locateClient compares it from other threads. A
// null tid clears the field and so hides the sender from lookups by TID.
void WUB_FTClient::storeInboundTID(const uint8_t* tid) {
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  if (tid != nullptr) {
    std::memcpy(state_.requestTID, tid, 24);
  } else {
    std::memset(state_.requestTID, 0, 24);
  }
}

void WUB_FTClient::storeState(const WUB_RequestState& state) {
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  state_ = state;
}

// Takes the registry lock because scheduleCancel, running for another sender, compares this field
// during its walk.
void WUB_FTClient::storeMessageID(const char* messageID) {
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  WUB_CopyField(state_.messageID, sizeof state_.messageID, messageID);
}

// Unlinks and deletes under one hold of the lock, so that no walk meets a sender being destroyed.
// The pointer is dead afterwards, and a null one is ignored.
void WUB_FTClient::deleteClient(WUB_FTClient* client) {
  if (client == nullptr) return;
  {
    WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
    std::lock_guard<std::recursive_mutex> hold(registry.mutex);
    registry.unlink(client);
    delete client;
  }
  WUBReleaseFreeMemory();
}

void WUB_FTClient::forgetClientsOf(const WUB_PluginBase* owner) {
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  WUB_FTClient* c = registry.head;
  while (c != nullptr) {
    // Read before the delete below, which takes the link away with the sender.
    WUB_FTClient* next = c->next_;
    if (c->plugin_ == owner) {
      registry.unlink(c);
      // Without a plug-in the destructor completes no transactions and does not call into the
      // owner.
      c->plugin_ = nullptr;
      delete c;
    }
    c = next;
  }
}

// Ends the owner's senders that have expired or whose askAgainWhenQuiet reports completion; a null
// owner covers the whole process. The result is the expiry status of the last sender tested, or
// WUB_Success when none was, so it does not tell whether an earlier one expired.
WUB_Status WUB_FTClient::deleteExpiredRequests(WUB_PluginBase* owner) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status last = WUB_Success;
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  // The last sender left in place, from which the walk goes on after a deletion. With A, B and C
  // where B expires, kept is A and its next link, read after the deletion, gives C; if A goes
  // first, kept is still null and the walk restarts at the new head.
  WUB_FTClient* kept = nullptr;
  WUB_FTClient* c = registry.head;
  while (c != nullptr) {
    if (c->resident_ || (owner != nullptr && c->plugin_ != owner)) {
      kept = c;
      c = c->next_;
      continue;
    }
    last = c->testExpired(c->state_.expiryTime);
    bool ended = last == WUB_RequestExpired;
    if (ended)
      c->processExpiredRequest();
    else
      ended = c->askAgainWhenQuiet() == WUB_FileTransferComplete;
    if (ended) {
      deleteClient(c);
      c = kept != nullptr ? kept->next_ : registry.head;
    } else {
      kept = c;
      c = c->next_;
    }
  }
  return WUB_TraceExit(&trace, __LINE__, last);
}

WUB_Status WUB_FTClient::processRequest(yixVelaMessage* message) {
  return processRequestText(static_cast<const char*>(message->getData()), message->getSize(),
                            static_cast<uint32_t>(message->getCodePage()));
}

// Returns WUB_FileTransferComplete when the sender is done and WUB_Success when it must stay
// registered for responses. A failed step goes through handleTransferError, which picks between
// the two or passes on the error of its own notice.
WUB_Status WUB_FTClient::processRequestText(const char* text, size_t length, uint32_t codePage) {
  RAS1_DEFINE_FUNCTION(trace);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Request Codepage = %d", static_cast<int>(codePage));
  }
  WUB_GlobalParameters* global = globalParameters();
  codePage_ = global != nullptr && global->nls != nullptr
                  ? static_cast<uint32_t>(global->nls->defaultCodePage())
                  : 0;
  WUB_Status status = setupRequest(text, length);
  // Setup itself ended the request: a cancel was carried out, a running duplicate took it over, or
  // kept results answered it.
  if (status == WUB_FileTransferComplete) return WUB_TraceExit(&trace, __LINE__, status);
  if (status == WUB_Success) {
    // A load-balancing request stops after its question, and one routed on sends no files from
    // here. Both skip processTransfer and wait in the registry.
    if (state_.requestFlags & WUB_RQ_LOAD_BALANCE) {
      status = sendLoadBalancingRequest();
    } else if (!(state_.requestFlags & WUB_RQ_ROUTED_ON)) {
      status = processTransfer();
    }
  }
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, handleTransferError(status));
  // This kind of request is answered right after its transfer instead of waiting for responses.
  if (toMessage()) {
    consoleMessage("%d records processed\n", file_ != nullptr ? file_->getReadCount() : 0);
    teardownRequest(WUB_Success);
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_FTClient::setupRequest(const char* text, size_t length) {
  RAS1_DEFINE_FUNCTION(trace);
  state_.requestTimestamp = static_cast<uint64_t>(BSS1_GetTime());
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "requestTimestamp = %d",
                static_cast<int>(state_.requestTimestamp));
  }
  WUB_Status status = processInput(text, length);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  // This sender only carries the cancel. The status scheduleCancel returns becomes the cancel's
  // own answer, and the carrier ends without setting up files.
  if ((state_.requestFlags & WUB_RQ_CANCEL) && state_.messageID[0] != '\0') {
    teardownRequest(scheduleCancel(state_.messageID));
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  // Set before the routing branch, so that a request routed on expires too; processExpiredRequest
  // has a status of its own for it.
  setupRequestTimeout(&state_.expiryTime, expirySeconds_);
  WUB_GlobalParameters* global = globalParameters();
  // Routes only when the source names another business service. With "A" as the own service, a
  // source of "B" is routed, while "A" or an empty source is handled here.
  if (state_.sourceBE[0] != '\0' && global != nullptr && (global->flags() & WUB_GLOBAL_ROUTING) &&
      std::strcmp(state_.sourceBE, state_.businessService) != 0) {
    return WUB_TraceExit(&trace, __LINE__, routeThirdPartyRequest());
  }
  if ((state_.requestFlags & WUB_RQ_ROUTED_IN) && routeRestart_) {
    // The routing connector sends its request again after a restart. A copy still running here
    // takes over the new TID, so the files are not sent twice.
    WUB_FTClient* other = locateDuplicateClient();
    if (other != nullptr) {
      reconnectClient(other, state_.requestTID);
      // The other sender now carries this TID. Left in place, it would make this sender's
      // destructor complete the transaction under the one still running.
      storeInboundTID(nullptr);
      return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
    }
    // Ended here before the restart routed it again: its files went.
    if (answerEndedRoute()) return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  prepFileBuffer();
  if (global != nullptr && global->log != nullptr) {
    global->log->writeLogRecord(
        "Transfer Request: Filename=%s Path=%s SourceBusSvc=%s TargetBusSvc=%s",
        state_.sourceFilename, state_.sourcePath, state_.sourceBE, state_.destinationBE);
  }
  // Each step runs only if the one before it succeeded. The request is checkpointed before its
  // messages are committed, so a committed request has a record to restart from, and the set-up
  // flag marks that all three are done.
  status = setupFiles(true);
  if (status == WUB_Success) status = checkpointRequest(1);
  if (status == WUB_Success) status = plugin_->commitMessages(state_.requestTID);
  if (status == WUB_Success) state_.requestFlags |= WUB_RQ_SET_UP;
  return WUB_TraceExit(&trace, __LINE__, status);
}

// Starts without a TID, as the stored record brings the state. Any status but WUB_Success deletes
// the sender here, WUB_FileTransferComplete included, so the caller has nothing to clean up.
WUB_Status WUB_FTClient::processRequestRestart(WUB_PluginBase* plugin, const uint8_t* record,
                                               uint32_t length) {
  auto* client = new WUB_FTClient(plugin, nullptr, new WUB_Parameters);
  WUB_Status status = client->processRestart(record, length);
  if (status != WUB_Success) deleteClient(client);
  return status;
}

// Sets the flag before parsing, so that setupRequest takes its cancel branch once the text has
// supplied a message ID. An empty tid leaves the present one in place.
WUB_Status WUB_FTClient::processCancelRequest(const char* text, size_t length, const uint8_t* tid) {
  state_.requestFlags |= WUB_RQ_CANCEL;
  if (!WUB_EmptyTID(tid)) storeInboundTID(tid);
  return setupRequest(text, length);
}

// Searches the senders of every plug-in and holds the registry lock throughout, so the sender
// found cannot be deleted before it is marked. It only sets the mark; tearing the other request
// down is not done here.
WUB_Status WUB_FTClient::scheduleCancel(const char* messageID) {
  WUB_FTClientRegistry& registry = WUB_FTClientRegistry::instance();
  std::lock_guard<std::recursive_mutex> hold(registry.mutex);
  for (WUB_FTClient* c = registry.head; c != nullptr; c = c->next_) {
    // The cancelling sender has stored the same message ID in its own state by now, so without the
    // first test it could find itself.
    if (c != this && std::strcmp(c->state_.messageID, messageID) == 0) {
      if (!c->setCancelMark()) {
        // The request's outcome is settled: every datagram is out and the
        // files arrive, or it ended on an error of its own.
        const WUB_Status outcome = c->claimedOutcome();
        consoleMessage(outcome == WUB_FileTransferComplete
                           ? "Request ID \"%s\" already sent, not cancelled\n"
                           : "Request ID \"%s\" already ended, not cancelled\n",
                       messageID);
        return outcome;
      }
      consoleMessage("Cancelling request ID \"%s\"\n", messageID);
      return WUB_RequestCancelled;
    }
  }
  consoleMessage("Cancel request ID \"%s\" not found\n", messageID);
  return WUB_RequestNotFound;
}

// Reports success whatever became of the answer, because the sweep deletes the sender in either
// case.
WUB_Status WUB_FTClient::processExpiredRequest() {
  consoleMessage("Cancelling Expired Request\n");
  teardownRequest((state_.requestFlags & WUB_RQ_ROUTED_ON) ? WUB_RouteRequestExpired
                                                           : WUB_RequestExpired);
  return WUB_Success;
}

// Sends the results, except for a failure while the plug-in is ending: then no answer goes out and
// WUB_Success is returned, since the request will go on after the restart.
WUB_Status WUB_FTClient::teardownRequest(WUB_Status status) {
  if (leaveForRestart(status)) return WUB_Success;
  return sendRequestResponse(status);
}

bool WUB_FTClient::leaveForRestart(WUB_Status status) {
  // A new transaction or a send refused as the plug-in ends is no failure
  // of the request: it goes on after the restart from its stored state, as
  // after a kill at the same point.
  if (status == WUB_Success || plugin_ == nullptr || !plugin_->ending()) return false;
  if (!leftForRestart_)
    consoleMessage("Request left for the restart: the plug-in is ending - \"%s\"\n",
                   getStatusText(status));
  // Read by the destructor, which then leaves the stored transactions uncompleted.
  leftForRestart_ = true;
  return true;
}

// Settles a failed request by what the receiver already knows of it. WUB_FileTransferComplete
// means it was answered or left for the restart; WUB_Success means it waits for answers about
// announced files.
WUB_Status WUB_FTClient::handleTransferError(WUB_Status status) {
  RAS1_DEFINE_FUNCTION(trace);
  if (leaveForRestart(status)) return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  // A cancel answered before this error ends the request cancelled; one
  // after it is answered with the error.
  if (status != WUB_RequestCancelled && !claimOutcome(status)) status = WUB_RequestCancelled;
  if (fileList_ != nullptr) abandonUnsentFiles();
  // The files before the current one were announced and sent whole, even
  // when the current one failed before its own announcement.
  const uint16_t announced = announcedFileCount();
  // The receiver has heard of no file, so there is nothing to take back and the requester is
  // answered at once.
  if (announced == 0) {
    teardownRequest(status);
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  // A send that failed after files were announced (a datagram whose format
  // the messaging layer refuses at its commit) still leaves them open at
  // the receiver: the notice goes as their requests went, in no format,
  // and where it cannot go either the requester is answered at once.
  const bool sendFailed = state_.requestFlags & WUB_RQ_SEND_FAILED;
  WUB_Status sent = sendErrorDeleteMessage(announced, sendFailed ? nullptr : messageFormat_);
  if (sent != WUB_Success && sendFailed) {
    teardownRequest(status);
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  if (sent != WUB_Success) return WUB_TraceExit(&trace, __LINE__, sent);
  // A transactional request takes back every announced file, even those sent whole, and stays
  // registered while that is under way.
  if (state_.flags2 & WUB_RQ2_TRANSACTIONAL) {
    fileList_->setupFileDeletes(announced);
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  // The request waits for the answers of the files it sent whole, so that
  // its results say what became of each of them.
  if (fileList_->queryStatus(nullptr) == WUB_Incomplete) {
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  teardownRequest(status);
  return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
}

// File numbers start at 0, so the current number is also the count of files before it. With file 2
// current the result is 2 until its request has been sent and 3 afterwards.
uint16_t WUB_FTClient::announcedFileCount() const {
  if (fileList_ == nullptr || fileList_->fileCount() == 0 || current_ == nullptr) return 0;
  const bool currentAnnounced = current_->flags() & WUB_FE_REQUEST_SENT;
  return static_cast<uint16_t>(current_->fileNumber() + (currentAnnounced ? 1 : 0));
}

// Can be called repeatedly: a TID already made is kept, so the request stays under one
// transaction.
WUB_Status WUB_FTClient::createRequestTID() {
  if (toMessage() || !WUB_EmptyTID(requestTransactionTID_)) return WUB_Success;
  std::memset(requestTransactionTID_, 0, 24);
  plugin_->createOutboundTID(requestTransactionTID_);
  return WUB_Success;
}

// Succeeds only when the recovery lists the current file's TID with direction 2 and status 6,
// logged as outbound commit. A missing recovery, no current file, an unknown TID and the init
// statuses 0 and 1 all give WUB_TIDNotFound.
WUB_Status WUB_FTClient::checkRestartRequest() {
  WUB_Recovery* recovery = plugin_->recovery();
  if (recovery == nullptr || current_ == nullptr) return WUB_TIDNotFound;
  uint32_t direction = 0;
  uint32_t status = 0;
  if (recovery->locateRestartTID(current_->tid(), &direction, &status) != WUB_Success ||
      direction != 2) {
    return WUB_TIDNotFound;
  }
  if (status == 0 || status == 1) {
    consoleMessage("Request in outbound init status: \"%.24s\"\n", current_->tid());
    return WUB_TIDNotFound;
  }
  if (status == 6) {
    consoleMessage("Request in outbound commit status: \"%.24s\"\n", current_->tid());
    return WUB_Success;
  }
  return WUB_TIDNotFound;
}

// Assigns a freshly initialized record, so nothing from an earlier use of the same storage remains
// in its fields.
void WUB_FTClient::prepDataRecord(WUB_DataRecord* record) { *record = WUB_DataRecord{}; }
