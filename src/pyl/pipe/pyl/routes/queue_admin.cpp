// Deleting queues and ending units of work through the queue layer.
#include <cstring>
#include <string>

#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/name_field.h"
#include "core/record_error.h"
#include "core/route_names.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"
#include "routes/route_cache.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

int32_t pylQueueDelete(HPYL handle, const char* routeName, uint32_t flags) {
  PYL_CORE_FUNCTION(fid::QueueDelete, "hPyl=%X name=%.132s flags=%X", handle,
                    routeName ? routeName : "", flags);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !routeName) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 2, PYLETYPE_ERROR,
                          "Route name or connection is invalid");
    PYL_RETURN(0);
  }
  char name[PYL_NAME_FIELD] = {};
  std::memcpy(name, routeName, strnlen(routeName, PYL_ROUTE_NAME_MAX));
  if (connection->context->callState == 0 && callRecordOf(connection->context))
    std::memcpy(callRecordOf(connection->context)->QueueName, name, PYL_ROUTE_NAME_MAX);
  char cut[PYL_NAME_FIELD];
  copyNameCutFill(cut, name);
  RouteNameParts parts;
  if (!splitRouteName(routeNameText(cut), parts) ||
      !isConnectionSubnet(*connection, transportNumber(parts.transport), parts.subnet)) {
    PYL_RECORD_CORE_ERROR(PYLRC_NON_LOCALQ, 1, PYLETYPE_ERROR, cut);
    PYL_RETURN(0);
  }
  if (connection->routeCache.routesDisabled && !(flags & PYLQDEL_LEAVE_DISABLED) &&
      !pylCacheRouteEnable(handle))
    PYL_RETURN(0);
  const int32_t transport = connection->exits.details.ConnectType == PYLCONNECT_TYPE_BMQ
                                ? PYL_TRANSPORT_BMQ
                                : transportNumber(parts.transport);
  std::string qualified = std::string(parts.queue) + "@" + std::string(parts.queueManager);
  if (pylXportDelete(handle, qualified.c_str(), transport)) PYL_RETURN(1);
  pylCacheRouteDisableOnLostTransport(handle);
  PYL_RETURN(0);
}

int32_t pylQueueSyncpoint(HPYL handle, uint32_t syncType, PYLSYNC* sync) {
  PYL_CORE_STEP(fid::QueueSyncpoint, "hPyl=%X type=%u", handle, syncType);
  if (pylXportSyncpoint(handle, syncType, sync)) PYL_RETURN(1);
  pylCacheRouteDisableOnLostTransport(handle);
  PYL_RETURN(0);
}
