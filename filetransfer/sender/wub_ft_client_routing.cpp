// Load balancing (the destination names the service that takes the files)
// and request routing (a request whose files lie at another service goes
// to that service's connector in a route message).
#include <cstring>
#include <memory>
#include <vector>

#include "wub_finished_routes.h"
#include "wub_ft_client.h"
#include "wub_global_parameters.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_trace.h"
#include "yixfw320/yix_messages.h"

// Moves a request between connectors in two ways. For load balancing it asks the destination which
// service shall take the files, stores the name that comes back and starts the transfer towards
// it. For routing it sends the request text to the source's service; the connector there runs it
// as its own request, and the results travel back to be handed to the original requester. Three
// TIDs keep the sides apart: state_.requestTID is the inbound transaction to be answered,
// requestTransactionTID_ the outbound one, and routerTID_ the routing side's request as named in
// the route header. The route's outbound TID is stored beside the request, so that a restart can
// go on under it.
RAS1_DEFINE_UNIT("wub");

namespace {

constexpr uint32_t kCommitComplete = 0x40000000;
constexpr uint32_t kRouteRestart = 0x80000000;
constexpr uint32_t kPersistent = 0x20000000;
// Route fields behind the header ahead of the data, and the room the
// route message keeps besides the data.
constexpr size_t kRouteSlack = 3220;
// Beside the request block (key 0) and its file list (key 1): the TID of
// the route's transaction.
constexpr uint32_t kRouteKey = 2;
// Stored and read back as raw bytes, and accepted only at exactly this size. A change of layout
// makes records already stored fail that test, and the route then starts under a new transaction.
struct RouteRecord {
  WUB_RecoveryHeader header;
  uint8_t tid[24];
};

}  // namespace

// Of the caller's flags only the persistent bit gets through; commit bits are masked off, so
// callers commit with a separate commitMessages() call.
WUB_Status WUB_FTClient::sendPlain(const char* target, uint8_t* tid, uint32_t flags,
                                   const uint8_t* data, size_t length) {
  return plugin_->sendMessage(target, tid, yixPlugInRequest, flags & kPersistent, nullptr, data,
                              static_cast<uint32_t>(length), expirySeconds_);
}

