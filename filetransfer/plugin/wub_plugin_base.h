// Base of every file-transfer plug-in: the framework's entry points (the
// dispatch loop, the sorting of what arrives into requests, datagrams and
// responses) and the messaging helpers through which the sender, receiver,
// servers and recovery talk to the shell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "wub_send_block.h"
#include "wub_translate.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_plugin.h"
#include "yixfw320/yix_shell.h"

class WUB_LDAPParameters;
class WUB_Recovery;

// Send flags of the send operations and processTID; other bits belong to
// the callers.
inline constexpr uint32_t WUB_SEND_COMMIT = 0x80000000;
inline constexpr uint32_t WUB_SEND_COMPLETE = 0x40000000;
inline constexpr uint32_t WUB_SEND_PERSISTENT = 0x20000000;
// With WUB_SEND_COMPLETE: the framework may complete the transaction in the
// unit of work that delivers its messages (yixShell::commitCompleting).
inline constexpr uint32_t WUB_SEND_COMPLETE_WITH_COMMIT = 0x10000000;
// A received message that takes no answer is done with: the unit that
// takes it may remove its transaction too.
inline constexpr uint32_t WUB_COMPLETE_RECEIVED = WUB_SEND_COMPLETE | WUB_SEND_COMPLETE_WITH_COMMIT;

// Exception codes of the connector's message library.
inline constexpr uint32_t WUB_XCPT_INVALID_MESSAGE = 0xA0000064;
inline constexpr uint32_t WUB_XCPT_UNSUPPORTED_MESSAGE = 0xA0000065;
inline constexpr uint32_t WUB_XCPT_UNRESOLVED_RESPONSE = 0xA0000066;
inline constexpr uint32_t WUB_XCPT_WRITE_FAILED = 0xA0000067;
inline constexpr uint32_t WUB_XCPT_WRITE_FAILED_AGAIN = 0xA0000068;
inline constexpr uint32_t WUB_XCPT_RECEIVE_FAILED = 0xA0000069;
inline constexpr uint32_t WUB_XCPT_COMMIT_FAILED = 0xA000006A;
inline constexpr uint32_t WUB_XCPT_RESUME_FILE = 0x2000006B;
inline constexpr uint32_t WUB_XCPT_RESUME_PATH_FILE = 0x2000006C;

inline constexpr size_t WUB_TID_LENGTH = 24;
// A TID not yet made is all zeros: its first byte tells.
inline bool WUB_EmptyTID(const uint8_t* tid) { return tid == nullptr || tid[0] == 0; }
// The plug-in's user-data keys start here; key k is stored under k + 27.
inline constexpr uint32_t WUB_USERDATA_KEY_BASE = 27;

class WUB_PluginBase : public yixPlugIn, public WUB_Translate {
 public:
  // The parameters and the restart list belong to the plug-in library,
  // which deletes the parameters after the plug-in.
  WUB_PluginBase(yixExtSysConfig* config, yixShell* shell, WUB_LDAPParameters* parameters,
                 int32_t restartCount, XactDescTag* restartList);
  ~WUB_PluginBase() override;

  // yixPlugIn, in its slot order.
  void start() override;
  int receiveRequest(yixTransaction* transaction, yixVelaMessage* message) override;
  void receiveResponse(yixTransaction* transaction, yixVelaMessage* message) override;

