// The core send: inline services, transformation, conversion, service
// trailers and the put on the route the cache gives.
#include <cstring>
#include <optional>

#include "conversion/message_delivery.h"
#include "core/buffer_blocks.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "directory/directory_lookups.h"
#include "directory/lookup_caches.h"
#include "ete/ete_road.h"
#include "exits/service_exits.h"
#include "exits/web_exits.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"
#include "routes/route_cache.h"
#include "trailers/send_target.h"
#include "trailers/service_trailers.h"
#include "trailers/trailer_block.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The first error an exit pass recorded, kept to become the sub result of a
// missing transformation.
class KeptError {
 public:
  void keepFrom(const PylThreadContext* context) {
    if (!context || !(context->errorStatus.Status & PYLERRSTAT_MAIN)) return;
    saved_ = context->errorStatus;
  }
  void restoreTo(PylThreadContext* context) const {
    if (saved_ && context) context->errorStatus = *saved_;
  }

 private:
  // Filled only when an error is kept: most sends keep none.
  std::optional<PYLERROR> saved_;
};

// Clears the route's done mark when the send ends.
class RouteDoneMark {
 public:
  explicit RouteDoneMark(PylSendControl& send) : send_(send) {}
  ~RouteDoneMark() {
    if (send_.workflow && send_.workflow->RouteCount)
      pylWorkflowRoute(send_.workflow, 0)->Flags &= ~PYLWROUTE_NO_TRANSFORM;
  }
  RouteDoneMark(const RouteDoneMark&) = delete;
  RouteDoneMark& operator=(const RouteDoneMark&) = delete;

 private:
  PylSendControl& send_;
};

bool hasChain(const PylConnection& connection, uint32_t type) {
  return connection.exits.chains[type].head != nullptr;
}

bool runsServicePass(const PylConnection& connection, const PylTheme* theme) {
  return hasChain(connection, PYLXTYPE_SERVICE) || (theme && theme->persistent.first);
}

bool routeFlag(const PylSendControl& send, uint32_t flag) {
  return send.workflow && send.workflow->RouteCount &&
         (pylWorkflowRoute(send.workflow, 0)->Flags & flag);
}

bool formatChanged(const PYLMSG& message, int32_t oldFormat, const char* oldName) {
  return message.Format != oldFormat || std::strcmp(message.FormatName, oldName) != 0;
}

// An exit changed the format: name and number follow each other and the
// details are looked up again.
bool followFormatChange(HPYL handle, PylSendControl& send, PYLMSG& message, int32_t oldFormat,
                        const char* oldName) {
  if (!formatChanged(message, oldFormat, oldName)) return true;
  PYL_TRACE_FUNCTION("format=%d", message.Format);
  PYL_TRACE_NOTE("Format has changed from %s to %s\n", oldName, message.FormatName);
  if (message.Format != PYLFMT_BY_NAME) {
    char name[PYL_FORMAT_NAME + 1];
    numberedFormatName(message.Format, name);
    copyField(message.FormatName, name);
  } else if (const int32_t number = formatFromName(message.FormatName); number != -1)
    message.Format = number;
  return pylCacheGetMsgDtl(handle, message.FormatName,
                           reinterpret_cast<PYLMSGFMTDTL*>(send.formatDetails), nullptr, 0) != 0;
}

// Puts the route of the subnet's transformation service in front of the
// send's workflow. False when the service could not be looked up; true
// otherwise, with inserted telling whether the workflow changed.
bool insertTransformation(HPYL handle, const char* serviceName, PylSendControl& send,
                          bool& inserted) {
  PYL_TRACE_FUNCTION("service=%s", serviceName);
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
  copyField(service.ServiceName, serviceName);
  // The transformation service's control settings are not the send's.
  PYLSMCTRL_3 scratch{};
  PYLWFLOW_5* transform = nullptr;
  if (!pylServiceLookUp(handle, &service, PYLSVC_NO_REPLY | PYLSVC_TRANSFORMATION, &scratch,
                        &transform))
    return false;
  pylInsertXForm(handle, send.flags, send.workflow, &transform);
  inserted = send.workflow == transform;
  if (!inserted) pylBufferRelease(0, transform);
  return true;
}

// What the message was before the exits ran: a conversion gives it new data
// in a new format; a rename alone leaves the data as it was.
struct MessageBefore {
  int32_t format;
  char formatName[sizeof PYLMSG::FormatName];
  const void* data;
  uint32_t length;

  MessageBefore(const PYLMSG& message, const PylSendControl& send)
      : format(message.Format), data(send.msgBuffer), length(send.msgLength) {
    std::memcpy(formatName, message.FormatName, sizeof formatName);
  }
  bool converted(const PYLMSG& message, const PylSendControl& send) const {
    return formatChanged(message, format, formatName) &&
           (send.msgBuffer != data || send.msgLength != length);
  }
};

// Data an inline service converted into its target's format, data the
// target's own conversion service will convert, being in no format it takes
// as it is, and data going to the subnet's transformation service for the
// same reason, is in its format's code page, binary fields and all:
// translated as text it would be corrupted, so it goes as it is.
bool keepsFormatData(const PylSendControl& send, bool converted, bool refusedAsItIs,
                     bool toTransformation) {
  return converted || toTransformation ||
         (refusedAsItIs && routeFlag(send, PYLWROUTE_XML_CONVERSION));
}

