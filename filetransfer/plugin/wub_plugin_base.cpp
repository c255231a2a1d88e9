/*
 * Connects a plugin to the shell that queues its messages and transactions. start runs the
 * dispatch loop, receiveRequest routes messages by type, and the handlers here reject requests and
 * datagrams and ignore responses. Sends build a message, pass it to the shell and, except for
 * sendRequest, go on to commit or complete the transaction as the flags ask. Transaction data is
 * stored and read under keys shifted by a common base. Shell answers other than zero are generally
 * turned into a WUB_Status, often with the shell's own reason recorded through setError.
 */
#include "wub_plugin_base.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "wub_global_parameters.h"
#include "wub_ldap_parameters.h"
#include "wub_recovery.h"
#include "wub_trace.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// The one dispatch answer that ends the loop in start.
constexpr int kYixAbort = -3;
constexpr long kFlushWaitMs = 1000;

// The shell takes TIDs as writable arrays; it gets a copy.
struct TidCopy {
  // The bytes are zeroed before this body runs, so a null tid gives the shell a full-length array
  // of zeros instead of a null pointer.
  explicit TidCopy(const uint8_t* tid) {
    if (tid != nullptr) std::memcpy(bytes, tid, WUB_TID_LENGTH);
  }
  unsigned char bytes[WUB_TID_LENGTH] = {};
};

// Takes the caller's line so the trace points at the calling method. The precision in the format
// limits the read to 24 bytes, as a TID is not relied on to end in a terminator.
void traceTID(RAS1_FunctionBlock* trace, int line, const char* what, const uint8_t* tid) {
  if ((RAS1_Level(trace) & WUB_TRACE_DETAIL) && tid != nullptr)
    RAS1_Printf(trace, line, "%s TID: \"%.24s\"", what, reinterpret_cast<const char*>(tid));
}

// Adds the same key base as storeTransactionData and the read methods; without it, records stored
// in a batch could not be found again by key. Each record gets the same flush mode.
std::vector<yixShell::UserData> shellRecords(
    const std::vector<WUB_PluginBase::TransactionData>& records, bool flushLater) {
  std::vector<yixShell::UserData> stored;
  stored.reserve(records.size());
  const yixFlush flush = flushLater ? yixFlush::Later : yixFlush::Wait;
  for (const WUB_PluginBase::TransactionData& record : records)
    stored.push_back({record.tid, record.key + WUB_USERDATA_KEY_BASE, record.data, record.length,
                      record.bytes, flush});
  return stored;
}

}  // namespace

// The parameters may be null; the methods here test for that before reading a setting.
WUB_PluginBase::WUB_PluginBase(yixExtSysConfig* config, yixShell* shell,
                               WUB_LDAPParameters* parameters, int32_t restartCount,
                               XactDescTag* restartList)
    : yixPlugIn(config, shell),
      parameters_(parameters),
      restartCount_(restartCount),
      restartList_(restartList) {}

// Defined here, where wub_recovery.h is included, so that destroying the held recovery object sees
// its complete type.
WUB_PluginBase::~WUB_PluginBase() = default;

// Takes ownership; a recovery object set earlier is destroyed, and passing null just drops it.
void WUB_PluginBase::setRecovery(std::unique_ptr<WUB_Recovery> recovery) {
  recovery_ = std::move(recovery);
}

