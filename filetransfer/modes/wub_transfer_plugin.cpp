/*
 * Routes each incoming message by its form and by the kind in its header, either to a sender or to
 * the receivers' sets. A request that is not in the wire form starts a new sender, as does a wire
 * route request; the other wire requests and the datagrams go to WUB_ServerTransaction. A response
 * goes to the sender found by the request TID in its header. Senders and sets are kept in lists of
 * the process that outlast a plug-in, so look-ups and sweeps name this plug-in as the owner.
 * initPlugin has to succeed before start will dispatch.
 */
#include "wub_transfer_plugin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "saq/bss1.h"
#include "wub_dispatch_interval.h"
#include "wub_file.h"
#include "wub_ft_client.h"
#include "wub_ldap_parameters.h"
#include "wub_log.h"
#include "wub_mode_start.h"
#include "wub_parameters.h"
#include "wub_path.h"
#include "wub_server_transaction.h"
#include "wub_trace.h"
#include "wub_xml.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"
#include "yixshr/yix_config_elements.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr int kBothDirections = 3;
constexpr int kDispatchSuspend = -2;
constexpr int kDispatchAbort = -3;
// Bytes of a rejected response shown in the trace.
constexpr uint32_t kResponseDumpLimit = 512;

// The message's data seen as the fixed-width wire form: its first word is
// zero, where an XML text starts with a character.
bool isWireMessage(const yixVelaMessage* message) {
  uint32_t first = 1;
  // The size is tested before the word is read: a message of three bytes is not a wire message,
  // whatever it holds.
  if (message->getData() == nullptr || message->getSize() < sizeof first) return false;
  // The copy works at any alignment of the buffer, and byte order does not matter in a test for
  // zero. Passing it proves little about the rest: 64 zero bytes pass here and are turned down
  // later, when the header is translated.
  std::memcpy(&first, message->getData(), sizeof first);
  return first == 0;
}

uint8_t* tidOf(yixTransaction* transaction) { return const_cast<uint8_t*>(transaction->getTID()); }

void traceMessage(RAS1_FunctionBlock* trace, int line, const char* kind,
                  const yixVelaMessage* message) {
  if (!(RAS1_Level(trace) & WUB_TRACE_DETAIL)) return;
  RAS1_Printf(trace, line, "%s msg length: %d", kind, static_cast<int>(message->getSize()));
  RAS1_Printf(trace, line, "%s Codepage = %d", kind, static_cast<int>(message->getCodePage()));
}

}  // namespace

WUB_TransferPlugin::WUB_TransferPlugin(yixExtSysConfig* configuration, yixShell* shell,
                                       WUB_LDAPParameters* parameters, int restartCount,
                                       XactDescTag* restartList)
    : WUB_PluginBase(configuration, shell, parameters, restartCount, restartList) {}

WUB_TransferPlugin::~WUB_TransferPlugin() {
  // Senders still waiting for a response were built with this plug-in's address and are listed for
  // the whole process, so they must go before that address stops being valid.
  WUB_FTClient::forgetClientsOf(this);
  // Its receivers' sets go too, their records left to the recovery: the
  // list is the process's, and a next plug-in in the same memory would
  // take them for its own.
  WUB_ServerTransaction::releaseTransactions(this);
}

WUB_Status WUB_TransferPlugin::initPlugin() {
  RAS1_DEFINE_FUNCTION(trace);
  const char* service = parameters()->text("BusinessServiceName");
  if (service == nullptr) {
    setPluginStatus(WUB_NoHostname);
    consoleMessage("Unable to resolve BusinessServiceName\n");
    return WUB_TraceExit(&trace, __LINE__, WUB_NoHostname);
  }
  // The log is opened only once the recovery exists; a failure of either becomes the plug-in
  // status and keeps start from dispatching.
  WUB_Status status = createRecovery();
  if (status == WUB_Success) {
    WUB_Log* log = nullptr;
    status = WUB_Log::initOnce(service, &log);
    // Done whatever initOnce returned, so a log handed back together with a failure still has an
    // owner.
    log_.reset(log);
  }
  setPluginStatus(status);
  if (status == WUB_Success) consoleMessage("Transfer Plugin Initialized\n");
  return WUB_TraceExit(&trace, __LINE__, status);
}

bool WUB_TransferPlugin::deadlinePassed() const {
  // At the deadline itself the loop still goes on; only a later time ends it.
  return deadline_ != 0 && BSS1_GetTime() > deadline_;
}

