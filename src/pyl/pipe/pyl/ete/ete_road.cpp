#include "ete/ete_road.h"

#include <cstring>

#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "ete/ete_reporting.h"
#include "ete/ete_trailer.h"
#include "ete/sm_exit_walk.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_workflow.h"
#include "trailers/send_receive_control.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kCloseHandleCallType = 13;  // the tag of a theme a get closes

uint32_t callType() {
  const PylThreadContext* context = pylContextAccess();
  return context ? context->callType : 0;
}

PylTheme* themeOf(HTHEME theme) { return handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE); }

// The theme is being closed while the scope lasts.
class ClosingMark {
 public:
  explicit ClosingMark(PylConnection& connection) : connection_(connection) {
    connection_.ete.closing = 1;
  }
  ~ClosingMark() { connection_.ete.closing = 0; }
  ClosingMark(const ClosingMark&) = delete;
  ClosingMark& operator=(const ClosingMark&) = delete;

 private:
  PylConnection& connection_;
};

// A get that closes its theme reports the close as its own event.
void reportClose(HPYL handle, PylConnection& connection, PylTheme& theme) {
  ClosingMark closing(connection);
  if (theme.ete.flags & PYLTHEME_ETE_BITS) pylEteSetTag(handle, &theme, kCloseHandleCallType);
  if (!(theme.ete.flags & PYLTHEME_ETE_REPORT)) return;
  int32_t& type = connection.ete.event.type;
  const int32_t previous = type;
  type = PYLETE_EVENT_CLOSE;
  pylEteReportEvent(handle, &theme);
  type = previous;
}

}  // namespace

void eteCheckRequestStatus(HPYL handle, PylConnection& connection, const PylSendControl& send) {
  if (!(send.flags & PYLSEND_REQUEST) || callType() != PYLCALLTYPE_PUTREQUEST) return;
  pylEteCheckStatus(handle, &connection.exits.details.SmCtrl);
}

void eteNameTheme(const PylConnection& connection, const PylSendControl& send, PylTheme& theme) {
  PYL_TRACE_FUNCTION("flags=%X", theme.ete.flags);
  PylEteInfo& ete = theme.ete;
  if (!ete.flags) return;
  if (send.service && !send.forwardService) copyFieldOf(ete.serviceName, send.service->ServiceName);
  copyField(ete.componentName, PYL_CLIENT_COMPONENT);
  const PYLSMCTRL_3& status = connection.exits.details.SmCtrl;
  copyFieldOf(ete.catcherName, status.Catcher);
  copyFieldOf(ete.tag, status.Tag);
  PYL_TRACE_NOTE("Ete Flags: %x Svc:%s Cmp:%s, Ctch:%s, Tag:%s", ete.flags, ete.serviceName,
                 ete.componentName, ete.catcherName, ete.tag);
}

void eteBeforePut(HPYL handle, PylConnection& connection, const PylSendControl& send,
                  const PYLMSG& message) {
  PylTheme* theme = themeOf(send.theme);
  if (!theme) return;
  PylEteInfo& ete = theme->ete;
  if (connection.elementType == PYL_ELEMENT_CLIENT) {
    ete.originId = connection.exits.smExitWords[0];
    ete.originSubId = connection.exits.smExitWords[1] & 0xFFFF;
    copyFieldOf(ete.originElement, connection.elementName);
  }
  if (message.Version >= PYLMSG_VERSION_3) copyFieldOf(ete.msgText, message.MsgName);
  if (ete.flags & PYLTHEME_ETE_BITS) {
    if (send.putOptions && (send.putOptions->Options & PYLPOPT_NEWTHEME)) ete.tag[0] = '\0';
    pylEteSetTag(handle, theme, callType());
  }
  if (!ete.flags) return;
  const char* queue = send.workflow && send.workflow->RouteCount
                          ? pylWorkflowRoute(send.workflow, 0)->TargetQueue
                          : nullptr;
  pylEteRecordEvent(handle, theme, pylEtePutEventType(connection.elementType, message.MsgType),
                    send.msgLength, &message, queue);
}

void eteAfterPut(HPYL handle, const PylConnection& connection, const PylSendControl& send,
                 const PYLMSG& message) {
  PylTheme* theme = themeOf(send.theme);
  if (!theme || !ete::hasSmExits(connection)) return;
  if (theme->ete.flags & PYLTHEME_ETE_REPORT) pylEteReportEvent(handle, theme);
  if (theme->ete.flags & PYLTHEME_PERFORMANCE)
    pylEteReportPerformance(handle, theme, &message, send.totalLength);
}

void eteStartReceive(PylConnection& connection, const PylReceiveControl& receive) {
  connection.ete.peeked = (receive.flags & PYLRECV_BROWSE) ? 1 : 0;
}

void eteAfterReceive(HPYL handle, PylConnection& connection, const PylReceiveControl& receive,
                     const PYLMSG& message) {
  PylTheme* theme = themeOf(receive.theme);
  if (!theme) return;
  theme->workflowRebuilt = 0;
  if (!ete::hasSmExits(connection)) return;
  const uint32_t flags = theme->ete.flags;
  const uint32_t call = callType();
  if (flags & PYLTHEME_ETE_REPORT) pylEteReportEvent(handle, theme);
  if (flags & PYLTHEME_PERFORMANCE)
    pylEteReportPerformance(handle, theme, &message, static_cast<uint32_t>(message.MsgLen));
  if (call == PYLCALLTYPE_GETRESPONSE && (flags & PYLETE_METHODS))
    pylEteReportAccumulated(handle, theme);
  const bool closes =
      receive.getOptions && (receive.getOptions->ReceiveOptions & PYLGOPT_CLOSETHEME);
  if (call == PYLCALLTYPE_GETREQUEST && closes) reportClose(handle, connection, *theme);
}

void eteThemeClosing(HPYL handle, HTHEME closed) {
  PylConnection* connection = resolveConnection(handle);
  PylTheme* theme = themeOf(closed);
  if (!connection || !theme || !(theme->ete.flags & PYLTHEME_ETE_BITS) ||
      !ete::hasSmExits(*connection))
    return;
  // A close, not a browse: the exits release the theme on the close mark alone.
  const uint32_t peeked = connection->ete.peeked;
  connection->ete.peeked = 0;
  {
    ClosingMark closing(*connection);
    pylEteSetTag(handle, theme, kCloseHandleCallType);
  }
  connection->ete.peeked = peeked;
}

}  // namespace pyl