// Blocks until dispatch reports an abort. It returns at once, without a message, if the plugin
// status is not WUB_Success, and refuses to run without a BusinessServiceName.
void WUB_PluginBase::start() {
  RAS1_DEFINE_FUNCTION(trace);
  if (pluginStatus_ != WUB_Success) return;
  const char* service = parameters_ ? parameters_->text("BusinessServiceName") : nullptr;
  if (service == nullptr || *service == '\0') {
    consoleMessage("Unable to resolve BusinessServiceName\n");
    setError(WUB_NoHostname, __FILE__, "start", __LINE__);
    return;
  }
  consoleMessage("BusinessServiceName = %s\n", service);
  // Other dispatch errors come back as WUB_Success after a console message, so one failed round
  // does not stop the plugin.
  while (dispatchMessages() != WUB_Abort) {
  }
  WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

// Returns the handler's status as an int. A jettisoned message still yields success, because
// jettisonMessage reports success even when the exception is refused.
int WUB_PluginBase::receiveRequest(yixTransaction* transaction, yixVelaMessage* message) {
  RAS1_DEFINE_FUNCTION(trace);
  const uint8_t* tid = transaction ? transaction->getTID() : nullptr;
  const yix_cid_type kind = message ? message->getVelaMsgType() : yixCidNone;
  // A null message counts as empty with kind yixCidNone, so it is jettisoned in the first branch
  // and the dispatch branches below have a message. Datagrams are exempt, as they may carry no
  // data.
  const bool empty = message == nullptr || message->getData() == nullptr || message->getSize() == 0;
  WUB_Status status;
  if (empty && kind != yixServerDatagram) {
    consoleMessage("Null Request Received\n");
    status = jettisonInvalidMessage(tid);
  } else if (kind == yixServerRequest) {
    status = dispatchRequest(transaction, message);
  } else if (kind == yixServerDatagram) {
    status = dispatchDatagram(transaction, message);
  } else if (kind == yixPlugInRequest) {
    consoleMessage("Plugin request received for \"%.*s\"\n", static_cast<int>(WUB_TID_LENGTH),
                   reinterpret_cast<const char*>(tid));
    status = dispatchRequest(transaction, message);
  } else {
    consoleMessage("Unexpected msgType - %d\n", static_cast<int>(kind));
    status = jettisonUnsupportedMessage(tid);
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

void WUB_PluginBase::receiveResponse(yixTransaction* transaction, yixVelaMessage* message) {
  dispatchResponse(transaction, message);
}

// Sets the status that start checks before it enters its loop.
WUB_Status WUB_PluginBase::initPlugin() {
  pluginStatus_ = WUB_Success;
  return pluginStatus_;
}

// An answer of -3 gives WUB_Abort and ends the loop; -1, say, is printed and gives WUB_Success, so
// the loop goes on.
WUB_Status WUB_PluginBase::dispatchMessages() {
  const int answer = shell_->dispatch(3, nullptr);
  if (answer == 0) return WUB_Success;
  consoleMessage("dispatch error - %d\n", answer);
  return answer == kYixAbort ? WUB_Abort : WUB_Success;
}

// At this level no request is supported; the sender's transaction gets an exception instead of a
// silent drop.
WUB_Status WUB_PluginBase::dispatchRequest(yixTransaction* transaction, yixVelaMessage*) {
  return jettisonUnsupportedMessage(transaction ? transaction->getTID() : nullptr);
}

// Responses are accepted and ignored, with no exception raised.
WUB_Status WUB_PluginBase::dispatchResponse(yixTransaction*, yixVelaMessage*) {
  return WUB_Success;
}

WUB_Status WUB_PluginBase::dispatchDatagram(yixTransaction* transaction, yixVelaMessage*) {
  return jettisonInvalidMessage(transaction ? transaction->getTID() : nullptr);
}

// Wraps raw data in a new message and passes its ownership on to sendMade, whose answer it
// returns.
int WUB_PluginBase::sendBuilt(const char* service, const uint8_t* tid, yix_cid_type kind,
                              uint32_t flags, const char* formatName, const void* data,
                              uint32_t length, int32_t expiry) {
  auto message = std::make_unique<yixVelaMessage>();
  message->setVelaMsg(kind, data, length, service);
  return sendMade(std::move(message), tid, flags, formatName, expiry);
}

// Returns the shell's answer, zero for success, or -1 without calling the shell when the format
// name is too long. Persistence and expiry are set on requests only.
int WUB_PluginBase::sendMade(std::unique_ptr<yixVelaMessage> message, const uint8_t* tid,
                             uint32_t flags, const char* formatName, int32_t expiry) {
  // The message's own type decides the route, not the method that was called: a yixPlugInResponse
  // passed to sendMessage also goes out through the shell's sendResponse.
  const bool response = message->getVelaMsgType() == yixPlugInResponse;
  if (!response && (flags & WUB_SEND_PERSISTENT)) message->setPersistence(1);
  const char* format = formatName;
  // Only a null name takes the configured descriptor. An empty string means no format at all, so a
  // caller can switch the default off.
  if (format == nullptr && parameters_ != nullptr)
    format = parameters_->text("RequestMessageDescriptor");
  if (format != nullptr && *format != '\0') {
    // A name that does not fit the field is not cut: the message goes
    // without it rather than under another format's name.
    uint8_t field[kYixFormatNameSize] = {};
    const size_t size = std::strlen(format);
    // Strictly less, so the zeroed field keeps at least one zero byte after the name.
    if (size < kYixFormatNameSize) {
      std::memcpy(field, format, size);
      message->setVelaMsgFormat(field);
    } else {
      return -1;
    }
  }
  if (!response && expiry != 0) message->setExpiry(expiry);
  TidCopy copy(tid);
  // The shell keeps a response as it is; a request it copies.
  return response ? shell_->sendResponse(copy.bytes, std::move(message))
                  : shell_->sendRequest(copy.bytes, message.get());
}

// Sends without committing: commit and complete bits in the flags have no effect here, so the
// caller must commit the transaction itself. Use sendMessage to have them acted on.
WUB_Status WUB_PluginBase::sendRequest(const char* service, const uint8_t* tid, uint32_t flags,
                                       const void* data, uint32_t length, int32_t expiry) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "sendRequest", tid);
  const int answer =
      sendBuilt(service, tid, yixPlugInRequest, flags, nullptr, data, length, expiry);
  if (answer == 0) return WUB_Success;
  consoleMessage("sendRequest error - %d\n", answer);
  return sendFailed("sendRequest", answer);
}

// Sends and then commits or completes as the flags ask. If the send fails, neither happens and the
// transaction is left as it was.
WUB_Status WUB_PluginBase::sendMessage(const char* service, const uint8_t* tid, yix_cid_type kind,
                                       uint32_t flags, const char* formatName, const void* data,
                                       uint32_t length, int32_t expiry, bool flushLater) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "sendMessage", tid);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "Message length:  %u", length);
  // Checked before sending so that the error can name the format; from sendMade it would be a bare
  // -1.
  if (formatName != nullptr && std::strlen(formatName) >= kYixFormatNameSize)
    return setError(WUB_SendMessageError, __FILE__, "sendMessage", __LINE__, 0, 0, formatName,
                    "Message format name exceeds 131 characters");
  const int answer = sendBuilt(service, tid, kind, flags, formatName, data, length, expiry);
  if (answer != 0)
    return setError(WUB_SendMessageError, __FILE__, "sendMessage", __LINE__, answer, 0, nullptr,
                    nullptr, "sendRequest");
  return processTID(tid, flags, flushLater);
}

