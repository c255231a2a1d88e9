// Steps the transport manager's operations share: finding the connection
// and the transport exit, calling the exit under its guard, and the record
// version of an interface level.
#pragma once

#include <cstdint>

#include "core/connection.h"
#include "core/exit_guard.h"
#include "core/exit_registry.h"
#include "core/route_handles.h"

namespace pyl {

// The connection a connection or route handle leads to; null with the
// error recorded.
PylConnection* transportConnection(HPYL handle);
PylConnection* transportConnection(const PylRoute& route);

// The first initialised transport exit of the connection with the transport
// number; null with PYLRC_NOT_ACCESSIBLE recorded.
PylExitNode* transportExit(PylConnection& connection, int32_t transport);

// The route block behind a route handle that is bound to a transport exit;
// null with the error recorded.
PylRoute* boundRoute(HSTOREQ route);

// Put and get record version for the interface level of a control block.
uint32_t transportRecordVersion(uint32_t interfaceLevel);

// Calls a slot of an exit's table with the control block first, guarded
// as the exit's descriptor asks.
template <class Fn, class... Args>
int32_t callExitWith(const PYLXIT& descriptor, PYLXCTL& ctl, uint32_t slot, Args... args) {
  auto function = reinterpret_cast<Fn>(ctl.FunctionTable[slot]);
  return guardedExitCall(descriptor, [&] { return function(&ctl, args...); });
}

// The exit a route was opened with, with the route's copy of its control block.
template <class Fn, class... Args>
int32_t callRouteExit(PylRoute& route, uint32_t slot, Args... args) {
  return callExitWith<Fn>(route.transportNode->descriptor, route.transportCtl, slot, args...);
}

// A chain node's exit with the node's own control block.
template <class Fn, class... Args>
int32_t callNodeExit(PylExitNode& node, uint32_t slot, Args... args) {
  return callExitWith<Fn>(node.descriptor, node.ctl, slot, args...);
}

}  // namespace pyl
