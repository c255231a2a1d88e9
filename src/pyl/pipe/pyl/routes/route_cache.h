// The route cache of a connection: send routes kept open between calls,
// keyed by the target queue of a workflow's first route, and the
// connection's own input queue, opened and closed with the cache.
#pragma once

#include <cstdint>

#include "core/connection_transport.h"
#include "pyl/pyl_types.h"
#include "pyl/pyl_workflow.h"

inline constexpr uint32_t PYL_CACHE_MIN_ENTRIES = 4;
inline constexpr uint32_t PYL_CACHE_MAX_ENTRIES = 4096;
inline constexpr uint32_t PYL_CACHE_MIN_RETAIN_MINUTES = 5;

namespace pyl {

struct PylConnection;

struct PylCacheSettings {
  uint32_t entries;
  uint32_t retainMinutes;
};

// The cache size and retain time: PYLCACHESIZE and PYLCACHERETAIN (decimal)
// when set, else the node's values; at least 4 entries and 5 minutes.
PylCacheSettings cacheSettings(uint32_t nodeEntries, uint32_t nodeRetainMinutes);

// Sets the connection's route cache size and retention.
void configureRouteCache(PylConnection& connection, const PylCacheSettings& settings);

}  // namespace pyl

// Opens the input queue and creates the table. 1 or 0; a failure leaves
// the cache disabled.
int32_t pylCacheRouteEnable(HPYL handle);

// Closes every route of the cache and the input queue and marks the cache
// disabled; the error recorded before stays.
void pylCacheRouteDisable(HPYL handle);

// After a call failed with transport unavailable (47) as the thread's main
// error, closes the cached routes once, so that the next call reconnects.
void pylCacheRouteDisableOnLostTransport(HPYL handle);

// The open route for the target queue of the workflow's first route. 1 or 0.
int32_t pylCacheRouteFind(HPYL handle, const PYLWFLOW_5* workflow, HSTOREQ* route);

// Fills a cache entry with a newly opened route for the workflow route. 1 or 0.
int32_t pylCacheRouteAdd(HPYL handle, const PYLWROUTE_4* firstRoute,
                         pyl::PylRouteCacheEntry** entry);