// Passes no service and no expiry. The shell's answer goes straight to responseSent, which reports
// a failure or finishes the transaction.
WUB_Status WUB_PluginBase::sendResponse(yix_cid_type kind, const uint8_t* tid, uint32_t flags,
                                        const void* data, uint32_t length, bool flushLater) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "sendResponse", tid);
  if (RAS1_Level(&trace) & WUB_TRACE_DUMP) {
    RAS1_Printf(&trace, __LINE__, "Response Length = %u", length);
    // Dumps at most the first 128 bytes, so a 4096-byte response does not flood the trace.
    if (data != nullptr) RAS1_Dump(&trace, __LINE__, data, length < 128 ? length : 128, "%02X");
  }
  return responseSent(tid, flags, sendBuilt(nullptr, tid, kind, flags, nullptr, data, length, 0),
                      flushLater);
}

// Sends a block that supplies its own storage. Tracing reads the block before handTo gives its
// data to the message.
WUB_Status WUB_PluginBase::sendResponse(yix_cid_type kind, const uint8_t* tid, uint32_t flags,
                                        WUB_SendBlock data) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "sendResponse", tid);
  if (RAS1_Level(&trace) & WUB_TRACE_DUMP) {
    const uint32_t length = data.length();
    RAS1_Printf(&trace, __LINE__, "Response Length = %u", length);
    if (data.data() != nullptr)
      RAS1_Dump(&trace, __LINE__, data.data(), length < 128 ? length : 128, "%02X");
  }
  auto message = std::make_unique<yixVelaMessage>();
  // Sets only the type; the data follows from the block, and sendMade needs the type to choose the
  // response route.
  message->setVelaMsg(kind, nullptr, 0, nullptr);
  data.handTo(*message);
  return responseSent(tid, flags, sendMade(std::move(message), tid, flags, nullptr, 0));
}

// Common end of both sendResponse forms. A refused send returns before processTID, so a
// transaction is not committed or completed for a response that did not go out.
WUB_Status WUB_PluginBase::responseSent(const uint8_t* tid, uint32_t flags, int answer,
                                        bool flushLater) {
  if (answer != 0) {
    consoleMessage("sendResponse error - %d\n", answer);
    return sendFailed("sendResponse", answer);
  }
  return processTID(tid, flags, flushLater);
}

// Without a shell this answers false.
bool WUB_PluginBase::ending() const { return shell_ != nullptr && shell_->ending(); }

WUB_Status WUB_PluginBase::sendFailed(const char* function, int answer) {
  return setError(WUB_SendMessageError, __FILE__, function, __LINE__, answer,
                  static_cast<int32_t>(shell_->getStatus()), nullptr, nullptr, function);
}

