// Queue services for exits: open, put and close as nested calls on the
// connection whose call invoked the exit.
#include "checks_profiles/parameter_checks.h"
#include "checks_profiles/profiles.h"
#include "core/core_trace.h"
#include "core/exit_service_call.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

// Call types of the matching function API calls.
inline constexpr uint32_t PYLCALLTYPE_QUEUE_OPEN = 17;
inline constexpr uint32_t PYLCALLTYPE_QUEUE_CLOSE = 18;
inline constexpr uint32_t PYLCALLTYPE_QUEUE_PUT = 20;
inline constexpr uint32_t PYL_MAX_ROUTEDEF_VERSION = 2;

bool queuePointerGiven(const HSTOREQ* queue, int32_t position) {
  if (queue) return true;
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, position, PYLETYPE_ERROR,
                        "Supplied queue handle pointer is NULL");
  return false;
}

}  // namespace

using namespace pyl;

int32_t pylQueueILSOpen(HPYL handle, PYLROUTEDEF* definition, HSTOREQ* queue) {
  PYL_CORE_FUNCTION(fid::QueueILSOpen, "hPyl=%X", handle);
  PYL_RETURN(runExitService(handle, PYLCALLTYPE_QUEUE_OPEN, [&](PylThreadContext&) {
    if (!definition || definition->Version > PYL_MAX_ROUTEDEF_VERSION) {
      PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_API,
                            "Invalid storageQ PYLROUTEDEF structure");
      return 0;
    }
    if (!queuePointerGiven(queue, 2)) return 0;
    return pylQueueOpen(handle, definition, queue);
  }));
}

int32_t pylQueueILSPut(HPYL handle, HSTOREQ queue, PYLPUTOPT* options, PYLSECDEF* security,
                       PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::QueueILSPut, "hPyl=%X queue=%X", handle, queue);
  PYL_RETURN(runExitService(handle, PYLCALLTYPE_QUEUE_PUT, [&](PylThreadContext& context) {
    PylRoute* route = nullptr;
    if (!pylRouteAccess(handle, queue, 0, &route)) return 0;
    PYLPUTCTL control{};
    control.pMessage = message;
    control.pPutOptions = options;
    const int32_t result =
        pylProfileOnPut(handle, &control) && pylCheckPutParms(handle, nullptr, &control, 0) &&
        pylQueuePut(handle, queue, control.pPutOptions, security, control.pMessage);
    pylProfilePutCleanUp(handle, &context, &control, message, options,
                         result ? control.pPutOptions : nullptr);
    return result;
  }));
}

int32_t pylQueueILSClose(HPYL handle, HSTOREQ* queue) {
  PYL_CORE_FUNCTION(fid::QueueILSClose, "hPyl=%X", handle);
  PYL_RETURN(runExitService(handle, PYLCALLTYPE_QUEUE_CLOSE, [&](PylThreadContext&) {
    if (!queuePointerGiven(queue, 1)) return 0;
    PylRoute* route = nullptr;
    if (!pylRouteAccess(handle, *queue, PYLROUTE_ACCEPT_DISABLED, &route)) return 0;
    pylQueueClose(handle, queue);
    return 1;
  }));
}
