/*
 * Finds the first route of a workflow block whose layout is told only by its leading 32-bit word.
 * That word selects the typed layout, and one template path then checks the route count and copies
 * route 0 into the caller's record. A null block, an unlisted layout number and a workflow without
 * routes answer false and leave the record as it was.
 */
#include <cstring>

#include "ils_handler.h"
#include "pyl/pyl_workflow.h"

namespace {

// Every route layout begins with the same fields up to the flags.
template <class Route>
void readRoute(const Route& from, ZemIlsRoute& route) {
  route.type = from.Type;
  // A name may fill its field with no terminator, so the field size bounds the length.
  route.element.assign(from.TargetElement, strnlen(from.TargetElement, sizeof from.TargetElement));
  route.component.assign(from.TargetComponent,
                         strnlen(from.TargetComponent, sizeof from.TargetComponent));
  route.flags = from.Flags;
}

template <class Workflow>
bool firstOf(const void* workflow, ZemIlsRoute& route) {
  const auto* typed = static_cast<const Workflow*>(workflow);
  if (typed->RouteCount == 0) return false;
  readRoute(*pylWorkflowRoute(typed, 0), route);
  return true;
}

}  // namespace

bool zemIlsFirstRoute(const void* workflow, ZemIlsRoute& route) {
  if (workflow == nullptr) return false;
  switch (*static_cast<const uint32_t*>(workflow)) {
    case 5:
      return firstOf<PYLWFLOW_5>(workflow, route);
    case 4:
      return firstOf<PYLWFLOW_4>(workflow, route);
    case 3:
      return firstOf<PYLWFLOW_3>(workflow, route);
    default:
      return false;
  }
}
