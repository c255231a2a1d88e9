// Route blocks: the queues a connection has opened or keeps ready, known to
// callers by route handles (HSTOREQ is one).
#pragma once

#include <cstdint>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"

struct PYLWFLOW_5;

namespace pyl {
struct PylExitNode;
}

// Flag of pylRouteAccess: a disabled route is accepted too.
inline constexpr uint32_t PYLROUTE_ACCEPT_DISABLED = 0x2;

// Open option: the queue is deleted when the route is terminated.
inline constexpr uint32_t PYLROUTE_OPEN_DELETE = 0x40;

namespace pyl {

// The transport binding of an open route is added by the transport manager.
struct PylRoute {
  uint32_t signature;  // PYL_ROUTE_SIGNATURE
  HPYL connection;
  uint32_t openOptions;
  char routeName[PYL_NAME_FIELD];
  PYLWFLOW_5* bridgeWorkflow;  // owned
  char qualifiedName[PYL_NAME_FIELD];
  char modelQueue[PYL_NAME_FIELD];
  int32_t transport;
  int32_t kind;  // 1: route to a native application
  int32_t disabled;
  PYLXCTL transportCtl;        // the exit's control block, copied at open
  PylExitNode* transportNode;  // the chain node the route was opened with
  HSTOREQ previous;
  HSTOREQ next;
};

}  // namespace pyl

// A zero-filled, signed route block of the connection and its handle. 1 or 0.
int32_t pylRouteAlloc(HPYL handle, pyl::PylRoute** block, HSTOREQ* route);

// Checks a route handle of the connection. 1 or 0.
int32_t pylRouteAccess(HPYL handle, HSTOREQ route, uint32_t flags, pyl::PylRoute** block);

// Appends the route to its connection's enabled or disabled list.
void pylRouteRegister(HSTOREQ route);

// Removes the route from the list its disabled flag names.
void pylRouteDeRegister(HPYL handle, HSTOREQ route);

// Frees the route's bridge workflow and the route block.
void pylRouteRelease(HPYL handle, HSTOREQ route);

// Disconnects every route of the connection through the queue layer; with
// flag 0x10 only the enabled routes, which stay registered as disabled.
void pylRouteTerminate(HPYL handle, uint32_t flags);
