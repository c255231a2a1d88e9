// The sending side of one file-transfer request. A WUB_FTClient turns a
// "VelaFileTransfer" request into a file list, announces every file to the
// destination service with its descriptors, streams it as data datagrams,
// follows the destination's responses and answers the requester once with
// the results. All senders of the process sit in one registry under one
// lock; a sender is otherwise used by the one thread of its plug-in, except
// for the cancel mark, which another plug-in's thread sets.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "wub_file.h"
#include "wub_records.h"
#include "wub_request_state.h"
#include "wub_translate.h"

class WUB_PluginBase;
class yixVelaMessage;
class WUB_Parameters;
class WUB_FileList;
class WUB_FileListElement;
class WUB_File;
class WUB_XML;
struct WUBFILESTATS;

// Request flags (WUB_RequestState::requestFlags).
inline constexpr uint32_t WUB_RQ_ADD_NEWLINE = 0x00000080;
inline constexpr uint32_t WUB_RQ_RECORD = 0x00000100;
inline constexpr uint32_t WUB_RQ_RESEND = 0x00000200;
inline constexpr uint32_t WUB_RQ_SEND_FAILED = 0x00000800;
inline constexpr uint32_t WUB_RQ_SET_UP = 0x00001000;
inline constexpr uint32_t WUB_RQ_LOAD_BALANCE = 0x00004000;
inline constexpr uint32_t WUB_RQ_OWN_EXPIRY = 0x00010000;
inline constexpr uint32_t WUB_RQ_PERSIST = 0x00020000;
inline constexpr uint32_t WUB_RQ_FAST_COMPRESS = 0x00040000;
inline constexpr uint32_t WUB_RQ_DUPLICATE = 0x00080000;
inline constexpr uint32_t WUB_RQ_CANCEL = 0x00100000;
inline constexpr uint32_t WUB_RQ_SHUFFLE = 0x00200000;
inline constexpr uint32_t WUB_RQ_RECURSIVE = 0x00400000;
inline constexpr uint32_t WUB_RQ_APPEND = 0x00800000;
inline constexpr uint32_t WUB_RQ_POSITIVE_ACK = 0x01000000;
inline constexpr uint32_t WUB_RQ_COMPRESS = 0x02000000;
inline constexpr uint32_t WUB_RQ_ROUTED_ON = 0x04000000;
inline constexpr uint32_t WUB_RQ_ROUTED_IN = 0x08000000;
inline constexpr uint32_t WUB_RQ_OUTPUT_HEADER = 0x10000000;
inline constexpr uint32_t WUB_RQ_TO_MESSAGE = 0x20000000;
inline constexpr uint32_t WUB_RQ_TEXT = 0x40000000;
inline constexpr uint32_t WUB_RQ_RESTART = 0x80000000;
// The options every file list element carries.
inline constexpr uint32_t WUB_RQ_PER_FILE_MASK = 0x42820180;
// Second flags word.
inline constexpr uint32_t WUB_RQ2_TRANSACTIONAL = 0x80000000;

inline constexpr const char* WUB_DEFAULT_DATA_FORMAT = "wubMsg00000002";
// Bytes ahead of the data records in a datagram (without VSAM parameters).
inline constexpr size_t WUB_DATAGRAM_HEADER_AREA = 7576;

class WUB_FTClientBase : public WUB_Translate {
 public:
  // The plug-in is not owned and must outlive the sender.
  explicit WUB_FTClientBase(WUB_PluginBase* plugin) : plugin_(plugin) {}
  ~WUB_FTClientBase() override = default;

  virtual WUB_Status processRequest(yixVelaMessage* message) = 0;
  virtual WUB_Status sendResponse() { return WUB_Success; }
  virtual WUB_Status processReceiveResponse() { return WUB_Success; }
  virtual WUB_Status processCompletionResponse() { return WUB_Success; }

  WUB_PluginBase* plugin() const { return plugin_; }