// Completing implies committing first. With neither flag nothing happens; with commit alone the
// transaction stays open; with complete, a failed commit also leaves it open, so work that was not
// committed is not closed off.
WUB_Status WUB_PluginBase::processTID(const uint8_t* tid, uint32_t flags, bool flushLater) {
  if ((flags & (WUB_SEND_COMMIT | WUB_SEND_COMPLETE)) == 0) return WUB_Success;
  if (!(flags & WUB_SEND_COMPLETE)) return commitMessages(tid, flushLater);
  bool completed = false;
  WUB_Status status = commitMessages(
      tid, flushLater, (flags & WUB_SEND_COMPLETE_WITH_COMMIT) ? &completed : nullptr);
  // The shell sets completed when the commit took the completion along. If it did not, or was not
  // asked to, the transaction is completed in a separate call.
  if (status == WUB_Success && !completed) status = completeTransaction(tid);
  return status;
}

// An empty TID has nothing to commit and succeeds, leaving completed as the caller set it. A null
// completed asks for a plain commit.
WUB_Status WUB_PluginBase::commitMessages(const uint8_t* tid, bool flushLater, bool* completed) {
  RAS1_DEFINE_FUNCTION(trace);
  if (WUB_EmptyTID(tid)) return WUB_Success;
  traceTID(&trace, __LINE__, "commitMessages", tid);
  TidCopy copy(tid);
  const yixFlush flush = flushLater ? yixFlush::Later : yixFlush::Wait;
  const int answer = completed != nullptr ? shell_->commitCompleting(copy.bytes, flush, completed)
                                          : shell_->commit(copy.bytes, flush);
  if (answer == 0) return WUB_Success;
  // The error is recorded before getTIDStatus makes another shell call. That call's result is
  // dropped, so the caller sees the commit error.
  const WUB_Status status =
      setError(WUB_CommitError, __FILE__, "commitMessages", __LINE__, answer,
               static_cast<int32_t>(shell_->getStatus()), nullptr, nullptr, "commit");
  getTIDStatus(tid);
  return status;
}

// Returns one status per TID, in the order given. Each commit succeeds or fails by itself, so one
// failure leaves the others' WUB_Success in place.
std::vector<WUB_Status> WUB_PluginBase::commitResponses(const std::vector<TidBytes>& tids,
                                                        bool flushLater) {
  RAS1_DEFINE_FUNCTION(trace);
  // The shell takes the TIDs as one block laid end to end: entry i starts at i * WUB_TID_LENGTH,
  // so the third starts at twice that length.
  std::vector<unsigned char> all(tids.size() * WUB_TID_LENGTH);
  for (size_t i = 0; i < tids.size(); ++i) {
    traceTID(&trace, __LINE__, "commitResponses", tids[i].data());
    std::memcpy(all.data() + i * WUB_TID_LENGTH, tids[i].data(), WUB_TID_LENGTH);
  }
  std::vector<int> answers(tids.size());
  shell_->commitTogether(all.data(), tids.size(), flushLater ? yixFlush::Later : yixFlush::Wait,
                         answers.data());
  std::vector<WUB_Status> statuses(tids.size(), WUB_Success);
  for (size_t i = 0; i < tids.size(); ++i) {
    if (answers[i] == 0) continue;
    statuses[i] = setError(WUB_CommitError, __FILE__, "commitMessages", __LINE__, answers[i],
                           static_cast<int32_t>(shell_->getStatus()), nullptr, nullptr, "commit");
    getTIDStatus(tids[i].data());
  }
  return statuses;
}

// One answer covers the whole set, unlike commitResponses. Only Failed records an error, since
// there the outcome is unknown; NotTaken and Refused return without one, so the caller must act on
// the value itself.
WUB_PluginBase::UnitOutcome WUB_PluginBase::commitInOneUnit(const std::vector<TidBytes>& tids,
                                                            const bool* completing, bool flushLater,
                                                            bool* completed) {
  RAS1_DEFINE_FUNCTION(trace);
  std::vector<unsigned char> all(tids.size() * WUB_TID_LENGTH);
  for (size_t i = 0; i < tids.size(); ++i) {
    traceTID(&trace, __LINE__, "commitInOneUnit", tids[i].data());
    std::memcpy(all.data() + i * WUB_TID_LENGTH, tids[i].data(), WUB_TID_LENGTH);
  }
  const int answer =
      shell_->commitInOneUnit(all.data(), tids.size(),
                              flushLater ? yixFlush::Later : yixFlush::Wait, completing, completed);
  if (answer == 1) return UnitOutcome::Committed;
  if (answer == 0) return UnitOutcome::NotTaken;
  // Only a cut-short wait may have committed; any other answer took nothing.
  if (answer != -3) return UnitOutcome::Refused;
  setError(WUB_CommitError, __FILE__, "commitInOneUnit", __LINE__, answer,
           static_cast<int32_t>(shell_->getStatus()), nullptr, nullptr, "commit");
  return UnitOutcome::Failed;
}