  // The mode plug-ins' hooks, in slot order after yixPlugIn's six.
  virtual WUB_Status initPlugin();
  // WUB_Abort ends the loop of start.
  virtual WUB_Status dispatchMessages();
  virtual WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message);
  virtual WUB_Status dispatchResponse(yixTransaction* transaction, yixVelaMessage* message);
  virtual WUB_Status dispatchDatagram(yixTransaction* transaction, yixVelaMessage* message);

  // Messaging. A TID is 24 bytes; an empty one (first byte 0) makes
  // commit and complete do nothing.
  // Sends a plug-in request (kind 4); nothing is committed. A failure is
  // shown on the console and gives WUB_SendMessageError with the shell's
  // answer and status as the last error.
  WUB_Status sendRequest(const char* service, const uint8_t* tid, uint32_t flags, const void* data,
                         uint32_t length, int32_t expiry);
  // Sends a message of the kind; success is followed by processTID, which
  // flushLater goes to.
  WUB_Status sendMessage(const char* service, const uint8_t* tid, yix_cid_type kind, uint32_t flags,
                         const char* formatName, const void* data, uint32_t length, int32_t expiry,
                         bool flushLater = false);
  // Sends the response of an inbound transaction; success is followed by
  // processTID. A failure commits nothing, is shown on the console and
  // gives WUB_SendMessageError as sendRequest does. flushLater goes to
  // processTID; the response's put then waits for no flush either.
  WUB_Status sendResponse(yix_cid_type kind, const uint8_t* tid, uint32_t flags, const void* data,
                          uint32_t length, bool flushLater = false);
  // The same with data handed over: the framework keeps the block itself.
  WUB_Status sendResponse(yix_cid_type kind, const uint8_t* tid, uint32_t flags,
                          WUB_SendBlock data);
  // WUB_SEND_COMMIT commits, WUB_SEND_COMPLETE commits and completes (in
  // one unit where WUB_SEND_COMPLETE_WITH_COMMIT lets the framework). With
  // flushLater the commit that takes the transaction's message waits for
  // no flush of its own: only where nothing that depends on it leaves the
  // connector before a later durable commit on the work queue.
  WUB_Status processTID(const uint8_t* tid, uint32_t flags, bool flushLater = false);
  // With completed, the framework may complete the transaction in the
  // commit's unit and says whether it did.
  WUB_Status commitMessages(const uint8_t* tid, bool flushLater = false, bool* completed = nullptr);
  // A failure is recorded and shown; the result is success.
  WUB_Status completeTransaction(const uint8_t* tid);
  // An outbound transaction whose message did not go (its put refused or
  // its commit failed): what it still holds is jettisoned, reported as
  // not sent to target, so no later commit on the connection sends it,
  // and the transaction is completed.
  void abandonUnsent(const uint8_t* tid, const char* target);
  // The same for many transactions, which leave the work queue together in
  // units of a bounded number where the framework can (else one by one).
  using TidBytes = std::array<uint8_t, WUB_TID_LENGTH>;
  WUB_Status completeTransactions(const std::vector<TidBytes>& tids);
  // commitMessages for many transactions whose responses were sent without
  // a commit: in units of a bounded number, each put and committed by one
  // unit of work where the framework can (else one by one). One status a
  // TID, in order; a failure is recorded as commitMessages records it.
  std::vector<WUB_Status> commitResponses(const std::vector<TidBytes>& tids, bool flushLater);
  // The commits of outbound transactions to one service whose first
  // messages were sent without a commit, in one unit of the client's work
  // where the framework can. completing[i]: the i-th is completed next,
  // and may leave the work queue with the unit (completed[i] says whether
  // it did). Committed; NotTaken: nothing changed, each is to be committed
  // on its own; Refused: the shell refused the unit before taking any of
  // it, so each goes the road of its own commit (and of that commit's
  // refusal); Failed (recorded): the unit may have committed all the same,
  // so none is to be committed again.
  enum class UnitOutcome { Committed, NotTaken, Refused, Failed };
  UnitOutcome commitInOneUnit(const std::vector<TidBytes>& tids, const bool* completing,
                              bool flushLater, bool* completed);
  // The most responses one unit of commitResponses commits together.
  static constexpr size_t kAnswersPerUnit = yixShell::kAnswersPerUnit;
  // A new outbound transaction under the 24 bytes of tid (all zero: the
  // shell fills in a new id). With flushLater its record waits for no
  // flush of its own, on the terms of processTID's.
  WUB_Status createOutboundTID(uint8_t* tid, bool flushLater = false);

  // Rejections through the shell's exception service; any text may be null.
  WUB_Status jettisonMessage(const uint8_t* tid, uint32_t code, const char* text1 = nullptr,
                             const char* text2 = nullptr, const char* text3 = nullptr,
                             const char* text4 = nullptr);
  WUB_Status jettisonInvalidMessage(const uint8_t* tid);
  WUB_Status jettisonUnsupportedMessage(const uint8_t* tid);
  WUB_Status jettisonUnresolvedResponse(const uint8_t* tid);

  // Diagnostic trace of the transaction's status words.
  WUB_Status getTIDStatus(const uint8_t* tid);
  static WUB_Status resolveYixError(int32_t status) {
    (void)status;
    return WUB_CommitError;
  }

  // Data kept per transaction. The keyless forms use key 0. Stored data
  // lives in the work queue and survives a restart; transient data is kept
  // in memory until the transaction's commit.
  WUB_Status setTransactionData(const uint8_t* tid, const void* data, uint32_t length);
  WUB_Status setTransactionData(const uint8_t* tid, uint32_t key, const void* data,
                                uint32_t length);
  WUB_Status setTransientTransactionData(const uint8_t* tid, uint32_t key, const void* data,
                                         uint32_t length);
  // Stored data of several transactions, each named once, in one unit of
  // work: all or none.
  struct TransactionData {
    const uint8_t* tid;
    uint32_t key;
    const void* data;
    uint32_t length;
    // When set, the vector whose bytes data and length name, which the
    // store may take instead of copying them.
    std::vector<uint8_t>* bytes = nullptr;
  };
  // With flushLater the unit does not wait for the disk: only for records
  // that the durable commit of the message in hand, right after, carries
  // there (a kill leaves them stored all the same).
  WUB_Status setTransactionDataTogether(const std::vector<TransactionData>& records,
                                        bool flushLater = false);
  // As setTransactionDataTogether, with the transaction of completeTid
  // (done, its messages gone) leaving the work queue in the same unit where
  // the framework can: *completed says whether it did, else the caller
  // completes it as usual.
  WUB_Status setTransactionDataCompleting(const std::vector<TransactionData>& records,
                                          bool flushLater, const uint8_t* completeTid,
                                          bool* completed);
  // The same records kept for the commit of commitTid and stored in its
  // unit where that commit takes a response or a request (else just before
  // it): a stop leaves both or neither. A commit that cannot store them
  // fails. flushLater as setTransactionDataTogether's, for where they are
  // stored before the commit.
  WUB_Status setTransactionDataWithCommit(const uint8_t* commitTid,
                                          const std::vector<TransactionData>& records,
                                          bool flushLater = false);
  // WUB_UserDataNotFound when nothing is kept under the key,
  // WUB_GetUserDataError when the shell refused to look.
  WUB_Status queryTransactionData(const uint8_t* tid, uint32_t key);
  // The requests and datagrams of the outbound transaction the work queue
  // holds still to be delivered; WUB_RecoveryFileError when it cannot tell.
  WUB_Status storedOutbound(const uint8_t* tid, uint32_t* count);
  // The data under the key in a new zeroed buffer the caller owns; either
  // output may be null. WUB_UserDataNotFound allocates nothing.
  WUB_Status getTransactionData(const uint8_t* tid, std::unique_ptr<uint8_t[]>* buffer,
                                uint32_t* length);
  WUB_Status getTransactionData(const uint8_t* tid, uint32_t key,
                                std::unique_ptr<uint8_t[]>* buffer, uint32_t* length);

  // The plug-in's message buffer (MaxDataMessageSize bytes) and I/O buffer
  // (WUB_IOBUFFERSIZE bytes, none for 0), allocated by the first call; any
  // output may be null.
  WUB_Status getFileBuffer(uint8_t** messageBuffer, uint8_t** ioBuffer, uint32_t* messageBufferSize,
                           uint32_t* ioBufferSize);

  // Delivers inbound work already waiting, without waiting.
  WUB_Status peekMessageQueue();
  // Delivers responses already waiting (up to one second).
  WUB_Status flushPendingResponses();
  WUB_Status parseRequest(yixVelaMessage* message);
  WUB_Status validateStartup();

  WUB_LDAPParameters* parameters() const { return parameters_; }
  WUB_Status pluginStatus() const { return pluginStatus_; }
  // The synchronizer is ending or stopping: what the plug-in could not
  // finish goes on after the restart from what is stored, as after a kill.
  bool ending() const;
  int32_t restartCount() const { return restartCount_; }
  XactDescTag* restartList() const { return restartList_; }
  yixShell* shell() const { return shell_; }
  // The plug-in's own recovery (WUB_Recovery::initOnce), or null.
  WUB_Recovery* recovery() const { return recovery_.get(); }
  void setRecovery(std::unique_ptr<WUB_Recovery> recovery);

 protected:
  void setPluginStatus(WUB_Status status) { pluginStatus_ = status; }

 private:
  WUB_Status storeTransactionData(const uint8_t* tid, uint32_t key, const void* data,
                                  uint32_t length, bool inMemory);
  // WUB_SendMessageError for a send the shell refused with answer, recorded
  // as the last error of function (also the shell call's name).
  WUB_Status sendFailed(const char* function, int answer);
  // Records and shows a completion the shell refused; nothing for 0.
  void completeFailed(int answer);
  // Sends one message built from the arguments; the shell's answer.
  int sendBuilt(const char* service, const uint8_t* tid, yix_cid_type kind, uint32_t flags,
                const char* formatName, const void* data, uint32_t length, int32_t expiry);
  // Sends the message, which holds its kind and data, with the rest of its
  // fields set from the arguments; a response is handed to the shell.
  int sendMade(std::unique_ptr<yixVelaMessage> message, const uint8_t* tid, uint32_t flags,
               const char* formatName, int32_t expiry);
  // The outcome of a response the shell was asked to send.
  WUB_Status responseSent(const uint8_t* tid, uint32_t flags, int answer, bool flushLater = false);
  // The length kept under the plug-in key (0 when none or on failure).
  uint32_t transactionDataLength(const uint8_t* tid, uint32_t key);
  // As transactionDataLength, false when the shell refused the look (it
  // stops, is suspended, its work queue failed): that says nothing of
  // whether a record is kept. *answer is the shell's.
  bool lookedUpLength(const uint8_t* tid, uint32_t key, uint32_t* length, int* answer);
  // A read or look the shell refused or cut short, recorded as the last error.
  WUB_Status readFailed(const char* function, int line, int answer);

  WUB_LDAPParameters* parameters_;
  WUB_Status pluginStatus_ = WUB_Incomplete;
  int32_t restartCount_;
  XactDescTag* restartList_;
  std::unique_ptr<uint8_t[]> pluginMessageBuffer_;
  std::unique_ptr<uint8_t[]> pluginIOBuffer_;
  uint32_t messageBufferSize_ = 0;
  uint32_t ioBufferSize_ = 0;
  std::unique_ptr<WUB_Recovery> recovery_;
};