 protected:
  WUB_PluginBase* plugin_;
};

class WUB_FTClient : public WUB_FTClientBase {
 public:
  // inboundTID (24 bytes) may be null; the sender owns parameters (may be
  // null: the restart and the resident senders make their own). The new
  // sender is appended to the registry.
  WUB_FTClient(WUB_PluginBase* plugin, const uint8_t* inboundTID, WUB_Parameters* parameters);
  // Completes the inbound transaction and every file transaction still
  // open. Does not unlink: use deleteClient.
  ~WUB_FTClient() override;

  // The registry. initOnce creates it once and keeps the senders already
  // registered on later calls.
  static WUB_Status initOnce();
  // The sender of this request TID; with an owner, only among that
  // plug-in's senders (one that ended may leave its senders behind a
  // restart for a moment, with its buffers).
  // The look-ups by message ID and by names take the same owner.
  static WUB_FTClient* locateClient(const uint8_t* tid, const WUB_PluginBase* owner = nullptr);
  static WUB_FTClient* locateClient(const char* messageID, const WUB_PluginBase* owner = nullptr);
  static WUB_FTClient* locateClient(const WUB_FTClient* caller, const char* sourceBE,
                                    const char* sourceFile, const char* sourcePath,
                                    const char* destFile, const char* destPath,
                                    const WUB_PluginBase* owner = nullptr);
  // Runs on the transfer plug-in's thread before each dispatch round; ends
  // and deletes every expired sender of that plug-in. Resident senders are
  // passed over.
  static WUB_Status deleteExpiredRequests(WUB_PluginBase* owner = nullptr);
  static void deleteClient(WUB_FTClient* client);
  // A plug-in that ends takes its senders out of the registry and deletes
  // them without completing their transactions: their stored records are
  // what the next plug-in resumes them from.
  static void forgetClientsOf(const WUB_PluginBase* owner);
  // Senders registered now (for the plug-ins' diagnostics and tests).
  static size_t registeredCount();

  // WUB_FileTransferComplete: answered, the caller deletes the sender;
  // WUB_Success: waiting for responses; else an error status.
  WUB_Status processRequest(yixVelaMessage* message) override;
  WUB_Status processRequestText(const char* text, size_t length, uint32_t codePage);
  virtual WUB_Status processExpiredRequest();
  using WUB_FTClientBase::processCompletionResponse;
  using WUB_FTClientBase::processReceiveResponse;
  // Responses of type 2 (restart), 3 and 11 (completion, delete), 5 (load
  // balance) and 7 (route), each the whole message as received.
  virtual WUB_Status processReceiveResponse(WUB_Hdr* header, uint8_t* message, size_t size);
  virtual WUB_Status processCompletionResponse(WUB_Hdr* header, uint8_t* message, size_t size);
  virtual WUB_Status processLoadBalanceResponse(WUB_Hdr* header, uint8_t* message, size_t size);
  virtual WUB_Status processRouteResponse(WUB_Hdr* header, uint8_t* message, size_t size);
  virtual WUB_Status setupRequest(const char* text, size_t length);
  virtual WUB_Status processTransfer();

