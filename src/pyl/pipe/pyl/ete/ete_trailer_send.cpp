// The end-to-end trailer of an outgoing message: its size, then its bytes
// in the place the trailer block reserved.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "ete/ete_event.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_trailer.h"
#include "ete/ete_wire.h"
#include "ete/on_demand.h"
#include "ete/trailer_header_memo.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/send_receive_control.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {
namespace {

constexpr uint32_t kLevelWithoutWorkflow = 200;

[[gnu::always_inline]] inline std::string_view name(const char (&field)[PYL_NAME_FIELD]) {
  return std::string_view(field, fieldLength(field, kMaxName));
}

bool carriesComponents(uint32_t flags) { return flags & (PYLETE_METHOD2 | PYLTHEME_ETE_REPORT); }

bool isComponentRoute(const PYLWROUTE_4& route) { return route.Type == PYL_APPTYPE_SERVER; }

void planTrailer(const PylConnection& connection, const PylTheme& theme, const PYLWFLOW_5* workflow,
                 PylEteSendPlan& plan) {
  const PylEteInfo& ete = theme.ete;
  // The new event's texts are set only with its estimate.
  plan.header = TrailerHeader{};
  plan.catcher = plan.tag = plan.originElement = plan.msgText = std::string_view();
  plan.committed = plan.estimate = 0;
  const uint32_t level = workflow && workflow->RouteCount
                             ? static_cast<uint32_t>(pylWorkflowRoute(workflow, 0)->TargetRelease)
                             : kLevelWithoutWorkflow;
  const bool version2 = level >= kVersion2Level;
  const bool tracking = ete.flags & PYLTHEME_ETE_BITS;
  TrailerHeader& h = plan.header;
  h.version = version2 ? 2 : 1;
  h.headerLength = version2 ? kHeaderV2 : kHeaderV1;
  if (ete.flags & PYLTHEME_ETE_REPORT) plan.catcher = name(ete.catcherName);
  if (tracking) plan.tag = name(ete.tag);
  if (version2 && tracking) plan.originElement = name(ete.originElement);
  if (version2) plan.msgText = name(ete.msgText);
  h.catcherLength = static_cast<uint32_t>(plan.catcher.size());
  h.tagLength = static_cast<uint32_t>(plan.tag.size());
  h.originElementLength = static_cast<uint32_t>(plan.originElement.size());
  h.msgTextLength = static_cast<uint32_t>(plan.msgText.size());
  h.componentOffset =
      h.headerLength + h.catcherLength + h.tagLength + h.originElementLength + h.msgTextLength;
  if (carriesComponents(ete.flags) && workflow) {
    for (uint32_t i = 0; i < workflow->RouteCount; ++i) {
      const PYLWROUTE_4& route = *pylWorkflowRoute(workflow, i);
      if (!isComponentRoute(route)) continue;
      ++h.componentCount;
      h.componentsLength +=
          kComponentPrefix + static_cast<uint32_t>(name(route.TargetComponent).size());
    }
  }
  h.fixedLength = h.componentOffset + h.componentsLength;
  h.flags = ete.flags & PYLTHEME_ETE_BITS;
  h.hopNumber = ete.hopNumber;
  h.eventCount = ete.eventCount;
  h.originId = ete.originId;
  h.originSubId = ete.originSubId;
  if (ete.flags & PYLETE_METHODS) {
    plan.committed = ete.committedLength;
    if ((ete.flags & PYLETE_METHOD2) || callInProgressIs(PYLCALLTYPE_PUTREQUEST)) {
      plan.texts = currentEventTexts(connection, theme, workflow);
      plan.estimate = eventRecordLength(plan.texts);
    }
  }
}

// Texts are written in the code as they are copied; a local one is copied
// in line.
char* putIn(uint32_t code, char* at, std::string_view text) {
  if (code == PYLCODE_LOCAL) return put(at, text);
  if (!text.empty()) copyNormalised(at, text.data(), static_cast<uint32_t>(text.size()), code);
  return at + text.size();
}

char* writeStrings(char* at, const PylEteSendPlan& plan, uint32_t code) {
  for (std::string_view text : {plan.catcher, plan.tag, plan.originElement, plan.msgText})
    at = putIn(code, at, text);
  return at;
}

void writeComponents(char* at, const PylTheme& theme, const PYLWFLOW_5* workflow, uint32_t code) {
  if (!carriesComponents(theme.ete.flags) || !workflow) return;
  for (uint32_t i = 0; i < workflow->RouteCount; ++i) {
    const PYLWROUTE_4& route = *pylWorkflowRoute(workflow, i);
    if (!isComponentRoute(route)) continue;
    const std::string_view component = name(route.TargetComponent);
    writeHexIn(code, at, kComponentPrefix, static_cast<uint32_t>(component.size()));
    at = putIn(code, at + kComponentPrefix, component);
  }
}

struct SendParties {
  PylConnection* connection;
  PylTheme* theme;
};

SendParties partiesOf(HPYL handle, const PylSendControl* send) {
  return {resolveConnection(handle),
          send ? handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE) : nullptr};
}

}  // namespace
}  // namespace pyl::ete

