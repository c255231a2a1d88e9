// Ending all routes of a connection.
#include <cstring>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/route_handles.h"
#include "routes/queue_layer.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

void terminateList(HPYL handle, PylRouteList& list, uint32_t flags) {
  while (list.head) {
    const HSTOREQ head = list.head;
    PylRoute* block = nullptr;
    if (!pylRouteAccess(handle, head, PYLROUTE_ACCEPT_DISABLED, &block)) {
      list = PylRouteList{};
      return;
    }
    char deleteName[PYL_NAME_FIELD] = {};
    const bool deleteQueue = block->openOptions & PYLROUTE_OPEN_DELETE;
    if (deleteQueue) std::memcpy(deleteName, block->routeName, sizeof deleteName);
    if (!pylQueueDisconnect(head, flags)) {
      // The routes left in this list are abandoned.
      list = PylRouteList{};
      return;
    }
    if (deleteQueue) pylQueueDelete(handle, deleteName, PYLQDEL_LEAVE_DISABLED);
  }
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylRouteTerminate(HPYL handle, uint32_t flags) {
  PYL_CORE_FUNCTION(fid::RouteTerminate, "hPyl=%X flags=%X", handle, flags);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) return;
  terminateList(handle, connection->enabledRoutes, flags);
  if (!(flags & PYLQDISC_KEEP_DISABLED)) terminateList(handle, connection->disabledRoutes, flags);
}