// Returns WUB_Success even when the shell refuses. The failure is printed and recorded by
// completeFailed, so the return value cannot be used to detect it.
WUB_Status WUB_PluginBase::completeTransaction(const uint8_t* tid) {
  RAS1_DEFINE_FUNCTION(trace);
  if (WUB_EmptyTID(tid)) return WUB_Success;
  traceTID(&trace, __LINE__, "completeTransaction", tid);
  TidCopy copy(tid);
  completeFailed(shell_->complete(copy.bytes));
  return WUB_Success;
}

// The exception is raised while the transaction is still open, then the transaction is completed.
// The target travels as the exception's first text.
void WUB_PluginBase::abandonUnsent(const uint8_t* tid, const char* target) {
  jettisonMessage(tid, WUB_XCPT_COMMIT_FAILED, target, nullptr, nullptr, nullptr);
  completeTransaction(tid);
}

// Works like completeTransaction for many TIDs and also returns WUB_Success whatever the shell
// answers. A failed unit is reported and the next one still runs.
WUB_Status WUB_PluginBase::completeTransactions(const std::vector<TidBytes>& tids) {
  RAS1_DEFINE_FUNCTION(trace);
  // Bounded units: a large set holds the work queue's write lock no longer
  // than a few dozen takes at a time.
  constexpr size_t kPerUnit = 64;
  // 150 TIDs go in units of 64, 64 and 22; an empty list makes no shell call.
  for (size_t at = 0; at < tids.size(); at += kPerUnit) {
    const size_t count = std::min(kPerUnit, tids.size() - at);
    std::vector<unsigned char> unit(count * WUB_TID_LENGTH);
    for (size_t i = 0; i < count; ++i) {
      traceTID(&trace, __LINE__, "completeTransactions", tids[at + i].data());
      std::memcpy(unit.data() + i * WUB_TID_LENGTH, tids[at + i].data(), WUB_TID_LENGTH);
    }
    completeFailed(shell_->completeTogether(unit.data(), count));
  }
  return WUB_Success;
}

// Takes the raw answer so callers can pass it on untested; zero does nothing. Errors from single
// and grouped completion carry the same function name.
void WUB_PluginBase::completeFailed(int answer) {
  if (answer == 0) return;
  consoleMessage("Complete error - %d\n", answer);
  setError(WUB_CompleteError, __FILE__, "completeTransaction", __LINE__, answer,
           static_cast<int32_t>(shell_->getStatus()), nullptr, nullptr, "complete");
}

// Fills the caller's buffer, which must have room for a whole TID. The trace follows the call
// because the TID is only known then. A failure gives a status but records no error.
WUB_Status WUB_PluginBase::createOutboundTID(uint8_t* tid, bool flushLater) {
  RAS1_DEFINE_FUNCTION(trace);
  const int answer = shell_->createTID(tid, false, flushLater ? yixFlush::Later : yixFlush::Wait);
  traceTID(&trace, __LINE__, "createOutboundTID", tid);
  return answer == 0 ? WUB_Success : WUB_CreateTIDError;
}

// Raises an exception with the given code for the transaction, with up to four texts. A refusal is
// only traced, at error level, and the method still returns WUB_Success, so a failed rejection
// does not turn into a second error for the caller.
WUB_Status WUB_PluginBase::jettisonMessage(const uint8_t* tid, uint32_t code, const char* text1,
                                           const char* text2, const char* text3,
                                           const char* text4) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "jettisonMessage", tid);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "jettison code %.08X", code);
  TidCopy copy(tid);
  const int answer = shell_->exception(copy.bytes, false, code, text1, text2, text3, text4);
  if (answer != 0 && (RAS1_Level(&trace) & WUB_TRACE_ERROR))
    RAS1_Printf(&trace, __LINE__, "exception %08X refused - %d(%08lX)", code, answer,
                shell_->getStatus());
  return WUB_Success;
}

WUB_Status WUB_PluginBase::jettisonInvalidMessage(const uint8_t* tid) {
  return jettisonMessage(tid, WUB_XCPT_INVALID_MESSAGE);
}

