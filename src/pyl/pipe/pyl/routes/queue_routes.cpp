// Opening and closing the routes of the queue layer.
#include <cstring>
#include <string>

#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/name_field.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "core/route_names.h"
#include "core/thread_context.h"
#include "directory/directory_lookups.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The longest storage-queue name: a NUL must come within 50 characters.
inline constexpr size_t PYL_STORAGE_QUEUE_MAX = 49;

// Top-level calls name the queue they work on in the call record, so that
// error reports can.
void noteQueueName(std::string_view name) {
  PylThreadContext* context = pylContextAccess();
  if (!context || context->callState != 0 || !callRecordOf(context)) return;
  char(&field)[PYL_PROFILE_NAME_SIZE] = callRecordOf(context)->QueueName;
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
}

bool storageQueueNameAccepted(const char (&queue)[PYLXPORT_NAME + 1]) {
  size_t length = strnlen(queue, PYL_STORAGE_QUEUE_MAX + 1);
  if (length <= PYL_STORAGE_QUEUE_MAX && !std::memchr(queue, '@', length)) return true;
  std::string text(queue, strnlen(queue, PYLXPORT_NAME));
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 1, PYLETYPE_ERROR, text.c_str());
  return false;
}

// A name longer than the field is refused: cut, it would name another
// queue.
bool copyRouteField(char (&field)[PYLQROUTE_NAME], std::string_view text) {
  if (text.size() > sizeof field) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 2, PYLETYPE_ERROR, std::string(text).c_str());
    return false;
  }
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), text.size());
  return true;
}

// The name a route is opened under: its own, or the queue of the bridge
// that leads to its subnet. Empty with the error recorded.
std::string nameToOpen(HPYL handle, PylConnection& connection, PylRoute& route) {
  std::string_view routeName = routeNameText(route.routeName);
  RouteNameParts parts;
  if (!splitRouteName(routeName, parts)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 2, PYLETYPE_ERROR, std::string(routeName).c_str());
    return {};
  }
  if (connection.elementType == PYL_ELEMENT_BRIDGE ||
      isConnectionSubnet(connection, transportNumber(parts.transport), parts.subnet))
    return std::string(routeName);
  char bridged[PYL_NAME_FIELD];
  copyNameCutFill(bridged, route.routeName);
  if (!pylBridgeLookUp(handle, bridged, &route)) return {};
  const PYLWFLOW_5* workflow = route.bridgeWorkflow;
  if (!workflow || workflow->RouteCount < 1) {
    PYL_RECORD_CORE_ERROR(PYLRC_ROUTING_FAILURE, 3, PYLETYPE_ERROR,
                          "Bridge workflow holds no route");
    return {};
  }
  route.kind = 0;
  const char* target = workflow->Routes[0].TargetQueue;
  return std::string(target, strnlen(target, PYL_ROUTE_NAME_MAX));
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylQueueOpen(HPYL handle, const PYLROUTEDEF* definition, HSTOREQ* queue) {
  PYL_CORE_FUNCTION(fid::QueueOpen, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !definition || !queue) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Route handle/definition pointer is NULL");
    PYL_RETURN(0);
  }
  if (!storageQueueNameAccepted(definition->QueueName)) PYL_RETURN(0);
  std::string routeName = std::string(definition->QueueName) + "@" +
                          std::string(inputQueueManager(*connection)) + "@" + connection->subnet +
                          "@" + std::string(transportName(connection->transportType));
  noteQueueName(routeName);
  PYLQROUTEDEF route{};
  route.Signature = PYLQROUTEDEF_SIGNATURE;
  route.Options = definition->Options;
  if (!copyRouteField(route.RouteName, routeName)) PYL_RETURN(0);
  if (definition->Version >= 2 &&
      !copyRouteField(route.ModelQueue,
                      std::string_view(definition->ModelQueue,
                                       strnlen(definition->ModelQueue, PYLQROUTE_NAME))))
    PYL_RETURN(0);
  PYL_RETURN(pylQueueAccess(handle, &route, queue));
}

int32_t pylQueueAccess(HPYL handle, const PYLQROUTEDEF* definition, HSTOREQ* route) {
  PYL_CORE_FUNCTION(fid::QueueAccess, "hPyl=%X", handle);
  if (!definition || !route) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Route handle/definition pointer is NULL");
    PYL_RETURN(0);
  }
  PylRoute* block = nullptr;
  HSTOREQ created = 0;
  if (!pylRouteAlloc(handle, &block, &created)) PYL_RETURN(0);
  if (!pylQueueConnect(handle, definition, created)) {
    pylRouteRelease(handle, created);
    PYL_RETURN(0);
  }
  pylRouteRegister(created);
  *route = created;
  PYL_RETURN(1);
}

int32_t pylQueueConnect(HPYL handle, const PYLQROUTEDEF* definition, HSTOREQ route) {
  PYL_CORE_FUNCTION(fid::QueueConnect, "hPyl=%X route=%X", handle, route);
  if (pylTrace.on())
    RAS1_Dump(&pylTraceBlock_, __LINE__, definition, sizeof *definition, "Route Definition");
  PylConnection* connection = resolveConnection(handle);
  auto* block = handleBlock<PylRoute>(route, PYL_ROUTE_SIGNATURE);
  if (!connection || !block) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_ROUTE, 1, PYLETYPE_ERROR, "Invalid Route structure");
    PYL_RETURN(0);
  }
  block->kind = definition->Kind;
  block->openOptions = definition->Options;
  copyNameCutFill(block->routeName, definition->RouteName);
  copyNameCutFill(block->modelQueue, definition->ModelQueue);
  std::string opened = nameToOpen(handle, *connection, *block);
  RouteNameParts parts;
  if (opened.empty()) PYL_RETURN(0);
  if (!splitRouteName(opened, parts)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 2, PYLETYPE_ERROR, opened.c_str());
    PYL_RETURN(0);
  }
  std::string qualified = std::string(parts.queue) + "@" + std::string(parts.queueManager);
  std::memset(block->qualifiedName, 0, sizeof block->qualifiedName);
  std::memcpy(block->qualifiedName, qualified.data(),
              std::min(qualified.size(), sizeof block->qualifiedName - 1));
  block->transport = transportNumber(parts.transport);
  noteQueueName(opened);
  if (!(block->openOptions & PYLQOPEN_ACCESS)) PYL_RETURN(1);
  PYL_RETURN(pylXportOpen(handle, route, block->openOptions));
}

int32_t pylQueueDisconnect(HSTOREQ route, uint32_t flags) {
  PYL_CORE_FUNCTION(fid::QueueDisconnect, "route=%X flags=%X", route, flags);
  auto* found = handleBlock<PylRoute>(route, PYL_ROUTE_SIGNATURE);
  const HPYL handle = found ? found->connection : 0;
  PylRoute* block = nullptr;
  if (!pylRouteAccess(handle, route, PYLROUTE_ACCEPT_DISABLED, &block)) PYL_RETURN(0);
  if ((block->openOptions & PYLQOPEN_ACCESS) && !pylXportClose(route)) PYL_RETURN(0);
  block->openOptions = 0;
  pylRouteDeRegister(handle, route);
  if (flags & PYLQDISC_KEEP_DISABLED) {
    block->disabled = 1;
    pylRouteRegister(route);
  } else {
    pylRouteRelease(handle, route);
  }
  PYL_RETURN(1);
}

void pylQueueClose(HPYL handle, HSTOREQ* queue) {
  PYL_CORE_FUNCTION(fid::QueueClose, "hPyl=%X", handle);
  if (queue && pylQueueDisconnect(*queue, 0)) *queue = 0;
}
