#include "core/route_handles.h"

#include <cerrno>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

PylRoute* routeBlock(HSTOREQ route) { return handleBlock<PylRoute>(route, PYL_ROUTE_SIGNATURE); }

PylRouteList& listOf(PylConnection& connection, const PylRoute& route) {
  return route.disabled ? connection.disabledRoutes : connection.enabledRoutes;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylRouteAlloc(HPYL handle, PylRoute** block, HSTOREQ* route) {
  PYL_CORE_FUNCTION(fid::RouteAlloc, "hPyl=%X", handle);
  void* memory = nullptr;
  if (!pylBufferAlloc(handle, 0, sizeof(PylRoute), &memory)) PYL_RETURN(0);
  auto* created = static_cast<PylRoute*>(memory);
  created->signature = PYL_ROUTE_SIGNATURE;
  created->connection = handle;
  HSTOREQ h = handleForNewBlock(created, PYL_ROUTE_SIGNATURE);
  if (h == 0) PYL_RETURN(0);
  *block = created;
  *route = h;
  PYL_RETURN(1);
}

int32_t pylRouteAccess(HPYL handle, HSTOREQ route, uint32_t flags, PylRoute** block) {
  PYL_CORE_STEP(fid::RouteAccess, "hPyl=%X route=%X flags=%X", handle, route, flags);
  PylRoute* found = routeBlock(route);
  if (!found) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_ROUTE, 1, PYLETYPE_ERROR, "Invalid Route structure");
    PYL_RETURN(0);
  }
  if (found->connection != handle) {
    PYL_RECORD_CORE_ERROR(PYLRC_CONTEXT_MISMATCH, 2, PYLETYPE_ERROR,
                          "Route does not belong to this context");
    PYL_RETURN(0);
  }
  if (!(flags & PYLROUTE_ACCEPT_DISABLED) && found->disabled) {
    PYL_RECORD_CORE_ERROR(PYLRC_HANDLE_BROKEN, 3, PYLETYPE_ERROR, "Route disabled");
    PYL_RETURN(0);
  }
  *block = found;
  PYL_RETURN(1);
}

void pylRouteRegister(HSTOREQ route) {
  PYL_CORE_FUNCTION(fid::RouteRegister, "route=%X", route);
  PylRoute* block = routeBlock(route);
  PylConnection* connection = block ? resolveConnection(block->connection) : nullptr;
  if (!connection) return;
  ScopedMutexWait lock(connection->mutex);
  if (!lock.held()) return;
  PylRouteList& list = listOf(*connection, *block);
  block->previous = list.tail;
  block->next = 0;
  if (PylRoute* tail = routeBlock(list.tail))
    tail->next = route;
  else
    list.head = route;
  list.tail = route;
}

void pylRouteDeRegister(HPYL handle, HSTOREQ route) {
  PYL_CORE_FUNCTION(fid::RouteDeRegister, "hPyl=%X route=%X", handle, route);
  PylConnection* caller = resolveConnection(handle);
  PylRoute* block = routeBlock(route);
  PylConnection* owner = block ? resolveConnection(block->connection) : nullptr;
  if (!caller || !owner) return;
  bool take = !(caller == owner && contextIsTerminating(*caller->context));
  ScopedMutexWait lock(owner->mutex, take);
  if (!lock.held()) return;
  PylRouteList& list = listOf(*caller, *block);
  if (PylRoute* next = routeBlock(block->next))
    next->previous = block->previous;
  else
    list.tail = block->previous;
  if (PylRoute* previous = routeBlock(block->previous))
    previous->next = block->next;
  else
    list.head = block->next;
}

void pylRouteRelease(HPYL handle, HSTOREQ route) {
  PYL_CORE_FUNCTION(fid::RouteRelease, "hPyl=%X route=%X", handle, route);
  PylRoute* block = routeBlock(route);
  if (!block) return;
  if (block->bridgeWorkflow) {
    pylBufferRelease(0, block->bridgeWorkflow);
    block->bridgeWorkflow = nullptr;
  }
  block->signature = 0;
  block->connection = 0;
  pylBufferRelease(handle, block);
}