WUB_Status WUB_PluginBase::jettisonUnsupportedMessage(const uint8_t* tid) {
  return jettisonMessage(tid, WUB_XCPT_UNSUPPORTED_MESSAGE);
}

WUB_Status WUB_PluginBase::jettisonUnresolvedResponse(const uint8_t* tid) {
  return jettisonMessage(tid, WUB_XCPT_UNRESOLVED_RESPONSE);
}

// Reads up to five status values for a transaction and resolves the second to a WUB_Status.
// Success here can also mean that the shell had nothing to report.
WUB_Status WUB_PluginBase::getTIDStatus(const uint8_t* tid) {
  RAS1_DEFINE_FUNCTION(trace);
  // Zeroed, and traced in full, so slots the shell does not fill show as 0.
  unsigned long values[5] = {};
  unsigned int count = 5;
  TidCopy copy(tid);
  const int answer = shell_->getStatus(copy.bytes, &count, values);
  // A refusal that still reports values is used; only one without any ends here.
  if (answer != 0 && count == 0) return WUB_Success;
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "TID Statuses:");
    for (int i = 0; i < 5; ++i)
      RAS1_Printf(&trace, __LINE__, "TID[%d]  %d(%.08X)", i, static_cast<int>(values[i]),
                  static_cast<unsigned>(values[i]));
  }
  return resolveYixError(static_cast<int32_t>(values[1]));
}

// Single point of storage for the keyed, unkeyed and transient setters. inMemory is the one thing
// that sets transient data apart.
WUB_Status WUB_PluginBase::storeTransactionData(const uint8_t* tid, uint32_t key, const void* data,
                                                uint32_t length, bool inMemory) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "setTransactionData", tid);
  TidCopy copy(tid);
  const int answer = shell_->setUserData(copy.bytes, length, const_cast<void*>(data), inMemory,
                                         key + WUB_USERDATA_KEY_BASE);
  if (answer == 0) return WUB_Success;
  // Read before getTIDStatus, which calls the shell again, so the reason recorded is the one for
  // the failed store.
  const int32_t reason = static_cast<int32_t>(shell_->getStatus());
  getTIDStatus(tid);
  return setError(WUB_SetUserDataError, __FILE__, "setTransactionData", __LINE__, answer, reason,
                  nullptr, nullptr, "setUserData");
}

static_assert(WUB_STORED_HEAD_ROOM == yixPlugInData::kHeadBytes,
              "a kept record's room is the head of a stored piece of user data");

// Stores the records in one shell call with one answer, so an error does not tell which record
// caused it.
WUB_Status WUB_PluginBase::setTransactionDataTogether(const std::vector<TransactionData>& records,
                                                      bool flushLater) {
  RAS1_DEFINE_FUNCTION(trace);
  for (const TransactionData& record : records)
    traceTID(&trace, __LINE__, "setTransactionData", record.tid);
  std::vector<yixShell::UserData> stored = shellRecords(records, flushLater);
  const int answer = shell_->setUserDataTogether(stored.data(), stored.size());
  if (answer == 0) return WUB_Success;
  const int32_t reason = static_cast<int32_t>(shell_->getStatus());
  return setError(WUB_SetUserDataError, __FILE__, "setTransactionDataTogether", __LINE__, answer,
                  reason, nullptr, nullptr, "setUserDataTogether");
}

// Stores the records and asks the shell to complete one transaction in the same call. Check
// completed as well as the status: it tells whether that completion was done.
WUB_Status WUB_PluginBase::setTransactionDataCompleting(const std::vector<TransactionData>& records,
                                                        bool flushLater, const uint8_t* completeTid,
                                                        bool* completed) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "setTransactionDataCompleting", completeTid);
  std::vector<yixShell::UserData> stored = shellRecords(records, flushLater);
  const int answer =
      shell_->setUserDataCompleting(stored.data(), stored.size(), completeTid, 1, completed);
  if (answer == 0) return WUB_Success;
  const int32_t reason = static_cast<int32_t>(shell_->getStatus());
  return setError(WUB_SetUserDataError, __FILE__, "setTransactionDataCompleting", __LINE__, answer,
                  reason, nullptr, nullptr, "setUserDataCompleting");
}

