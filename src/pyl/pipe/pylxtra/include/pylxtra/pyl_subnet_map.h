// Routing map between subnets: for every ordered pair of subnets joined by
// a chain of bridges, the shortest chain (at most PYL_SUBNET_MAX_HOPS).
#pragma once

#include <cstdint>

#include "pylxtra_export.h"

inline constexpr uint32_t PYL_SUBNET_MAX_HOPS = 32;

// A subnet: two are the same when qualifiers are equal and the names are
// equal byte for byte.
struct PYLSUBNETID {
  const char* Name;
  uint32_t Qualifier;
};

// One bridge, leading from Source to Target in that direction only.
struct PYLSUBNETBRIDGE {
  PYLSUBNETID Source;
  PYLSUBNETID Target;
  uint32_t Reserved;      // not used by the map
  const uint32_t* Value;  // the bridge's value, collected by the routes
};

// One route: the values of its bridges in the order of travel. The names
// point into the bridge table; Bridges is owned by the route table.
struct PYLSUBNETROUTE {
  PYLSUBNETID Source;
  PYLSUBNETID Target;
  uint32_t BridgeCount;
  uint32_t* Bridges;
};

// The caller's map record. On entry Bridges/Count describe the bridges and
// SubnetCount is 0; on return Routes holds Count routes (free it with
// pylDestroySubNetMap) and SubnetCount the number of distinct subnets.
struct PYLSUBNETMAP {
  const PYLSUBNETBRIDGE* Bridges;
  PYLSUBNETROUTE* Routes;
  uint32_t SubnetCount;
  uint32_t Count;
};

extern "C" {

// Builds the route table. Pairs without a route are left out; an
// allocation failure leaves the map without routes. Returns 1. handle is
// only traced.
PYLXTRA_EXPORT int32_t pylBuildSubNetMap(uint32_t handle, PYLSUBNETMAP* map);

// Finds the shortest chain from route->Source to target and fills the
// route's bridge list; 1 when a route was found, else 0.
PYLXTRA_EXPORT int32_t pylCalculateBridge(uint32_t handle, PYLSUBNETROUTE* route,
                                          const PYLSUBNETID* target, const PYLSUBNETMAP* map);

// One step of the depth-first search, standing on the target of arriving.
// path holds bridge-table indexes (room for PYL_SUBNET_MAX_HOPS); a route
// shorter than *bestLength is written into path[0..] and *bestLength set.
PYLXTRA_EXPORT void pylCalculateRoute(uint32_t handle, const PYLSUBNETBRIDGE* arriving,
                                      const PYLSUBNETID* target, int32_t* bestLength, int32_t depth,
                                      uint32_t* path, const PYLSUBNETMAP* map);

// Frees every route's bridge list and the table. Returns 1.
PYLXTRA_EXPORT int32_t pylDestroySubNetMap(PYLSUBNETROUTE* routes, uint32_t count);

}  // extern "C"