  // The cancel plug-in's resident sender.
  WUB_Status processCancelRequest(const char* text, size_t length, const uint8_t* tid);
  // A request another connector routed here (the whole route message).
  WUB_Status processRouteRequest(WUB_Hdr* header, uint8_t* message, size_t size);
  // A request stored before the connector restarted: the record as the
  // recovery read it (block and request text).
  WUB_Status processRestart(const uint8_t* record, size_t size);
  // The recovery's handler of request records: a new sender of the plug-in
  // restarts the request and is deleted unless it waits for responses.
  static WUB_Status processRequestRestart(WUB_PluginBase* plugin, const uint8_t* record,
                                          uint32_t length);
  // Answers the requester and ends the request; a failure that came of
  // the plug-in's end leaves the request to its restart instead.
  WUB_Status teardownRequest(WUB_Status status);
  WUB_Status handleTransferError(WUB_Status status);
  // True, with nothing answered or completed, when the plug-in is ending
  // and the request did not succeed.
  bool leaveForRestart(WUB_Status status);
  // A restart whose file list could not be rebuilt: a read that failed
  // leaves the request and its records to the next restart; a list that is
  // damaged or gone ends the request, its requester answered with the
  // failure (WUB_FileTransferComplete).
  WUB_Status fileListNotRecovered(WUB_Status status);
  // How many files of the list the destination was told of: those before
  // the current one, and the current one once its request went.
  uint16_t announcedFileCount() const;
  WUB_Status createRequestTID();
  WUB_Status scheduleCancel(const char* messageID);
  WUB_Status checkRestartRequest();
  static void prepDataRecord(WUB_DataRecord* record);
  WUB_Status queueTransfer() { return WUB_Success; }
  WUB_Status dequeueTransfer() { return WUB_Success; }

  // A resident sender is never expired.
  void markResident() { resident_ = true; }
  bool resident() const { return resident_; }
  // Whether the last completion response processed committed and completed
  // the transaction of tid itself (its file's), leaving none to commit.
  bool completedTransaction(const uint8_t* tid) const {
    return completedTID_[0] != 0 && std::memcmp(completedTID_, tid, sizeof completedTID_) == 0;
  }
  // A cancel (from another thread) and the end of the request race for
  // one outcome, so that the cancel's answer and the request's results never
  // disagree. The end is the request's last datagram, or the error that
  // ends it first. setCancelMark fails once the outcome has been claimed;
  // claimOutcome fails once a cancel is marked.
  bool setCancelMark() {
    uint8_t expected = kSending;
    return cancelState_.compare_exchange_strong(expected, kCancelMarked,
                                                std::memory_order_acq_rel) ||
           expected == kCancelMarked;
  }
  bool cancelMarked() const {
    return cancelState_.load(std::memory_order_acquire) == kCancelMarked;
  }
  bool claimOutcome(WUB_Status outcome) {
    outcome_.store(outcome, std::memory_order_relaxed);
    uint8_t expected = kSending;
    return cancelState_.compare_exchange_strong(expected, kAllSent, std::memory_order_acq_rel) ||
           expected == kAllSent;
  }
  bool claimLastDatagram() { return claimOutcome(WUB_FileTransferComplete); }
  // What a cancel too late for the request is answered: its outcome.
  WUB_Status claimedOutcome() const { return outcome_.load(std::memory_order_relaxed); }

  const WUB_RequestState& state() const { return state_; }
  const uint8_t* inboundTID() const { return state_.requestTID; }
  uint32_t requestFlags() const { return state_.requestFlags; }
  uint32_t requestTimestamp() const { return static_cast<uint32_t>(state_.requestTimestamp); }
  int64_t expiryTime() const { return state_.expiryTime; }
  WUB_FileList* fileList() const { return fileList_; }
  const std::string& requestText() const { return requestText_; }

 private:
  friend class WUB_FTClientRegistry;

  // Request input.
  WUB_Status processInput(const char* text, size_t length);
  WUB_Status saveXML(const char* text, size_t length);
  WUB_Status processParameters();
  WUB_Status loadParameters();
  WUB_Status validateParameters();
  WUB_Status validateCompression();
  WUB_Status validateOutput();
  WUB_Status validateNumbers();
  WUB_Status setOption(uint32_t* flags, const char* prefix, const char* key, WUB_Status dflt,
                       uint32_t bit);
  WUB_Status setDebugFlag(const char* key, uint32_t* word);
  // The number a key gives; written empty it is missing, not 0. A value
  // that is not a number is refused by the documented name; an empty one
  // by the element the request wrote, when that differs.
  WUB_Status givenNumber(const char* value, const char* named, uint32_t* number,
                         const char* element = nullptr);
  WUB_Status setupFiles(bool mustExist);
  WUB_Status setupFileTIDs();
  // Completes the files' transactions made so far and clears their TIDs.
  void releaseFileTIDs();
  void abandonUnsentFiles();
  WUB_Status setupFileList();
  uint32_t filelistLength();
  WUB_Status setupDirectoryList();
  WUB_Status refuseOutsideSendPath();
  // The folder a request without a user id reads below; null when none is set.
  const char* sendRoot() const;
  const char* text(const char* key);
  // The request's texts that every file and datagram repeats, looked up
  // once after each parse of the request.
  struct RequestTexts {
    bool read = false;
    std::string receiverNotify;
    WUB_OS390AllocParms alloc{};
  };
  const RequestTexts& requestTexts();