bool transformationForbidden(const PylSendControl& send) {
  return (send.flags & PYLSEND_NO_TRANSFORM) ||
         (send.putOptions && (send.putOptions->Options & PYLPOPT_NOXFORM));
}

void keepBookkeeping(PylSendControl& send, const PYLMSG& message) {
  PylThreadContext* context = pylContextAccess();
  if (!context || !callRecordOf(context)) return;
  PYLCALLRECORD& record = *callRecordOf(context);
  copyField(record.FormatName, message.FormatName);
  if (send.putOptions) {
    std::memcpy(record.MsgId, send.putOptions->MsgId, sizeof record.MsgId);
    std::memcpy(record.CorrelId, send.putOptions->CorrelId, sizeof record.CorrelId);
  }
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCoreSendMessage(HPYL handle, PylSendControl* send, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreSendMessage, "hPyl=%X flags=%X", handle, send->flags);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  PylTheme* theme = handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE);
  RouteDoneMark doneMark(*send);
  pylServiceFreeTrailer(handle);
  const MessageBefore before(*message, *send);
  KeptError kept;
  const bool servicePass = runsServicePass(*connection, theme);
  if (servicePass) {
    if (!pylServiceOnSendQuiet(handle, send, message, PYLSVC_PHASE0)) PYL_RETURN(0);
    PYL_TRACE_NOTE("Saving an error from Called phase 0 ILSs");
    kept.keepFrom(pylContextAccess());
  }
  int32_t needed = 0;
  if (routeFlag(*send, PYLWROUTE_RESTRICTED_MSGS) && !routeFlag(*send, PYLWROUTE_NO_TRANSFORM)) {
    // A restricted route must never get a message nobody could check.
    bool exitsFailed = false;
    if (!pylTransformCheck(handle, send, message, &needed, &exitsFailed)) {
      if (exitsFailed) PYL_RETURN(0);
      needed = 0;
    }
  }
  const bool refusedAsItIs = needed != 0;
  if (needed && connection->elementType != PYL_ELEMENT_BRIDGE &&
      hasChain(*connection, PYLXTYPE_WEB)) {
    const int32_t webResult = pylWebOnSend(handle, send, message);
    if (routeFlag(*send, PYLWROUTE_NO_TRANSFORM)) {
      PYL_TRACE_NOTE("Required Transform provided by XML ILS");
      needed = 0;
    } else {
      PYL_TRACE_NOTE("Required Transform NOT done in XML ILS");
      if (!webResult) {
        PYL_TRACE_NOTE("Save error set in XML ILS");
        kept.keepFrom(pylContextAccess());
      }
    }
  }
  const bool converted = before.converted(*message, *send);
  if (!followFormatChange(handle, *send, *message, before.format, before.formatName)) PYL_RETURN(0);
  const char* transformService = connection->directory.subnet.TransformationService;
  bool toTransformation = false;
  if (needed && !transformationForbidden(*send) && transformService[0]) {
    if (!insertTransformation(handle, transformService, *send, toTransformation)) PYL_RETURN(0);
    if (toTransformation) needed = 0;
  }
  if (needed) {
    PYL_TRACE_NOTE("Restore error set in XML ILS");
    kept.restoreTo(pylContextAccess());
    PYL_RECORD_CORE_ERROR(PYLRC_TRANSFORM_DISALLOWED, 1, PYLETYPE_ERROR | PYLETYPE_PUSH,
                          "Transformation required but not allowed");
    PYL_RETURN(0);
  }
  if (keepsFormatData(*send, converted, refusedAsItIs, toTransformation)) {
    PYL_TRACE_NOTE("Message data kept in its format's code page");
    send->conversion = 0;
  }
  if (!pylTranslateSndMessage(handle, send, message)) PYL_RETURN(0);
  if (servicePass && !pylServiceOnSendQuiet(handle, send, message, PYLSVC_PHASE1)) PYL_RETURN(0);
  PylThreadContext* context = pylContextAccess();
  const bool pending = context && context->pendingServiceTrailers;
  if ((hasChain(*connection, PYLXTYPE_WEB) || hasChain(*connection, PYLXTYPE_SERVICE) || pending ||
       (send->flags & PYLSEND_FORWARD_TRAILERS)) &&
      !pylServiceCreateTrailer(handle, send, sendTargetLevel(*send)))
    PYL_RETURN(0);
  HSTOREQ route = 0;
  if (!pylCacheRouteFind(handle, send->workflow, &route)) PYL_RETURN(0);
  PylRoute* block = nullptr;
  if (!pylRouteAccess(handle, route, 0, &block)) PYL_RETURN(0);
  send->bridgeWorkflow = block->bridgeWorkflow;
  // A browse before this put must not make the put's reports look peeked.
  connection->ete.peeked = 0;
  keepBookkeeping(*send, *message);
  eteBeforePut(handle, *connection, *send, *message);
  HPYLILS* fromIls = send->putOptions ? &send->putOptions->hFromILS : nullptr;
  if (fromIls) connection->transportData.fromIls = *fromIls;
  const int32_t put = pylCorePutMessage(route, *block, send, message);
  if (fromIls) *fromIls = connection->transportData.fromIls;
  if (put) eteAfterPut(handle, *connection, *send, *message);
  PYL_RETURN(put);
}
