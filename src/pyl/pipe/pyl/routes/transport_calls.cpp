#include "routes/transport_calls.h"

#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

namespace {

PylConnection* validConnection(PylConnection* connection) {
  if (!connection)
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 2, PYLETYPE_ERROR, "Supplied HPYL is invalid");
  return connection;
}

}  // namespace

PylConnection* transportConnection(HPYL handle) {
  return validConnection(resolveConnection(handle));
}

PylConnection* transportConnection(const PylRoute& route) {
  return validConnection(routeConnection(route));
}

PylExitNode* transportExit(PylConnection& connection, int32_t transport) {
  PylExitNode* node = findInitialisedNode(connection.exits.chains[PYLXTYPE_TRANSPORT], transport);
  if (!node)
    PYL_RECORD_CORE_ERROR(PYLRC_NOT_ACCESSIBLE, 1, PYLETYPE_ERROR,
                          "No matching active transport for available");
  return node;
}

PylRoute* boundRoute(HSTOREQ route) {
  auto* block = handleBlock<PylRoute>(route, PYL_ROUTE_SIGNATURE);
  if (!block) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_ROUTE, 1, PYLETYPE_ERROR, "Invalid Route structure");
    return nullptr;
  }
  // A route registered without access bits was never bound to an exit.
  if (!block->transportNode || !block->transportCtl.FunctionTable) {
    PYL_RECORD_CORE_ERROR(PYLRC_NOT_ACCESSIBLE, 2, PYLETYPE_ERROR,
                          "Route is not open on a transport");
    return nullptr;
  }
  return block;
}

uint32_t transportRecordVersion(uint32_t interfaceLevel) {
  PYL_TRACE_FUNCTION("level=%u", interfaceLevel);
  if (interfaceLevel == 5) return 1;
  if (interfaceLevel != 6) PYL_TRACE_NOTE("Invalid interface level found");
  return 2;
}

}  // namespace pyl