void WUB_TransferPlugin::start() {
  RAS1_DEFINE_FUNCTION(trace);
  if (pluginStatus() == WUB_Success) {
    if (WUB_ServiceToRun(*this) != nullptr) {
      if (const char* limit = BSS1_GetEnv("WUB_DISPATCHTIMEOUT", nullptr)) {
        const long minutes = std::strtol(limit, nullptr, 10);
        // Text without a leading number, a negative value and anything above 1000000 all count as
        // 0 minutes. The deadline is then the current time, and the loop ends after the first
        // round that finds the clock past it. A limit of 30 gives a deadline 1800 seconds ahead.
        const int shown = static_cast<int>(minutes < 0 || minutes > 1000000 ? 0 : minutes);
        // 0 stands for no limit, also under a test clock at 0.
        deadline_ = BSS1_GetTime() + static_cast<int64_t>(shown) * 60;
        if (deadline_ == 0) deadline_ = 1;
        consoleMessage("Dispatch time limit set to %d minutes\n", shown);
      }
      // Comes before the first dispatch round, so this work is done before that round can bring in
      // new messages.
      restartTransfers();
      while (dispatchMessages() != WUB_Abort) {
        // Looked at only between rounds, so a round in progress is never cut short and the limit
        // can be overrun by the length of one.
        if (deadlinePassed()) {
          consoleMessage("Dispatch time out\n");
          break;
        }
      }
    }
  }
  WUB_XML::terminateXML();
  WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_TransferPlugin::dispatchMessages() {
  // Both sweeps are limited to this plug-in's own work, as another plug-in may be up in the same
  // process during a restart.
  WUB_FTClient::deleteExpiredRequests(this);
  WUB_ServerTransaction::deleteExpiredTransactions(this);
  // The bounded wait brings the loop back to the sweeps and to the deadline test even when no
  // message arrives. With the default interval of 60 seconds, setTimeOut is given 60000.
  const int answer = shell_->dispatch(kBothDirections, setTimeOut(WUB_DispatchIntervalMillis()));
  if (answer == 0) return WUB_Success;
  consoleMessage("dispatch error - %d\n", answer);
  if (answer == kDispatchAbort) return WUB_Abort;
  // The state shows the pause only for the length of the suspend call. It is set back to run
  // before the answer is looked at, so an abort leaves it at run as well. Errors other than
  // suspend and abort are just reported, and the loop goes on.
  if (answer == kDispatchSuspend) {
    config_->SetState(yixStateSuspend);
    const int resumed = shell_->suspend(nullptr);
    config_->SetState(yixStateRun);
    // A stop while paused ends the loop as a stop while dispatching does.
    if (resumed == kDispatchAbort) return WUB_Abort;
  }
  return WUB_Success;
}

// Frees the sender only when its status is WUB_FileTransferComplete; with any other status, errors
// included, it stays listed for later responses or until it expires. The return is WUB_Success in
// every case, so a sender's own status does not reach the dispatcher this way. Callers must not
// touch the client afterwards.
WUB_Status WUB_TransferPlugin::deleteClient(WUB_FTClient* client, WUB_Status status) {
  if (client == nullptr || status != WUB_FileTransferComplete) return WUB_Success;
  WUB_FTClient::deleteClient(client);
  return WUB_Success;
}

WUB_Status WUB_TransferPlugin::startSender(yixTransaction* transaction, yixVelaMessage* message) {
  WUB_Parameters* request = nullptr;
  try {
    request = new WUB_Parameters;
  } catch (const std::bad_alloc&) {
    return setError(WUB_NoMemory, __FILE__, "dispatchRequest", __LINE__, 0, 0, nullptr,
                    "Unable to Allocate Storage");
  }
  WUB_FTClient* client = nullptr;
  try {
    // The sender is tied to the TID of this request, by which the responses find it later.
    client = new WUB_FTClient(this, tidOf(transaction), request);
  } catch (const std::bad_alloc&) {
    return WUB_Success;
  }
  // The request is processed to its return before deleteClient is entered, so a transfer that
  // completes at once is freed here.
  return deleteClient(client, client->processRequest(message));
}

// Unlike startSender, this does not pass the sender to deleteClient: the result of the route
// request is dropped and the sender is kept whatever it was.
WUB_Status WUB_TransferPlugin::routeRequest(yixTransaction* transaction, WUB_Hdr* header,
                                            yixVelaMessage* message) {
  WUB_Parameters* request = nullptr;
  try {
    request = new WUB_Parameters;
  } catch (const std::bad_alloc&) {
    return WUB_NoMemory;
  }
  WUB_FTClient* client = nullptr;
  try {
    client = new WUB_FTClient(this, tidOf(transaction), request);
  } catch (const std::bad_alloc&) {
    return WUB_Success;
  }
  // The sender stays for the route response.
  client->processRouteRequest(header, static_cast<uint8_t*>(message->getData()),
                              message->getSize());
  return WUB_Success;
}

WUB_Status WUB_TransferPlugin::dispatchRequest(yixTransaction* transaction,
                                               yixVelaMessage* message) {
  RAS1_DEFINE_FUNCTION(trace);
  traceMessage(&trace, __LINE__, "Request", message);
  if (!isWireMessage(message))
    return WUB_TraceExit(&trace, __LINE__, startSender(transaction, message));
  WUB_Hdr header{};
  // The size goes along so that a message too short for a header is refused: the 64 zero bytes
  // that pass isWireMessage come back as WUB_InvalidMsgFormat.
  WUB_Status status = translateInputMsgHdr(static_cast<uint8_t*>(message->getData()),
                                           message->getSize(), &header, true);
  // A kind the header does not know is reported as any other kind this
  // plug-in does not take.
  if (status != WUB_Success && status != WUB_InvalidMsgType) {
    jettisonUnsupportedMessage(tidOf(transaction));
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  // A kind the header does not know is switched on as 0 and so ends in the default case. The
  // console line there still prints the number from the header, so a request of kind 9 is shown as
  // 9, and the handler returns the result of the jettison instead of WUB_InvalidMsgType.
  switch (status == WUB_Success ? header.msgType : 0) {
    case WUB_MSG_REQUEST:
      status = WUB_ServerTransaction::processRequest(this, transaction, &header, message);
      break;
    case WUB_MSG_LOAD_BALANCE_REQUEST:
      status =
          WUB_ServerTransaction::processLoadBalanceRequest(this, transaction, &header, message);
      break;
    case WUB_MSG_ROUTE_REQUEST:
      status = routeRequest(transaction, &header, message);
      break;
    default:
      consoleMessage("Invalid request message type - %d\n", static_cast<int>(header.msgType));
      status = jettisonUnsupportedMessage(tidOf(transaction));
      break;
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_TransferPlugin::dispatchDatagram(yixTransaction* transaction,
                                                yixVelaMessage* message) {
  RAS1_DEFINE_FUNCTION(trace);
  traceMessage(&trace, __LINE__, "Datagram", message);
  // isWireMessage would turn an empty datagram away too, but without the console line, so this
  // test has to come first.
  if (message->getData() == nullptr || message->getSize() == 0) {
    consoleMessage("Null Datagram Received\n");
    return WUB_TraceExit(&trace, __LINE__, jettisonInvalidMessage(tidOf(transaction)));
  }
  // Datagrams of another form (the records of a request sent as messages)
  // are not this plug-in's. Left untaken, the server would hold the first
  // of them for good and nothing behind it would arrive: it goes to the
  // exception service instead.
  if (!isWireMessage(message)) {
    jettisonInvalidMessage(tidOf(transaction));
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  WUB_Hdr header{};
  WUB_Status status = translateInputMsgHdr(static_cast<uint8_t*>(message->getData()),
                                           message->getSize(), &header, true);
  // Stricter than dispatchRequest: a kind the header does not know ends here with its error
  // status. The default case below is left with kinds that are known but are no datagrams, such as
  // WUB_MSG_REQUEST.
  if (status != WUB_Success) {
    consoleMessage("Invalid Datagram\n");
    jettisonInvalidMessage(tidOf(transaction));
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  switch (header.msgType) {
    case WUB_MSG_DATAGRAM:
      status = WUB_ServerTransaction::processDatagram(this, transaction, &header, message);
      break;
    case WUB_MSG_ERROR_DELETE:
      status =
          WUB_ServerTransaction::processErrorDeleteMessage(this, transaction, &header, message);
      break;
    default:
      consoleMessage("Unknown Datagram type\n");
      status = jettisonInvalidMessage(tidOf(transaction));
      break;
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

// Returns the given status unchanged, so that callers can reject and return in one expression. The
// jettison comes first, while the transaction is still open, and only then is the transaction
// completed.
WUB_Status WUB_TransferPlugin::rejectResponse(const uint8_t* tid, WUB_Status status) {
  uint8_t* id = const_cast<uint8_t*>(tid);
  jettisonUnresolvedResponse(id);
  completeTransaction(id);
  return status;
}

WUB_Status WUB_TransferPlugin::dispatchResponse(yixTransaction* transaction,
                                                yixVelaMessage* message) {
  RAS1_DEFINE_FUNCTION(trace);
  traceMessage(&trace, __LINE__, "Response", message);
  uint8_t* tid = tidOf(transaction);
  // An empty response is only recorded as an error; it is neither jettisoned nor completed here,
  // unlike the other responses turned away below.
  if (message->getData() == nullptr || message->getSize() == 0) {
    consoleMessage("Null Response\n");
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_EmptyResponse, __FILE__, "dispatchResponse", __LINE__));
  }
  auto* data = static_cast<uint8_t*>(message->getData());
  if (!isWireMessage(message)) {
    consoleMessage("Response failed validity test\n");
    if (RAS1_Level(&trace) & WUB_TRACE_DUMP) {
      char title[40];
      std::snprintf(title, sizeof title, "Response Length = %d",
                    static_cast<int>(message->getSize()));
      // The dump is cut but the title is not: a response of 2000 bytes shows its first 512 under a
      // title that gives 2000.
      RAS1_Dump(&trace, __LINE__, data,
                message->getSize() < kResponseDumpLimit ? message->getSize() : kResponseDumpLimit,
                title);
    }
    // The status passed here is not used; the handler returns the error recorded on the next line.
    rejectResponse(tid, WUB_Success);
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_InvalidMsgFormat, __FILE__, "dispatchResponse", __LINE__));
  }
  WUB_Hdr header{};
  WUB_Status status = translateInputMsgHdr(data, message->getSize(), &header, true);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, rejectResponse(tid, status));
  // Two TIDs are in play: the one in the header names the request and finds the sender, while tid
  // belongs to the response's own transaction and is the one to commit or reject. Naming this
  // plug-in passes over senders of another one that is still ending.
  WUB_FTClient* client = WUB_FTClient::locateClient(header.requestTID, this);
  if (client == nullptr) {
    // The precision stops the print after 24 characters, so the TID needs no terminator.
    consoleMessage("Unable to resolve client TID - \"%.24s\"\n",
                   reinterpret_cast<const char*>(header.requestTID));
    // status is WUB_Success at this point, so a response that no sender waits for is put aside and
    // counts as handled.
    return WUB_TraceExit(&trace, __LINE__, rejectResponse(tid, status));
  }
  const size_t size = message->getSize();
  WUB_Status result = WUB_Success;
  switch (header.msgType) {
    case WUB_MSG_REQUEST_RESPONSE:
      result = client->processReceiveResponse(&header, data, size);
      // The commit follows the sender's work and is made whatever its result, so a response the
      // sender could not use is not left open either.
      commitMessages(tid);
      break;
    case WUB_MSG_COMPLETION_RESPONSE:
    case WUB_MSG_DELETE_RESPONSE:
      result = client->processCompletionResponse(&header, data, size);
      // A file the sender completed left no transaction to commit: looking
      // for it would walk the whole work queue.
      if (!client->completedTransaction(tid)) commitMessages(tid);
      break;
    case WUB_MSG_LOAD_BALANCE_RESPONSE:
      // Not committed here: the sender decides what becomes of it.
      result = client->processLoadBalanceResponse(&header, data, size);
      break;
    case WUB_MSG_ROUTE_RESPONSE:
      result = client->processRouteResponse(&header, data, size);
      commitMessages(tid);
      break;
    default:
      consoleMessage("Invalid Response type\n");
      setError(WUB_InvalidMsgType, __FILE__, "dispatchResponse", __LINE__);
      // result is still WUB_Success here, so a response of an invalid type never causes the sender
      // to be deleted.
      break;
  }
  // Comes last because the sender may be freed here, and the cases above still ask it about the
  // transaction after it has processed the response.
  return WUB_TraceExit(&trace, __LINE__, deleteClient(client, result));
}

WUB_Status WUB_TransferPlugin::validateStartup() {
  struct Folder {
    const char* name;
    const char* message;
  } folders[] = {{"ReceivePath", "Invalid ReceivePath - \"%s\"\n"},
                 {"SendPath", "Invalid SendPath - \"%s\"\n"}};
  // Both folders are tested before anything is returned, so two bad paths give two console lines
  // in one start.
  WUB_Status results[2] = {WUB_Success, WUB_Success};
  for (int i = 0; i < 2; ++i) {
    const char* path = parameters()->text(folders[i].name);
    // A folder that is not configured is no error; its result stays WUB_Success.
    if (path == nullptr) continue;
    results[i] = WUB_Path::testPath(path, WUB_NAME_HIERARCHICAL);
    if (results[i] != WUB_Success) consoleMessage(folders[i].message, path);
  }
  // SendPath goes first: when both paths are bad its code is returned, and that of ReceivePath
  // only when SendPath passed or is not set.
  return results[1] != WUB_Success ? results[1] : results[0];
}
