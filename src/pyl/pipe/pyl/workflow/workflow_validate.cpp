
/*
 * Decides whether the routes of a workflow may be used together under the given flags, and unifies
 * their code pages when they may. pylValidateWorkflow selects the layout by version, and
 * validateRoutes then walks the routes once, checking name and type of each and stopping at the
 * first refusal. checkRouteType holds the rules and returns a numbered refusal, which is recorded
 * as the error position. An accepted workflow can come back changed, because one code page of zero
 * sets them all to "0".
 */
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/route_names.h"
#include "oslayer/ascii_text.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

// The fields validation reads, the same in the version 5 and 4 layouts.
struct RouteView {
  int32_t type;
  uint32_t flags;
  const char* targetQueue;
  // Not const, unlike the queue: validation writes the unified code page back into the workflow
  // through this pointer.
  char* targetCodePage;
};

template <class Workflow>
RouteView viewOf(Workflow* workflow, uint32_t index) {
  auto* route = pylWorkflowRoute(workflow, index);
  return {route->Type, route->Flags, route->TargetQueue, route->TargetCodePage};
}

struct SubnetAndTransport {
  std::string_view subnet;
  int32_t transport = PYL_TRANSPORT_UNKNOWN;
};

// A name that cannot be split gives an empty subnet and the unknown transport.
SubnetAndTransport locationOf(const char* routeName) {
  pyl::RouteNameParts parts;
  if (!pyl::splitRouteName(pyl::routeNameText(routeName), parts)) return {};
  return {parts.subnet, pyl::transportNumber(parts.transport)};
}

// Transports are compared by number and subnets without regard to case, so NET and net on the same
// transport match. The sizes are compared first because the text comparison runs over a single
// length.
bool sameLocation(const char* a, const char* b) {
  SubnetAndTransport left = locationOf(a);
  SubnetAndTransport right = locationOf(b);
  return left.transport == right.transport && left.subnet.size() == right.subnet.size() &&
         osl::asciiCaseCompareN(left.subnet.data(), right.subnet.data(), left.subnet.size()) == 0;
}

// Position and text of the first rule a route breaks, or position 0.
struct Refusal {
  int position;
  const char* text;
};

// Returns the first rule broken, so the order of the tests decides the position reported. next is
// used only when the route is not the last.
Refusal checkRouteType(uint32_t flags, const RouteView& route, uint32_t index, uint32_t count,
                       const RouteView* next) {
  bool last = index + 1 == count;
  bool bridgeRoute = flags & PYLWF_BRIDGE;
  bool transformRoute = flags & PYLWF_TRANSFORMATION;
  switch (route.type) {
    case PYL_APPTYPE_SERVER:
      if (bridgeRoute) return {3, "Unexpected server in bridge route"};
      if (transformRoute && (route.flags & PYLWROUTE_RESTRICTED_MSGS))
        return {4, "Transformation server contains restricted msg list"};
      return {0, nullptr};
    case PYL_APPTYPE_BRIDGE:
      // Position 2 stands for two cases: a bridge outside a bridge route, and a bridge with a
      // restricted message list inside one.
      if (!bridgeRoute || (route.flags & PYLWROUTE_RESTRICTED_MSGS))
        return {2, "Unexpected bridge route in workflow"};
      return {0, nullptr};
    case PYL_APPTYPE_CLIENT:
    case PYL_APPTYPE_NATIVE_CLIENT:
      if (!last || bridgeRoute || transformRoute)
        return {1, "Client must be last in chain and not in a bridge or transformation route"};
      return {0, nullptr};
    case PYL_APPTYPE_NATIVE_SERVER:
      if (bridgeRoute || transformRoute)
        return {5, "Native server not allowed in bridge or transform route"};
      // Besides the last place, only the one directly before a final PYL_APPTYPE_CLIENT is
      // accepted. With two routes, index 0 gives 0 + 2 == 2, but a native client behind it is
      // still refused.
      if (!last && !(index + 2 == count && next->type == PYL_APPTYPE_CLIENT))
        return {6, "Native server must be the last server in route"};
      if (!last && !sameLocation(route.targetQueue, next->targetQueue))
        return {7, "Native servers must reside on same subnet as client to send response"};
      return {0, nullptr};
    default:
      return {8, "Unknown component type"};
  }
}

// An empty workflow passes, as no route can break a rule. Code pages are rewritten only after the
// whole walk, so a refused workflow stays unchanged.
template <class Workflow>
int32_t validateRoutes(HPYL handle, uint32_t flags, Workflow* workflow) {
  uint32_t count = workflow->RouteCount;
  bool anyCodePageZero = false;
  for (uint32_t i = 0; i < count; ++i) {
    RouteView route = viewOf(workflow, i);
    bool lastRoute = i + 1 == count;
    // The name is checked before the type, so a route wrong in both ways is reported for its name.
    if ((flags & PYLWF_CHECK_NAMES) && !((flags & PYLWF_SKIP_LAST_NAME) && lastRoute) &&
        !pylRouteCheckName(handle, route.targetQueue, 0))
      return 0;
    // The extra zero byte terminates the text even when the field is filled to its end, as atol
    // needs.
    char codePage[PYL_NAME_FIELD] = {};
    std::memcpy(codePage, route.targetCodePage, PYL_NAME_FIELD - 1);
    // atol also gives 0 for empty text and for text that does not start with a number, so "abc"
    // counts like "0".
    if (std::atol(codePage) == 0) anyCodePageZero = true;
    // The last route has no successor, so an all-zero view stands in and nothing is read past the
    // route list.
    RouteView next = lastRoute ? RouteView{} : viewOf(workflow, i + 1);
    Refusal refusal = checkRouteType(flags, route, i, count, &next);
    if (refusal.position != 0) {
      PYL_RECORD_CORE_ERROR(PYLRC_NOT_SUPPORTED, refusal.position, PYLETYPE_ERROR, refusal.text);
      return 0;
    }
  }
  if (anyCodePageZero) {
    for (uint32_t i = 0; i < count; ++i) {
      char* codePage = viewOf(workflow, i).targetCodePage;
      // Clears the whole field, so "850" becomes "0" with no old digits behind it.
      std::memset(codePage, 0, PYL_NAME_FIELD);
      codePage[0] = '0';
    }
  }
  return 1;
}

}  // namespace

int32_t pylValidateWorkflow(HPYL handle, uint32_t flags, PYLWFLOW_5* workflow) {
  PYL_CORE_FUNCTION(pyl::fid::ValidateWorkflow, "hPyl=%X flags=%X", handle, flags);
  // Without one of these three flags the workflow is accepted unread, whatever its version.
  // PYLWF_SKIP_LAST_NAME alone does not start a check.
  if (!(flags & (PYLWF_TRANSFORMATION | PYLWF_BRIDGE | PYLWF_CHECK_NAMES))) PYL_RETURN(1);
  switch (workflow->Version) {
    case 5:
      PYL_RETURN(validateRoutes(handle, flags, workflow));
    case 4:
      PYL_RETURN(validateRoutes(handle, flags, reinterpret_cast<PYLWFLOW_4*>(workflow)));
    default:
      PYL_RECORD_CORE_ERROR(PYLRC_NOT_SUPPORTED, 1, PYLETYPE_ERROR,
                            "Workflow must be Dax3.0 or above");
      PYL_RETURN(0);
  }
}
