// A send from the put function's records to the core send: destination,
// workflow, format and message type.
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "directory/lookup_caches.h"
#include "ete/ete_road.h"
#include "pyl/pyl_appdef.h"
#include "pyl/pyl_error_profile.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"
#include "routes/route_cache.h"
#include "routes/transport_manager.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr int32_t kTransportTib = 16;
constexpr int32_t kTransportMqSeries = 1;
constexpr uint32_t kEteNotDatagram = 0x3;
constexpr uint32_t kPerfTypeBits = 0xC0;

// Restores the styles of the service-manager control record and releases a
// notification workflow whatever the outcome of the send.
class SendScope {
 public:
  SendScope(HPYL handle, PylConnection& connection, PylSendControl& send)
      : handle_(handle),
        smCtrl_(connection.exits.details.SmCtrl),
        send_(send),
        eteStyle_(smCtrl_.EteStyle),
        inFlightStyle_(smCtrl_.InFlightStyle) {}
  ~SendScope() {
    smCtrl_.EteStyle = eteStyle_;
    smCtrl_.InFlightStyle = inFlightStyle_;
    if ((send_.flags & PYLSEND_OWNS_WORKFLOW) && send_.workflow) {
      pylBufferRelease(handle_, send_.workflow);
      send_.workflow = nullptr;
    }
  }
  SendScope(const SendScope&) = delete;
  SendScope& operator=(const SendScope&) = delete;

 private:
  HPYL handle_;
  PYLSMCTRL_3& smCtrl_;
  PylSendControl& send_;
  uint32_t eteStyle_;
  uint32_t inFlightStyle_;
};

bool isDatagram(const PylSendControl& send) {
  return send.putOptions && (send.putOptions->Options & PYLPOPT_DATAGRAM);
}

// Looks the destination up; the theme's request or response workflow
// takes it.
bool findDestination(HPYL handle, PylSendControl& send, PylTheme& theme, PYLSMCTRL_3& smCtrl) {
  const uint32_t replyFlag = isDatagram(send) ? PYLPOPT_DATAGRAM : 0;
  if (send.flags & PYLSEND_REQUEST) {
    if (!send.forwardService)
      return pylCacheGetService(handle, send.service, replyFlag, &smCtrl, &theme) != 0;
    return pylCacheGetBridgeRoute(handle, send.forwardService, replyFlag, &smCtrl, &theme,
                                  send.forwardRouteQueue, send.forwardRouteElement, 0) != 0;
  }
  if ((send.flags & PYLSEND_RESPONSE) && send.forwardService)
    return pylCacheGetBridgeRoute(handle, send.forwardService, replyFlag, &smCtrl, &theme,
                                  send.forwardRouteQueue, send.forwardRouteElement,
                                  PYLCACHE_RESPONSE) != 0;
  return true;
}

bool checkPublishSubscribe(const PylConnection& connection, const PylSendControl& send) {
  if (!send.putOptions || !send.putOptions->pSubjects) return true;
  const PYLWFLOW_5* workflow = send.workflow;
  if (workflow->RouteCount > 2 || workflow->RouteCount == 0 ||
      pylWorkflowRoute(workflow, 0)->Type != PYL_APPTYPE_NATIVE_SERVER) {
    PYL_RECORD_CORE_ERROR(PYLRC_CONFIG_ERROR, 1, PYLETYPE_ERROR,
                          "PubSub request must be to a native server");
    return false;
  }
  if (connection.transportType != kTransportMqSeries && connection.transportType != kTransportTib) {
    PYL_RECORD_CORE_ERROR(PYLRC_NOT_SUPPORTED, 1, PYLETYPE_ERROR,
                          "PubSub only supported on MQSeries and Tib");
    return false;
  }
  return true;
}

bool lookUpFormat(HPYL handle, const PylConnection& connection, PylSendControl& send,
                  const PylTheme& theme, const PYLMSG& message) {
  const char* target = theme.ete.componentName;
  uint32_t check = theme.outputListCheck;
  if (send.flags & PYLSEND_REQUEST) {
    // The client's own output list, checked when its definition asks.
    target = connection.elementName;
    check = (connection.appDef.Options & PYLAPPOPT_FASTPATH) ? 1 : 0;
  } else if (send.workflow->RouteCount == 1 &&
             pylWorkflowRoute(send.workflow, 0)->Type == PYL_APPTYPE_NATIVE_CLIENT) {
    target = nullptr;
    check = 0;
  }
  return pylCacheGetMsgDtl(handle, message.FormatName,
                           reinterpret_cast<PYLMSGFMTDTL*>(send.formatDetails), target, check) != 0;
}