WUB_Status WUB_FTClient::sendLoadBalancingRequest() {
  RAS1_DEFINE_FUNCTION(trace);
  createRequestTID();
  WUB_Hdr header;
  buildRequestHeader(&header, WUB_MSG_LOAD_BALANCE_REQUEST);
  header.requestTimestamp = requestTimestamp();
  translateOutputMsgHdr(&header, buffer_);
  consoleMessage("Sending Load Balance Request to \"%s\"\n", state_.destinationBE);
  WUB_Status status = WUB_Success;
  if (sendPlain(state_.destinationBE, requestTransactionTID_, messageOptions_, buffer_,
                WUB_MSG_HDR_SIZE) != WUB_Success) {
    state_.requestFlags |= WUB_RQ_SEND_FAILED;
  } else {
    status = plugin_->commitMessages(requestTransactionTID_);
    if (status != WUB_Success) {
      state_.requestFlags |= WUB_RQ_SEND_FAILED;
      plugin_->jettisonMessage(requestTransactionTID_, WUB_XCPT_COMMIT_FAILED, state_.destinationBE,
                               nullptr, nullptr, nullptr);
    }
  }
  // Cleared whether or not the send worked; a failure is remembered in WUB_RQ_SEND_FAILED instead.
  state_.requestFlags &= ~WUB_RQ_LOAD_BALANCE;
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_FTClient::processLoadBalanceResponse(WUB_Hdr* header, uint8_t* message,
                                                    size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_ReceiveResponse response;
  WUB_Status status = readResponse(header, message, size, &response);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  if (staleTimestamp(*header)) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  consoleMessage("Load Balance Response received from \"%s\"\n", response.targetBE);
  // A destination that refuses ends the whole request with its own status, before any file is
  // sent. The caller sees WUB_FileTransferComplete, which here means finished, not successful.
  if (response.status != WUB_Success) {
    teardownRequest(static_cast<WUB_Status>(response.status));
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  loadBalancedService_ = response.targetBE;
  WUB_CopyField(state_.destinationBE, sizeof state_.destinationBE, loadBalancedService_.c_str());
  // The chosen destination is checkpointed before the load balancing transaction is completed. In
  // the other order a stop between the two would lose the choice after its answer was gone.
  checkpointRequest(0);
  status = plugin_->processTID(requestTransactionTID_, kCommitComplete);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  consoleMessage("Sending Load Balanced Transfers to \"%s\"\n", state_.destinationBE);
  status = processTransfer();
  if (status != WUB_Success) status = handleTransferError(status);
  return WUB_TraceExit(&trace, __LINE__, status);
}

// The tid goes only into the route header; it does not choose the transaction sent on. A response
// answers state_.requestTID and is committed with the send, while a request goes to the source's
// service on requestTransactionTID_ and needs the commit that follows.
WUB_Status WUB_FTClient::sendRouteMessage(uint16_t msgType, const uint8_t* tid, uint32_t routeFlags,
                                          const char* text, size_t length, bool response) {
  // The slack must stay at least as large as WUB_ROUTE_DATA_OFFSET, or the send would read past
  // the buffer. For a text of 1000 bytes the buffer holds 4220, of which the offset plus 1000 are
  // sent.
  std::vector<uint8_t> message(length + kRouteSlack, 0);
  WUB_RouteData route{};
  route.header.version = WUB_MSG_VERSION;
  route.header.msgType = msgType;
  route.header.drep = globalParms_ != nullptr ? globalParms_->localDrep() : WUB_LocalDrep;
  std::memcpy(route.header.requestTID, tid, 24);
  route.routeFlags = routeFlags;
  route.routeLength = static_cast<uint32_t>(length);
  route.routeData = reinterpret_cast<const uint8_t*>(text);
  WUB_Status status = translateOutputRouteMsg(&route, message.data(), message.size());
  if (status != WUB_Success) return status;
  size_t total = WUB_ROUTE_DATA_OFFSET + length;
  if (response) {
    return plugin_->sendResponse(yixPlugInResponse, state_.requestTID, kCommitComplete,
                                 message.data(), static_cast<uint32_t>(total));
  }
  status = sendPlain(state_.sourceBE, requestTransactionTID_, 0, message.data(), total);
  if (status == WUB_Success) status = plugin_->commitMessages(requestTransactionTID_);
  return status;
}

WUB_Status WUB_FTClient::routeThirdPartyRequest() {
  RAS1_DEFINE_FUNCTION(trace);
  consoleMessage("Routing request to %s\n", state_.sourceBE);
  // Set ahead of the checkpoint: checkpointRoute() stores nothing without it, and processRestart()
  // chooses the routing path by it.
  state_.requestFlags |= WUB_RQ_ROUTED_ON;
  // A restart routes again under the route's transaction of before, which
  // the answer to the first route may still come to.
  WUB_Status status = WUB_Success;
  if (WUB_EmptyTID(requestTransactionTID_))
    status = plugin_->createOutboundTID(requestTransactionTID_);
  // A restart keeps the request's record as it found it, but the route's
  // transaction, new when the one of before is gone, is stored at once: a
  // second stop still finds the route the answer comes to.
  if (status == WUB_Success)
    status = (state_.requestFlags & WUB_RQ_RESTART) ? checkpointRoute() : checkpointRequest(0);
  if (status == WUB_Success) {
    uint32_t flags = (state_.requestFlags & WUB_RQ_RESTART) ? kRouteRestart : 0;
    // The requester's TID in the header becomes routerTID_ at the other end, which keys the
    // results kept there. It stays the same over a restart, so a route sent twice can be matched
    // to results already produced.
    if (sendRouteMessage(WUB_MSG_ROUTE_REQUEST, state_.requestTID, flags, requestText_.data(),
                         requestText_.size(), false) != WUB_Success) {
      state_.requestFlags |= WUB_RQ_SEND_FAILED;
      status = setError(WUB_RouteError, __FILE__, __func__, __LINE__, 0, 0, state_.sourceBE);
    }
  }
  if (status != WUB_Success) {
    teardownRequest(status);
    return WUB_TraceExit(&trace, __LINE__, WUB_FileTransferComplete);
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

// Having nothing to store counts as success, because checkpointRequest() calls this for requests
// that were never routed as well, and an error would fail their checkpoint.
WUB_Status WUB_FTClient::checkpointRoute() {
  WUB_Recovery* recovery = plugin_->recovery();
  if (recovery == nullptr || !(state_.requestFlags & WUB_RQ_ROUTED_ON) ||
      WUB_EmptyTID(requestTransactionTID_))
    return WUB_Success;
  RouteRecord record{};
  record.header.recordType = WUB_RCVY_REQUEST_ROUTED;
  record.header.recordLength = sizeof record;
  std::memcpy(record.tid, requestTransactionTID_, sizeof record.tid);
  return recovery->checkpointRecoveryRecord(state_.requestTID, kRouteKey, &record.header);
}

// On each early return requestTransactionTID_ is left as it was; if it is empty,
// routeThirdPartyRequest() creates a new transaction. This must therefore run before that method.
void WUB_FTClient::takeUpRouteTransaction() {
  WUB_Recovery* recovery = plugin_->recovery();
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t length = 0;
  if (recovery == nullptr ||
      plugin_->getTransactionData(state_.requestTID, kRouteKey, &bytes, &length) != WUB_Success ||
      length != sizeof(RouteRecord))
    return;
  RouteRecord record;
  std::memcpy(&record, bytes.get(), sizeof record);
  // One the restart list does not name is gone: the route goes anew.
  if (record.header.recordType != WUB_RCVY_REQUEST_ROUTED ||
      record.header.recordLength != static_cast<int32_t>(sizeof record) ||
      recovery->locateRestartTID(record.tid, nullptr, nullptr) != WUB_Success)
    return;
  std::memcpy(requestTransactionTID_, record.tid, sizeof record.tid);
  recovery->keepTransaction(record.tid);
}

WUB_Status WUB_FTClient::processRouteRequest(WUB_Hdr* header, uint8_t* message, size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  // This flag makes sendRequestResponse() wrap the results in a route message instead of answering
  // with the plain document.
  state_.requestFlags |= WUB_RQ_ROUTED_IN;
  WUB_RouteData route{};
  WUB_Status status = translateInputRouteMsg(header, message, size, &route);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  std::memcpy(routerTID_, header->requestTID, 24);
  routeRestart_ = route.routeFlags & kRouteRestart;
  status = setupRequest(reinterpret_cast<const char*>(route.routeData), route.routeLength);
  if (status == WUB_Success) status = processTransfer();
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_FTClient::sendRouteResponse(WUB_Status, const char* text, size_t length) {
  const WUB_Status status =
      sendRouteMessage(WUB_MSG_ROUTE_RESPONSE, routerTID_, 0, text, length, true);
  // The results are kept only once the response was accepted for sending, so that
  // answerEndedRoute() can repeat them if the router restarts and routes the same request again.
  if (status == WUB_Success) WUB_KeepFinishedRoute(routerTID_, text, length);
  return status;
}

// Needs routerTID_ to be set already. False means no results are kept under that TID and nothing
// was sent.
bool WUB_FTClient::answerEndedRoute() {
  std::string results;
  if (!WUB_FinishedRoute(routerTID_, &results)) return false;
  consoleMessage("Routed request restarted after it ended: its results are sent again\n");
  sendRouteMessage(WUB_MSG_ROUTE_RESPONSE, routerTID_, 0, results.data(), results.size(), true);
  // Comes after the send, which still answers on state_.requestTID.
  storeInboundTID(nullptr);
  return true;
}

WUB_Status WUB_FTClient::processRouteResponse(WUB_Hdr* header, uint8_t* message, size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_RouteData route{};
  WUB_Status status = translateInputRouteMsg(header, message, size, &route);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  if (!(state_.requestTID[0] == 0)) {
    // The results pass through as they came, without being parsed or rebuilt here.
    status = plugin_->sendResponse(yixPlugInResponse, state_.requestTID, kCommitComplete,
                                   route.routeData, route.routeLength);
  }
  storeInboundTID(nullptr);
  if (requestTransactionTID_[0] != 0) plugin_->processTID(requestTransactionTID_, kCommitComplete);
  return WUB_TraceExit(&trace, __LINE__, status == WUB_Success ? WUB_FileTransferComplete : status);
}
