// In-flight reports: the connection's current event with the theme's
// end-to-end names, to every system-management exit in its level's form.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/zero_fill.h"
#include "ete/ete_event.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_reporting.h"
#include "ete/ete_trailer.h"
#include "ete/ete_workflows.h"
#include "ete/library_block.h"
#include "ete/report_record.h"
#include "ete/sm_exit_walk.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {
namespace {

constexpr int32_t kLastOldEvent = 18;           // exits below version 3 know events up to this one
constexpr uint32_t kClosedWorkflowSize = 1756;  // a one-route version 5 workflow

uint32_t inFlightVersion(uint32_t level) {
  if (level >= 5) return 4;
  return level == 4 ? 3 : 2;
}

// The two gaps between the record's fields, which no field write covers.
void zeroGaps(PYLETEINFLIGHT& r) {
  zeroGap(r, offsetof(PYLETEINFLIGHT, MsgFormatName) + PYL_NAME_FIELD,
          offsetof(PYLETEINFLIGHT, OriginId));
  zeroGap(r, offsetof(PYLETEINFLIGHT, OperationName) + PYL_NAME_FIELD,
          offsetof(PYLETEINFLIGHT, TagValue));
}

// Every byte of the record: each field, then the gaps between them.
void fillInFlight(const PylConnection& connection, const PylTheme& theme, bool putRequest,
                  PYLETEINFLIGHT& r) {
  const PylEteEvent& event = connection.ete.event;
  const PylEteInfo& ete = theme.ete;
  r.Version = 0;  // the version of each exit's level, set as it is called
  std::memcpy(r.ThemeId, theme.themeId, sizeof r.ThemeId);
  r.EventType = event.type;
  r.HopNumber = event.hopNumber;
  r.EventSeconds = connection.timeSeconds;
  r.EventMillis = connection.timeMillis;
  r.MsgLength = event.msgLength;
  r.MsgFormat = event.formatNumber;
  copyFieldOf(r.ServiceName, ete.serviceName);
  copyFieldOf(r.ComponentName, ete.componentName);
  copyFieldOf(r.QueueName, event.queueName);
  copyFieldOf(r.CatcherName, ete.catcherName);
  copyFieldOf(r.Tag, ete.tag);
  copyFieldOf(r.MsgFormatName, event.formatName);
  r.OriginId = ete.originId;
  r.OriginSubId = ete.originSubId;
  copyFieldOf(r.OriginElement, ete.originElement);
  copyFieldOf(r.MsgText, ete.msgText);
  const BusinessNames names =
      businessNamesOf(putRequest ? newWorkflowOf(theme) : themeWorkflowOf(theme));
  copyFieldOf(r.BusinessService, *names.service);
  copyFieldOf(r.BusinessFlow, *names.flow);
  copyFieldOf(r.OperationName, *names.operation);
  r.TagValue = ete.tagValue;
  zeroGaps(r);
}

// The workflow handed to the exits with the event, if any: the new one of a
// request, the rebuilt one of a response, or for a closed theme its
// workflow's service without routes (in the connection's kept block, held
// by closed).
const PYLWFLOW_5* reportedWorkflow(PylConnection& connection, const PylTheme& theme,
                                   bool putRequest, int32_t eventType,
                                   std::optional<ReportRecord>& closed) {
  if (putRequest) return newWorkflowOf(theme);
  if (eventType != PYLETE_EVENT_CLOSE) {
    if (theme.workflowRebuilt && callInProgressIs(PYLCALLTYPE_PUTRESPONSE))
      return themeWorkflowOf(theme);
    return nullptr;
  }
  const PYLWFLOW_5* workflow = themeWorkflowOf(theme);
  if (!workflow) return nullptr;
  const auto size = static_cast<uint32_t>(
      std::min<size_t>(kClosedWorkflowSize, pylWorkflowSize5(workflow->RouteCount)));
  closed.emplace(connection, ReportKind::ClosedWorkflow);
  if (!closed->allocate(kClosedWorkflowSize, size)) return nullptr;
  copyBytes(closed->get(), workflow, size);
  closed->as<PYLWFLOW_5>()->RouteCount = 0;
  return closed->as<PYLWFLOW_5>();
}

}  // namespace
}  // namespace pyl::ete

using namespace pyl;

int32_t pylEteReportEvent(HPYL handle, PylTheme* theme) {
  PYL_CORE_FUNCTION(fid::EteReportEvent, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !theme) PYL_RETURN(0);
  // Without an exit to hand it to, the record is made only for the trace.
  if (!ete::hasSmExits(*connection) && !pylTrace.on()) PYL_RETURN(1);
  const HPYL owner = connectionHandle(*connection);
  ete::ReportRecord block(*connection, ete::ReportKind::InFlight);
  // Written whole by fillInFlight.
  if (!block.allocate(sizeof(PYLETEINFLIGHT), sizeof(PYLETEINFLIGHT))) PYL_RETURN(0);
  auto& record = *block.as<PYLETEINFLIGHT>();
  // The call in progress is looked up once for the record and its workflow.
  const bool putRequest = ete::callInProgressIs(PYLCALLTYPE_PUTREQUEST);
  ete::fillInFlight(*connection, *theme, putRequest, record);
  std::optional<ete::ReportRecord> closed;
  const PYLWFLOW_5* workflow =
      ete::reportedWorkflow(*connection, *theme, putRequest, record.EventType, closed);
  if (pylTrace.on()) RAS1_Dump(&pylTraceBlock_, __LINE__, &record, sizeof record, "InFlightData");
  int32_t result = 1;
  for (PylExitNode& node : ete::SmExits(*connection, PYLSMSLOT_IN_FLIGHT)) {
    const uint32_t level = ete::levelOf(node);
    record.Version = ete::inFlightVersion(level);
    const bool known = record.Version >= 3 || record.EventType <= ete::kLastOldEvent;
    ete::LibraryBlock converted(owner);
    void* given = const_cast<PYLWFLOW_5*>(workflow);
    if (workflow && level < 5 && known) {
      void* copy = nullptr;
      if (!pylCoreBuildWFlow(owner, workflow, level, &copy)) PYL_RETURN(0);
      converted.adopt(copy);
      given = copy;
    }
    if (!known) continue;
    result = ete::callSmSlot<PYLSMINFLIGHTFUNC>(fid::EteReportEvent, node, PYLSMSLOT_IN_FLIGHT,
                                                &record, given);
    if (!result) break;
  }
  PYL_RETURN(result);
}