  // Per file.
  WUB_Status processFile();
  WUB_Status setupFileOverrides();
  void setCurrentFileOption(uint32_t elementOptions, uint32_t bit, const char* name);
  WUB_Status transferFile();
  WUB_Status openFile();
  WUB_Status closeFile();
  bool changedWhileRead() const;
  void setMessageOptions();
  void buildFileDescriptor();
  void buildExtendedFileDescriptor();
  // sourceMode: the permission bits of the file opened.
  void buildExtendedParameters(uint32_t sourceMode);
  WUB_Status sendFileRequest();
  // Whether the file's request waits for its first datagram's commit.
  bool requestGoesWithDatagram() const;
  // The request's commit on its own, and what a failed one leaves.
  WUB_Status commitRequest();
  WUB_Status requestNotSent(WUB_Status status);
  void buildRequestHeader(WUB_Hdr* header, uint16_t msgType);
  WUB_Status sendMessageHeader();
  // Source and Destination of the request into a document.
  WUB_Status insertRequestParms(WUB_XML* xml);

  // Datagrams.
  WUB_Status sendFile();
  WUB_Status sendFileData();
  bool lastFileOfRequest() const;
  size_t buildDatagram(WUB_DataDescriptor* descriptor);
  WUB_Status loadDatagram(size_t* length, uint16_t* records, bool* endOfFile);
  WUB_Status insertRecord(size_t position, size_t room, size_t* recordLength);
  WUB_Status readFile(size_t position, size_t size, uint32_t* bytesRead);
  WUB_Status buildDatagramSegment(size_t position, uint32_t length, uint32_t fileOffset,
                                  size_t* recordLength);
  // With flushLater the datagram's transaction and commit wait for no
  // flush of their own (see laterCommitFollows).
  WUB_Status sendFileDatagram(const uint8_t* data, size_t length, bool flushLater = false);
  // The same in the message format given (none: as the file requests go).
  WUB_Status sendDatagramIn(const char* format, const uint8_t* data, size_t length,
                            bool flushLater);
  // The first datagram of a file whose request is held: both committed
  // in one unit where the framework can, else each on its own, in order.
  WUB_Status sendWithRequest(const char* format, const uint8_t* data, uint32_t length,
                             bool flushLater);
  // A datagram sent without commit, committed (and completed) on its own.
  WUB_Status commitDatagram(const uint8_t* tid, bool flushLater);
  // The committed transaction of a file's last datagram, kept to leave the
  // work queue with the file's checkpoint, which follows at once; completed
  // on its own where that checkpoint did not take it.
  void holdDatagramComplete(const uint8_t* tid);
  void completeHeldDatagram();
  // A datagram that did not go: reported and taken out of the work queue.
  void datagramNotSent(const uint8_t* tid);
  // The current file is of a transactional set and not its last, and the
  // recovery keeps its records on a first run: its request and datagrams
  // may leave their flush to the last file's, a durable commit on the same
  // work queue. Nothing of the set leaves the receiver before its end, and
  // the sender does nothing outside before the request's last answer; a
  // machine stop before it leaves the request as a kill after an earlier
  // file would, and the restart sends the rest again.
  bool laterCommitFollows() const;
  WUB_Status sendFileDataMessage();
  WUB_Status queueFileBuffer(size_t length, uint32_t sequence, uint16_t records);
  WUB_Status sendOutOfSequenceDatagrams();
  WUB_Status prepFileBuffer();