// Stores the records together with the commit of commitTid, so callers need no separate
// commitMessages for it.
WUB_Status WUB_PluginBase::setTransactionDataWithCommit(const uint8_t* commitTid,
                                                        const std::vector<TransactionData>& records,
                                                        bool flushLater) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "setTransactionDataWithCommit", commitTid);
  std::vector<yixShell::UserData> stored = shellRecords(records, flushLater);
  TidCopy copy(commitTid);
  const int answer = shell_->setUserDataWithCommit(copy.bytes, stored.data(), stored.size());
  if (answer == 0) return WUB_Success;
  const int32_t reason = static_cast<int32_t>(shell_->getStatus());
  return setError(WUB_SetUserDataError, __FILE__, "setTransactionDataWithCommit", __LINE__, answer,
                  reason, nullptr, nullptr, "setUserDataWithCommit");
}

// Data without a key is kept under key 0, the same record that getTransactionData reads when no
// key is given.
WUB_Status WUB_PluginBase::setTransactionData(const uint8_t* tid, const void* data,
                                              uint32_t length) {
  return storeTransactionData(tid, 0, data, length, false);
}

WUB_Status WUB_PluginBase::setTransactionData(const uint8_t* tid, uint32_t key, const void* data,
                                              uint32_t length) {
  return storeTransactionData(tid, key, data, length, false);
}

WUB_Status WUB_PluginBase::setTransientTransactionData(const uint8_t* tid, uint32_t key,
                                                       const void* data, uint32_t length) {
  return storeTransactionData(tid, key, data, length, true);
}

// Returns 0 both when there is no record and when the lookup failed. Use queryTransactionData
// where the difference matters.
uint32_t WUB_PluginBase::transactionDataLength(const uint8_t* tid, uint32_t key) {
  uint32_t length = 0;
  int answer = 0;
  lookedUpLength(tid, key, &length, &answer);
  return length;
}

// True means the length can be relied on, with 0 for no record; false means the lookup itself
// failed, and the answer is for readFailed. A 300-byte record comes back as a refusal with 300
// stored, which is true.
bool WUB_PluginBase::lookedUpLength(const uint8_t* tid, uint32_t key, uint32_t* length,
                                    int* answer) {
  TidCopy copy(tid);
  unsigned int stored = 0;
  // Asked without a buffer, the shell refuses but reports the length.
  *answer = shell_->getUserData(copy.bytes, &stored, nullptr, key + WUB_USERDATA_KEY_BASE);
  *length = stored;
  if (*answer == 0 || stored > 0) return true;
  // The shell's codes for a key the transaction has no record under and
  // for a transaction the work queue does not hold.
  constexpr unsigned long kNoSuchRecord = 0x80000059;
  constexpr unsigned long kNoSuchTransaction = 0x8000005f;
  // With no length reported, only these two reasons prove that the record is absent. Any other
  // reason must not pass for missing data, or a read error would look like an empty transaction.
  const unsigned long reason = shell_->getStatus();
  return reason == kNoSuchRecord || reason == kNoSuchTransaction;
}

// Takes function and line from the caller so that the error points at the failed read, not at this
// helper.
WUB_Status WUB_PluginBase::readFailed(const char* function, int line, int answer) {
  return setError(WUB_GetUserDataError, __FILE__, function, line, answer,
                  static_cast<int32_t>(shell_->getStatus()), nullptr, nullptr, "getUserData");
}

// Three outcomes: found, WUB_UserDataNotFound, or a read error that is already recorded.
WUB_Status WUB_PluginBase::queryTransactionData(const uint8_t* tid, uint32_t key) {
  uint32_t length = 0;
  int looked = 0;
  if (!lookedUpLength(tid, key, &length, &looked))
    return readFailed("queryTransactionData", __LINE__, looked);
  return length == 0 ? WUB_UserDataNotFound : WUB_Success;
}

// The count is written only on success, so on WUB_RecoveryFileError the caller's value is
// unchanged.
WUB_Status WUB_PluginBase::storedOutbound(const uint8_t* tid, uint32_t* count) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "storedOutbound", tid);
  TidCopy copy(tid);
  unsigned int stored = 0;
  if (shell_ == nullptr || shell_->storedOutbound(copy.bytes, &stored) != 0)
    return WUB_RecoveryFileError;
  *count = stored;
  return WUB_Success;
}

WUB_Status WUB_PluginBase::getTransactionData(const uint8_t* tid,
                                              std::unique_ptr<uint8_t[]>* buffer,
                                              uint32_t* length) {
  return getTransactionData(tid, 0, buffer, length);
}