void setEteFlags(const PylConnection& connection, PylSendControl& send, PylTheme& theme) {
  const bool useTheme = send.putOptions && (send.putOptions->Options & PYLPOPT_USETHEME);
  if (!(send.flags & PYLSEND_REQUEST) && useTheme) return;
  const auto& format = *reinterpret_cast<const PYLMSGFMTDTL*>(send.formatDetails);
  uint32_t flags = format.EteFlags | connection.exits.details.SmCtrl.EteStyle;
  if (isDatagram(send)) flags &= ~kEteNotDatagram;
  if (flags & 0x2) flags &= ~0x1u;
  if (format.EteReport || connection.exits.details.SmCtrl.InFlightStyle)
    flags |= PYLTHEME_ETE_REPORT;
  if (connection.exits.details.SmCtrl.PerfType & kPerfTypeBits) flags |= PYLTHEME_PERFORMANCE;
  theme.ete.flags = flags;
  eteNameTheme(connection, send, theme);
}

int32_t messageType(const PylSendControl& send) {
  if (send.flags & PYLSEND_REQUEST) return isDatagram(send) ? 0 : 1;
  const PYLWFLOW_5* workflow = send.workflow;
  const int32_t last = pylWorkflowRoute(workflow, workflow->RouteCount - 1)->Type;
  int32_t type = 1;
  if (last == PYL_APPTYPE_SERVER || last == PYL_APPTYPE_NATIVE_SERVER)
    type = 0;
  else if (workflow->RouteCount == 1)
    type = 2;
  if (send.flags & PYLSEND_NOTIFY) type += 4;
  return type;
}

// The theme's confirmation requests, when the connection allows them.
uint32_t confirmationFlags(const PylConnection* connection, HTHEME theme) {
  const PylTheme* block = handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
  if (!connection || !block || !connection->exits.details.Confirmation) return 0;
  uint32_t flags = 0;
  if (block->confirmOnArrival) flags |= PYLSEND_CONFIRM_ARRIVAL;
  if (block->confirmOnDelivery) flags |= PYLSEND_CONFIRM_DELIVERY;
  return flags;
}

void keepInCallRecord(const PylSendControl& send) {
  PylThreadContext* context = pylContextAccess();
  if (!context || context->callState != 0 || !callRecordOf(context)) return;
  callRecordOf(context)->Workflow = send.workflow;
  copyField(callRecordOf(context)->QueueName, pylWorkflowRoute(send.workflow, 0)->TargetQueue);
  // A message that answers someone goes to the exception service when it fails.
  if (!(send.flags & PYLSEND_REQUEST)) context->errorActions |= PYLACTION_EMS;
}