  // Responses, restart, results.
  WUB_Status readResponse(WUB_Hdr* header, uint8_t* message, size_t size,
                          WUB_ReceiveResponse* response);
  bool staleTimestamp(const WUB_Hdr& header);
  WUB_Status processRestartResponse(const WUB_ReceiveResponse& response);
  WUB_Status resumeTransfers();
  // Notes the files of a restarted request whose answer never came: each
  // one sent whole and unchanged since; false when there is none.
  bool noteFilesToAskAgain();
  // Whether a file of the list was answered as sent whole.
  bool anyFileSucceeded() const;
  // From the expiry sweep: a restarted request that heard nothing for a
  // while asks the receiver again about each file it has no answer of, as
  // a restart asks about the file it stopped in; WUB_FileTransferComplete
  // when that ends the request.
  WUB_Status askAgainWhenQuiet();
  // Whether the receiver is asked where it stands with this file; it is
  // asked at most once for each noting.
  bool takeAskAgain(const WUB_FileListElement* element);
  // The files after a restarted one; the request's end once all are in.
  WUB_Status resumeAfterRestart();
  // In the request's message format, or with none after a send that failed.
  WUB_Status sendErrorDeleteMessage(uint16_t announced, const char* format);
  WUB_Status checkpointRequest(int unused) { return checkpointRequest(unused, nullptr); }
  // With commitTid, the checkpoint is stored by the commit of that
  // transaction, in the unit that takes its response where it can. With
  // flushLater its unit leaves the flush to the next durable commit.
  WUB_Status checkpointRequest(int unused, const uint8_t* commitTid, bool flushLater = false);
  // More answers of the request are to come, and the recovery keeps its
  // records: the commit that takes this answer waits for no flush of its
  // own. Nothing it leads to leaves the connector before the request's
  // last answer, whose take is a durable commit on the same work queue that
  // carries every earlier one to the disk; a machine stop before it brings
  // the answers taken since again.
  bool answersFollow() const;
  WUB_Status checkpointFilelist();
  WUB_Status sendRequestResponse(WUB_Status status);
  WUB_Status buildRequestResponseXML(WUB_XML* xml, WUB_Status status, const char** text,
                                     uint32_t* length);
  WUB_Status notifySenderResults(const char* text, size_t length);

  // Load balancing and routing.
  WUB_Status sendLoadBalancingRequest();
  WUB_Status routeThirdPartyRequest();
  // The route's transaction, stored with the request so that a restart
  // routes again under it and a late answer still finds it.
  WUB_Status checkpointRoute();
  void takeUpRouteTransaction();
  WUB_Status sendRouteResponse(WUB_Status status, const char* text, size_t length);
  WUB_Status sendRouteMessage(uint16_t msgType, const uint8_t* tid, uint32_t routeFlags,
                              const char* text, size_t length, bool response);

  // A request to target without commit (a failed send is seen at once).
  WUB_Status sendPlain(const char* target, uint8_t* tid, uint32_t flags, const uint8_t* data,
                       size_t length);
  // The fields other plug-ins' threads look up, written under the
  // registry's lock.
  void storeInboundTID(const uint8_t* tid);
  void storeState(const WUB_RequestState& state);
  void storeMessageID(const char* messageID);
  WUB_FTClient* locateDuplicateClient();
  void reconnectClient(WUB_FTClient* other, const uint8_t* tid);
  // A restarted route of a request that ended here is answered with the
  // results sent then; false when none are kept.
  bool answerEndedRoute();
  // Element texts are null when empty.
  static const char* shown(const char* text) { return text != nullptr ? text : ""; }
  const char* targetService() const { return state_.destinationBE; }
  uint32_t expirySeconds() const { return expirySeconds_; }
  bool toMessage() const { return state_.requestFlags & WUB_RQ_TO_MESSAGE; }

