// The queue of an exception-message service.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/route_names.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "directory/directory_lookups.h"
#include "directory/environment_data.h"
#include "exceptions/ems_delivery.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"
#include "saq/bss1.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kServiceQueueAccess = 0x1;
constexpr uint32_t kOwnQueueManagerAccess = 0x11;

// Nulls the caller's pointer as well, so a second release does nothing and the variable can be
// filled again.
void releaseWorkflow(PYLWFLOW_5*& workflow) {
  if (workflow) pylBufferRelease(0, workflow);
  workflow = nullptr;
}

// The definition starts zeroed and at most one byte less than the field is copied, so the name
// stays null-terminated; a longer name is cut, not refused.
int32_t openRoute(HPYL handle, std::string_view routeName, uint32_t access, HSTOREQ* queue) {
  PYLQROUTEDEF definition{};
  definition.Signature = PYLQROUTEDEF_SIGNATURE;
  definition.Options = access;
  std::memcpy(definition.RouteName, routeName.data(),
              std::min(routeName.size(), sizeof definition.RouteName - 1));
  return pylQueueAccess(handle, &definition, queue);
}

// The service's workflow and the queue of its first route.
bool openServiceQueue(HPYL handle, PylConnection& connection, const char* serviceName,
                      HSTOREQ* queue, PYLWFLOW_5*& workflow) {
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "", 0};
  copyField(service.ServiceName, serviceName ? serviceName : "");
  if (!pylServiceLookUp(handle, &service, PYLSVC_NO_REPLY | PYLSVC_EXCEPTION_SERVICE,
                        &connection.exits.details.SmCtrl, &workflow))
    return false;
  // Route 0 is read below, so a service without routes is reported as unknown. Here and after a
  // failed open the workflow stays set, and the caller has to release it.
  if (workflow->RouteCount == 0) {
    PYL_RECORD_CORE_ERROR(PYLRC_UNKNOWN_SERVICE, 1, PYLETYPE_ERROR, service.ServiceName);
    return false;
  }
  return openRoute(handle, routeNameText(pylWorkflowRoute(workflow, 0)->TargetQueue),
                   kServiceQueueAccess, queue) != 0;
}

// A workflow of one server route to the queue, every other field clear.
bool oneRouteWorkflow(HPYL handle, std::string_view routeName, PYLWFLOW_5*& workflow) {
  if (!pylReallocateWorkflow(handle, nullptr, 1, &workflow)) return false;
  PYLWROUTE_4& route = *pylWorkflowRoute(workflow, 0);
  route.Type = PYL_APPTYPE_SERVER;
  std::memcpy(route.TargetQueue, routeName.data(),
              std::min(routeName.size(), sizeof route.TargetQueue - 1));
  return true;
}

// The fallback when the service itself cannot be reached: it yields both the queue and a workflow
// made up for it, or neither.
bool openOwnQueueManagerQueue(HPYL handle, PylConnection& connection, HSTOREQ* queue,
                              PYLWFLOW_5*& workflow) {
  const std::string route = routeOnOwnQueueManager(connection, exceptionServiceName(connection));
  if (!openRoute(handle, route, kOwnQueueManagerAccess, queue)) return false;
  // Reached only with the queue open, so a fallback that fails to open it keeps the recorded
  // errors for the caller.
  clearRecordedErrors(*connection.context);
  if (oneRouteWorkflow(handle, route, workflow)) return true;
  // The open queue is given up when its workflow cannot be built, and the handle zeroed so that
  // the caller does not hold a closed one.
  pylQueueDisconnect(*queue, 0);
  *queue = 0;
  return false;
}

}  // namespace

// For queue EMS, queue manager QM1, subnet NET and a transport named T the result is
// EMS@QM1@NET@T. If the input queue's name does not split, the queue manager part stays empty but
// keeps its place: EMS@@NET@T.
std::string routeOnOwnQueueManager(const PylConnection& connection, std::string_view queue) {
  RouteNameParts parts;
  const bool split = splitRouteName(routeNameText(connection.exits.details.InputQueue), parts);
  std::string route = std::string(queue) + "@" +
                      std::string(split ? parts.queueManager : std::string_view()) + "@" +
                      connection.subnet;
  const std::string_view transport = transportName(connection.transportType);
  if (!transport.empty()) route += "@" + std::string(transport);
  return route;
}

// An empty PYLEMS counts as not set. The node's field is read up to its size at most, so it need
// not end in a null; without environment data the name is empty.
std::string exceptionServiceName(const PylConnection& connection) {
  if (const char* set = BSS1_GetEnv("PYLEMS", nullptr); set && *set) return set;
  const PylEnvironmentData* data = connection.context->environmentData;
  if (!data) return {};
  return std::string(data->node.ExceptionService,
                     strnlen(data->node.ExceptionService, sizeof data->node.ExceptionService));
}

}  // namespace pyl

using namespace pyl;

int32_t pylCoreEMSAccess(HPYL handle, const char* serviceName, HSTOREQ* queue,
                         PYLWFLOW_5** workflow) {
  PYL_CORE_FUNCTION(fid::CoreEMSAccess, "hPyl=%X service=%s", handle,
                    serviceName ? serviceName : "");
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !queue) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Connection or queue handle pointer is invalid");
    PYL_RETURN(0);
  }
  *queue = 0;
  PYLWFLOW_5* found = nullptr;
  if (!openServiceQueue(handle, *connection, serviceName, queue, found)) {
    // The look-up may have succeeded and only the open failed, so a workflow can be held here; it
    // has to go before the fallback stores its own in the same variable.
    releaseWorkflow(found);
    // Only an error profile's actions may fall back: an application's own
    // put names its service and must hear that it is unknown.
    if (!(connection->context->callState & PYLCALLSTATE_PROFILE_ACTIONS) ||
        !openOwnQueueManagerQueue(handle, *connection, queue, found))
      PYL_RETURN(0);
  }
  if (workflow)
    *workflow = found;
  else
    releaseWorkflow(found);
  PYL_RETURN(1);
}