using namespace pyl;

int32_t pylEteTrailerSize(HPYL handle, const PylSendControl* send, uint32_t* size,
                          PylEteSendPlan* kept) {
  PYL_CORE_FUNCTION(fid::EteTrailerSize, "hPyl=%X send=%p", handle, static_cast<const void*>(send));
  *size = 0;
  const ete::SendParties parties = ete::partiesOf(handle, send);
  if (!parties.connection || !parties.theme) PYL_RETURN(0);
  // A plan of its own only for a caller that keeps none.
  ete::OnDemand<PylEteSendPlan> local;
  PylEteSendPlan& plan = kept ? *kept : local.make();
  ete::planTrailer(*parties.connection, *parties.theme, send->workflow, plan);
  const uint32_t fixed = plan.header.fixedLength + plan.committed;
  PYL_TRACE_NOTE("EteTrlSize = %d", static_cast<int32_t>(fixed));
  if (uint64_t{fixed} + plan.estimate >= ete::kTrailerLimit) {
    *size = fixed;
    PYL_RETURN(0);
  }
  *size = fixed + plan.estimate;
  PYL_RETURN(1);
}

int32_t pylEteBuildTrailer(HPYL handle, const PylSendControl* send, uint32_t size, char* trailer,
                           int32_t addEvent, PylEteSendPlan* given, uint32_t code) {
  PYL_CORE_FUNCTION(fid::EteBuildTrailer, "hPyl=%X size=%u add=%d", handle, size, addEvent);
  if (code > PYLCODE_EBCDIC) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 2, PYLETYPE_ERROR, "Invalid CodePage");
    PYL_RETURN(0);
  }
  const ete::SendParties parties = ete::partiesOf(handle, send);
  if (!parties.connection || !parties.theme || !trailer) PYL_RETURN(0);
  PylTheme& theme = *parties.theme;
  PylEteInfo& info = theme.ete;
  ete::OnDemand<PylEteSendPlan> local;
  PylEteSendPlan& plan = given ? *given : local.make();
  if (!given) ete::planTrailer(*parties.connection, theme, send->workflow, plan);
  const uint32_t fixed = plan.header.fixedLength;
  if (size < fixed) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR,
                          "End-to-end trailer larger than its room");
    PYL_RETURN(0);
  }
  ete::writeStrings(trailer + plan.header.headerLength, plan, code);
  ete::writeComponents(trailer + plan.header.componentOffset, theme, send->workflow, code);
  plan.header.totalLength = size;
  ete::writeKeptTrailerHeader(parties.connection->ete, trailer, plan.header, code);

  const bool carriesDetail = info.flags & PYLETE_METHODS;
  if (carriesDetail && addEvent) {
    const uint32_t needed = info.committedLength + plan.estimate;
    if (needed && !ete::reserveDetail(handle, theme, needed)) PYL_RETURN(0);
    if (plan.estimate) pylEteBuildEvent(handle, send->workflow, &theme, &plan.texts);
  }
  // Only the room the size allotted is written, and none of it is left stale.
  const uint32_t room = size - fixed;
  const uint32_t carried = carriesDetail && info.data ? std::min(info.dataLength, room) : 0;
  // The detail's events are kept in the local code; a NUL is one in both.
  // The connection's details are the same but for their times.
  const char* detail = static_cast<const char*>(info.data);
  if (carried && code == PYLCODE_EBCDIC)
    normaliseRemembered(parties.connection->ete.sentCode, trailer + fixed, detail, carried);
  else if (carried)
    copyNormalised(trailer + fixed, detail, carried, code);
  std::memset(trailer + fixed + carried, 0, room - carried);
  if (pylTrace.on()) RAS1_Dump(&pylTraceBlock_, __LINE__, trailer, size, "EteTrailer");
  PYL_RETURN(1);
}