  WUB_RequestState state_{};
  // The request record as this sender last stored it, behind the
  // transaction it went to: a checkpoint that would store the same bytes
  // there again stores nothing.
  std::vector<uint8_t> storedRequest_;
  RequestTexts requestTexts_;
  WUB_Parameters* parameters_ = nullptr;
  WUB_FileList* fileList_ = nullptr;
  WUB_File* file_ = nullptr;
  std::string requestText_;
  uint32_t codePage_ = 0;

  uint8_t* buffer_ = nullptr;
  size_t bufferSize_ = 0;
  char* ioBuffer_ = nullptr;
  size_t ioBufferSize_ = 0;
  size_t fillLimit_ = 0;
  size_t dataRoom_ = 0;

  WUB_FileListElement* current_ = nullptr;
  uint32_t restartPosition_ = 0;
  uint32_t sequence_ = 0;
  uint32_t bytesRead_ = 0;
  uint32_t fileSize_ = 0;
  uint32_t fileTime_ = 0;
  // The file as it was opened, to tell at its end whether it changed meanwhile.
  WUB_OpenFileState openedAs_{};
  WUB_FileDescriptor fd_{};
  WUB_ExtendedFileDescriptor efd_{};
  WUB_ExtendedParameters ep_{};

  uint32_t fileOptions_ = 0;
  uint32_t expirySeconds_ = 0;
  uint32_t messageOptions_ = 0;
  const char* messageFormat_ = nullptr;
  uint32_t checkpointInterval_ = 1;
  uint32_t recordSize_ = 0;
  std::string delimiter_;
  uint32_t clientExit_ = 0;
  uint32_t serverExit_ = 0;
  uint32_t errorSimulator_ = 0;
  uint32_t allocNumbers_[5] = {};

  uint8_t requestTransactionTID_[24] = {};
  uint8_t routerTID_[24] = {};
  std::string loadBalancedService_;
  uint32_t restartSkip_ = 0;
  bool routeRestart_ = false;
  // The request runs again from its stored record: its restart flag ends
  // with the restart's answer, this stays for the whole run.
  bool restarted_ = false;
  // The current file's request is sent but waits for the commit of its
  // first datagram (sendWithRequest).
  bool requestHeld_ = false;
  // The datagram being sent is its file's last (sendFileData).
  bool lastDatagramOfFile_ = false;
  // holdDatagramComplete's transaction.
  bool datagramCompleteHeld_ = false;
  uint8_t heldDatagramTID_[24] = {};
  // The handles of the files a restart asks the receiver about again.
  std::vector<uint32_t> askAgain_;
  // When the request last heard from the destination (process clock).
  int64_t lastHeard_ = 0;
  // Its plug-in ended before the request did: nothing was answered, and
  // its transactions stay for the restart to resume.
  bool leftForRestart_ = false;
  bool lastRecoverable_ = false;
  uint8_t completedTID_[24] = {};

  // One datagram held back by the debug shuffle.
  struct QueuedDatagram {
    QueuedDatagram* next = nullptr;
    QueuedDatagram* previous = nullptr;
    std::vector<uint8_t> copy;
    uint32_t sequence = 0;
    uint16_t records = 0;
  };
  QueuedDatagram* queueHead_ = nullptr;
  QueuedDatagram* queueTail_ = nullptr;
  int16_t queueBalance_ = 0;

  enum : uint8_t { kSending, kCancelMarked, kAllSent };
  std::atomic<uint8_t> cancelState_{kSending};
  std::atomic<WUB_Status> outcome_{WUB_FileTransferComplete};
  bool resident_ = false;
  uint32_t alias_ = 0;
  WUB_FTClient* previous_ = nullptr;
  WUB_FTClient* next_ = nullptr;
};