// Looks up the length, allocates that much and reads the record. With a null buffer it stops after
// the length, which makes it a size query. The caller owns the returned memory, and its buffer is
// replaced only on success.
WUB_Status WUB_PluginBase::getTransactionData(const uint8_t* tid, uint32_t key,
                                              std::unique_ptr<uint8_t[]>* buffer,
                                              uint32_t* length) {
  RAS1_DEFINE_FUNCTION(trace);
  traceTID(&trace, __LINE__, "getTransactionData", tid);
  uint32_t size = 0;
  int looked = 0;
  if (!lookedUpLength(tid, key, &size, &looked))
    return readFailed("getTransactionData", __LINE__, looked);
  if (size == 0) return WUB_UserDataNotFound;
  // Set before the data is read, so after a failed allocation or read the length is filled in
  // although no data is returned.
  if (length != nullptr) *length = size;
  if (buffer == nullptr) return WUB_Success;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]());
  if (!data) return WUB_NoMemory;
  TidCopy copy(tid);
  unsigned int room = size;
  const int answer =
      shell_->getUserData(copy.bytes, &room, data.get(), key + WUB_USERDATA_KEY_BASE);
  // A different size means the record changed between the length lookup and the read; this fails
  // even if the shell answered zero.
  if (answer != 0 || room != size) return readFailed("getTransactionData", __LINE__, answer);
  *buffer = std::move(data);
  return WUB_Success;
}

// Allocates the buffers on first use and hands out the same ones afterwards. They stay owned by
// the plugin, so callers must not free them, and a second user would overwrite the first one's
// contents. Each output pointer may be null.
WUB_Status WUB_PluginBase::getFileBuffer(uint8_t** messageBuffer, uint8_t** ioBuffer,
                                         uint32_t* messageBufferSize, uint32_t* ioBufferSize) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = WUB_Success;
  const WUB_GlobalParameters* globals = globalParameters();
  const int32_t ioSize = globals ? globals->ioBufferSize() : 0;
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "ioBufferLength: %d", ioSize);
  if (!pluginMessageBuffer_) {
    const uint32_t size = parameters_ ? parameters_->maxDataMessageSize() : 0;
    // A zero size still allocates one byte, so the pointer is not null and later calls find the
    // buffer in place; the size reported stays 0.
    pluginMessageBuffer_.reset(new (std::nothrow) uint8_t[size ? size : 1]());
    if (!pluginMessageBuffer_) {
      status = setError(WUB_NoMemory, __FILE__, "getFileBuffer", __LINE__, 0, 0, nullptr,
                        "Unable to Allocate Storage");
    } else {
      messageBufferSize_ = size;
      // A zero or negative configured size means no I/O buffer, which is not an error.
      if (ioSize > 0) {
        pluginIOBuffer_.reset(new (std::nothrow) uint8_t[static_cast<uint32_t>(ioSize)]());
        if (pluginIOBuffer_) {
          ioBufferSize_ = static_cast<uint32_t>(ioSize);
          consoleMessage("IO Buffer allocated: %d\n", ioSize);
        } else {
          status = setError(WUB_NoMemory, __FILE__, "getFileBuffer", __LINE__, 0, 0, nullptr,
                            "Unable to Allocate Storage");
        }
      }
    }
  }
  // If the message buffer could not be allocated, the outputs are left untouched, so check the
  // status before using them.
  if (pluginMessageBuffer_) {
    if (messageBuffer) *messageBuffer = pluginMessageBuffer_.get();
    if (ioBuffer) *ioBuffer = pluginIOBuffer_.get();
    if (messageBufferSize) *messageBufferSize = messageBufferSize_;
    if (ioBufferSize) *ioBufferSize = ioBufferSize_;
  }
  return status;
}

// Gives the shell one dispatch with no waiting time. The answer is ignored, so an abort is not
// seen here.
WUB_Status WUB_PluginBase::peekMessageQueue() {
  long wait = 0;
  shell_->dispatch(1, &wait);
  return WUB_Success;
}

// Lets the shell work for up to kFlushWaitMs. Unlike dispatchMessages, it gives WUB_DispatchError
// for each nonzero answer, an abort included.
WUB_Status WUB_PluginBase::flushPendingResponses() {
  long wait = kFlushWaitMs;
  const int answer = shell_->dispatch(2, &wait);
  if (answer == 0) return WUB_Success;
  consoleMessage("dispatch error - %d\n", answer);
  return WUB_DispatchError;
}

// Accepts each message without looking at it.
WUB_Status WUB_PluginBase::parseRequest(yixVelaMessage*) { return WUB_Success; }

// Imposes no startup conditions at this level.
WUB_Status WUB_PluginBase::validateStartup() { return WUB_Success; }