// A bridge's forward starts with the service trailers its theme received
// with the message.
void takeForwardedTrailers(const PylConnection* connection, PylSendControl& send) {
  const PylTheme* theme = handleBlock<PylTheme>(send.theme, PYL_THEME_SIGNATURE);
  if (!(send.flags & PYLSEND_FORWARD_TRAILERS) || !connection ||
      connection->elementType != PYL_ELEMENT_BRIDGE || !theme || !theme->receivedTrailers)
    return;
  send.serviceTrailers = static_cast<char*>(theme->receivedTrailers);
  send.serviceTrailerLength = theme->receivedTrailersLength;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylBuildSendCtl(HPYL handle, PYLSERVICE* service, PYLPUTCTL* arguments, HTHEME theme,
                     uint32_t extraFlags, PylSendControl* send) {
  PYL_CORE_STEP(fid::BuildSendCtl, "hPyl=%X flags=%X", handle, extraFlags);
  *send = PylSendControl{};
  send->handle = handle;
  send->theme = theme;
  send->service = service;
  send->arguments = arguments;
  send->conversion = 1;
  if (arguments) {
    send->putOptions = arguments->pPutOptions;
    send->sync = arguments->pSync;
    if (PYLMSG* message = arguments->pMessage) {
      send->msgBufferSize = message->MsgBuffer.BufLen;
      send->msgBuffer = message->MsgBuffer.pBuffer;
      send->msgLength = message->MsgLen > 0 ? static_cast<uint32_t>(message->MsgLen) : 0;
      send->tagBufferSize = message->TagBuffer.BufLen;
      send->tagBuffer = message->TagBuffer.pBuffer;
      send->tagLength = message->TagLen > 0 ? static_cast<uint32_t>(message->TagLen) : 0;
    }
  }
  if (send->putOptions) {
    send->security = send->putOptions->pSecurity;
    const uint32_t options = send->putOptions->Options;
    if (options & PYLPOPT_USETHEME) send->flags |= PYLSEND_USE_THEME;
    if (options & PYLPOPT_NOTIFY) send->flags |= PYLSEND_NOTIFY;
    if (options & PYLPOPT_NOXFORM) send->flags |= PYLSEND_NO_TRANSFORM;
  }
  const PylConnection* connection = resolveConnection(handle);
  send->flags |= confirmationFlags(connection, theme);
  send->flags |= extraFlags;
  takeForwardedTrailers(connection, *send);
}

int32_t pylSendMessage(HPYL handle, PylSendControl* send, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::SendMessage, "hPyl=%X flags=%X", handle, send->flags);
  PylConnection* connection = resolveConnection(handle);
  PylTheme* theme = handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE);
  if (!connection) PYL_RETURN(0);
  ResolvedConnectionScope resolved(handle, connection);
  const HandlePin pinnedTheme(send->theme, theme, PYL_THEME_SIGNATURE);
  if (!theme) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_THEME, 1, PYLETYPE_API, "Invalid theme handle");
    PYL_RETURN(0);
  }
  SendScope scope(handle, *connection, *send);
  const SendBuffersScope buffers(*connection->context);
  if (send->putOptions && (send->putOptions->Options & PYLPOPT_INCRETRYCOUNT)) {
    ++theme->retryCount;
    send->flags |= PYLSEND_RETRY_COUNT;
  }
  if (connection->routeCache.routesDisabled && !pylCacheRouteEnable(handle)) PYL_RETURN(0);
  stampConnectionTime(*connection);
  if (send->flags & (PYLSEND_REQUEST | PYLSEND_RESPONSE))
    message->TimeStamp =
        PYLTIMESTAMP{connection->timeSeconds, static_cast<int32_t>(connection->timeMillis)};
  PYLSMCTRL_3& smCtrl = connection->exits.details.SmCtrl;
  std::memcpy(smCtrl.ThemeId, theme->themeId, sizeof smCtrl.ThemeId);
  eteCheckRequestStatus(handle, *connection, *send);
  if (!findDestination(handle, *send, *theme, smCtrl)) PYL_RETURN(0);
  send->workflow =
      (send->flags & PYLSEND_REQUEST) ? theme->requestWorkflow : theme->responseWorkflow;
  if (!send->workflow || send->workflow->RouteCount == 0) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_RESPONSE, 1, PYLETYPE_API,
                          "No workflow to send the message along");
    PYL_RETURN(0);
  }
  keepInCallRecord(*send);
  if (!checkPublishSubscribe(*connection, *send)) PYL_RETURN(0);
  if (connection->transportType == kTransportTib && message->Persistence == 1) {
    PYL_RECORD_ERROR(PYLRC_PERSISTENCE_NOT_SUPPORTED, PYLOPTYPE_PYL, 23, 2, PYLETYPE_ERROR,
                     "TIB does not support Persistence");
    PYL_RETURN(0);
  }
  if (send->flags & PYLSEND_NOTIFY) {
    if (!pylRouteRtnToClient(handle, &send->workflow)) PYL_RETURN(0);
    send->flags |= PYLSEND_OWNS_WORKFLOW;
  }
  if (!lookUpFormat(handle, *connection, *send, *theme, *message)) PYL_RETURN(0);
  setEteFlags(*connection, *send, *theme);
  message->MsgType = messageType(*send);
  if (!pylCoreSendMessage(handle, send, message)) {
    // A bridge keeps its routes: its peers' transports come and go.
    if (connection->elementType != PYL_ELEMENT_BRIDGE) pylCacheRouteDisableOnLostTransport(handle);
    PYL_RETURN(0);
  }
  if (send->arguments) send->arguments->Flags |= PYLPUTCTL_SENT;
  PYL_RETURN(1);
}
