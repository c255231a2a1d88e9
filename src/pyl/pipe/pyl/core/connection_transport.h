// What the route cache and the transport manager keep in a connection.
#pragma once

#include <cstdint>

#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"

namespace pyl {

inline constexpr int PYL_CACHE_QUEUE_NAME = 132;

// One open send route of the cache; route 0 marks a free entry.
struct PylRouteCacheEntry {
  int32_t lastSeconds;
  uint32_t lastMillis;
  HSTOREQ route;
  char targetQueue[PYL_CACHE_QUEUE_NAME];  // not necessarily terminated
};
static_assert(sizeof(PylRouteCacheEntry) == 144);

struct PylRouteCache {
  uint32_t entryCount;
  uint32_t retainSeconds;
  uint32_t retainMillis;
  PylRouteCacheEntry* table;  // connection memory; null while disabled
  HSTOREQ inputRoute;
  int32_t routesDisabled;
  int32_t dynamicInputQueue;
  // From the application definition, for opening the input queue.
  uint32_t appOptions;
  char inputModelQueue[PYL_NAME_FIELD];
};

// Transport data handed between the inline-service data of a call and the
// transport exits.
struct PylTransportData {
  HPYLILS toIls;
  HPYLILS fromIls;
  PYLBUFFER current;
  uint32_t currentLength;
  PYLBUFFER outgoing;
  uint32_t outgoingLength;
};

}  // namespace pyl
