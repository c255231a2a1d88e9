// The route cache: enabling, disabling, finding and filling entries.
#include "routes/route_cache.h"

#include <cstring>
#include <limits>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "core/thread_context.h"
#include "pyl/pyl_appdef.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Open options of the input queue and its application-definition extras.
inline constexpr uint32_t PYL_INPUT_QUEUE_OPTIONS = 0x16;
inline constexpr uint32_t PYL_INPUT_EXCLUSIVE = 0x8;
inline constexpr uint32_t PYL_INPUT_NONTRANSACTIONAL = 0x20;
inline constexpr int32_t PYL_ROUTE_KIND_NATIVE = 1;

struct Age {
  uint32_t seconds;
  uint32_t millis;
  bool operator>(const Age& other) const {
    return seconds != other.seconds ? seconds > other.seconds : millis > other.millis;
  }
};

constexpr Age kLongest{std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max()};

bool isNoTime(int32_t seconds, uint32_t millis) {
  return seconds == -1 && millis == std::numeric_limits<uint32_t>::max();
}

// now minus the last use; the longest age when either is unknown or the
// last use lies ahead.
Age ageOf(const PylConnection& connection, const PylRouteCacheEntry& entry) {
  const int32_t nowSeconds = connection.timeSeconds;
  const uint32_t nowMillis = connection.timeMillis;
  if (isNoTime(nowSeconds, nowMillis) || isNoTime(entry.lastSeconds, entry.lastMillis))
    return kLongest;
  if (entry.lastSeconds > nowSeconds ||
      (entry.lastSeconds == nowSeconds && entry.lastMillis > nowMillis))
    return kLongest;
  int64_t seconds = int64_t{nowSeconds} - entry.lastSeconds;
  int64_t millis = int64_t{nowMillis} - entry.lastMillis;
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  return {static_cast<uint32_t>(seconds), static_cast<uint32_t>(millis)};
}

void clearEntry(PylRouteCacheEntry& entry) { entry = PylRouteCacheEntry{}; }

constexpr char kDefaultModelQueue[] = "PYLMODEL";

PYLQROUTEDEF inputQueueDefinition(const PylConnection& connection) {
  const PylRouteCache& cache = connection.routeCache;
  PYLQROUTEDEF definition{};
  definition.Signature = PYLQROUTEDEF_SIGNATURE;
  definition.Options = PYL_INPUT_QUEUE_OPTIONS;
  if (cache.appOptions & PYLAPPOPT_EXCLUSIVE) definition.Options |= PYL_INPUT_EXCLUSIVE;
  if (cache.appOptions & PYLAPPOPT_NONTRANSACTIONAL)
    definition.Options |= PYL_INPUT_NONTRANSACTIONAL;
  std::memcpy(definition.RouteName, connection.exits.details.InputQueue, PYLQROUTE_NAME);
  std::memcpy(definition.ModelQueue, cache.inputModelQueue, PYLQROUTE_NAME);
  // A generated input queue is a temporary one: without a model of the
  // application's own the transport would keep it after a crash.
  if (cache.dynamicInputQueue && !definition.ModelQueue[0])
    std::memcpy(definition.ModelQueue, kDefaultModelQueue, sizeof kDefaultModelQueue);
  return definition;
}

PYLQROUTEDEF sendRouteDefinition(const PYLWROUTE_4& route) {
  PYLQROUTEDEF definition{};
  definition.Signature = PYLQROUTEDEF_SIGNATURE;
  definition.Options = PYLQOPEN_PUT | (route.Flags & PYLWROUTE_OPEN_OPTION);
  definition.Kind =
      (route.Type == PYL_APPTYPE_NATIVE_SERVER || route.Type == PYL_APPTYPE_NATIVE_CLIENT)
          ? PYL_ROUTE_KIND_NATIVE
          : 0;
  std::memcpy(definition.RouteName, route.TargetQueue, PYLQROUTE_NAME);
  return definition;
}

// Closes the route of a used entry and frees the entry; the disconnect's result.
int32_t discardEntry(PylRouteCacheEntry& entry) {
  int32_t result = pylQueueDisconnect(entry.route, 0);
  clearEntry(entry);
  return result;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCacheRouteEnable(HPYL handle) {
  PYL_CORE_FUNCTION(fid::CacheRouteEnable, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  PylRouteCache& cache = connection->routeCache;
  bool ok = true;
  if (!cache.inputRoute) {
    PYLQROUTEDEF definition = inputQueueDefinition(*connection);
    ok = pylQueueAccess(handle, &definition, &cache.inputRoute);
  }
  if (ok && !cache.table) {
    void* table = nullptr;
    ok = pylBufferAlloc(handle, 0, cache.entryCount * sizeof(PylRouteCacheEntry), &table);
    cache.table = static_cast<PylRouteCacheEntry*>(table);
  }
  cache.routesDisabled = ok ? 0 : 1;
  PYL_RETURN(ok ? 1 : 0);
}

void pylCacheRouteDisable(HPYL handle) {
  PYL_CORE_FUNCTION(fid::CacheRouteDisable, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) return;
  PylThreadContext& context = *connection->context;
  const PYLERROR saved = context.errorStatus;
  PylRouteCache& cache = connection->routeCache;
  cache.routesDisabled = 1;
  if (cache.table) {
    for (uint32_t i = 0; i < cache.entryCount; ++i)
      if (cache.table[i].route) discardEntry(cache.table[i]);
    pylBufferRelease(handle, cache.table);
    cache.table = nullptr;
  }
  if (cache.inputRoute) {
    pylQueueDisconnect(cache.inputRoute, 0);
    cache.inputRoute = 0;
  }
  pylRouteTerminate(handle, PYLQDISC_KEEP_DISABLED);
  context.errorStatus = saved;
}

void pylCacheRouteDisableOnLostTransport(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  if (!connection || connection->routeCache.routesDisabled) return;
  if (connection->context->errorStatus.Main.ReturnCode == PYLRC_TRANSPORT_UNAVAILABLE)
    pylCacheRouteDisable(handle);
}

int32_t pylCacheRouteFind(HPYL handle, const PYLWFLOW_5* workflow, HSTOREQ* route) {
  PYL_CORE_FUNCTION(fid::CacheRouteFind, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !workflow || workflow->RouteCount < 1 || !route) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR, "Workflow without a route");
    PYL_RETURN(0);
  }
  PylRouteCache& cache = connection->routeCache;
  const char* key = workflow->Routes[0].TargetQueue;
  PylRouteCacheEntry* found = nullptr;
  for (uint32_t i = 0; cache.table && i < cache.entryCount && !found; ++i) {
    PylRouteCacheEntry& entry = cache.table[i];
    if (entry.route && std::strncmp(entry.targetQueue, key, PYL_CACHE_QUEUE_NAME) == 0)
      found = &entry;
  }
  if (!found && !pylCacheRouteAdd(handle, &workflow->Routes[0], &found)) PYL_RETURN(0);
  found->lastSeconds = connection->timeSeconds;
  found->lastMillis = connection->timeMillis;
  *route = found->route;
  PYL_RETURN(1);
}

int32_t pylCacheRouteAdd(HPYL handle, const PYLWROUTE_4* firstRoute, PylRouteCacheEntry** entry) {
  PYL_CORE_FUNCTION(fid::CacheRouteAdd, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  PylRouteCache& cache = connection->routeCache;
  const Age retention{cache.retainSeconds, cache.retainMillis};
  PylRouteCacheEntry* free = nullptr;
  PylRouteCacheEntry* oldest = nullptr;
  Age oldestAge{};
  int32_t result = 1;
  for (uint32_t i = 0; cache.table && i < cache.entryCount; ++i) {
    PylRouteCacheEntry& candidate = cache.table[i];
    if (!candidate.route) {
      if (!free) free = &candidate;
      continue;
    }
    const Age age = ageOf(*connection, candidate);
    if (age > retention) {
      PYL_TRACE_NOTE("Route %.132s discarded!! diff.Secs %x = %x - %x", candidate.targetQueue,
                     age.seconds, static_cast<uint32_t>(connection->timeSeconds),
                     static_cast<uint32_t>(candidate.lastSeconds));
      result = discardEntry(candidate);
      if (!free) free = &candidate;
    } else if (!oldest || age > oldestAge) {
      oldest = &candidate;
      oldestAge = age;
    }
  }
  PylRouteCacheEntry* target = free ? free : oldest;
  if (!target) {
    PYL_RECORD_CORE_ERROR(PYLRC_CACHE_FAILURE, 0, PYLETYPE_ERROR, "Internal cache error");
    PYL_RETURN(0);
  }
  if (target->route) result = discardEntry(*target);
  if (!result) PYL_RETURN(0);
  clearEntry(*target);
  PYLQROUTEDEF definition = sendRouteDefinition(*firstRoute);
  HSTOREQ opened = 0;
  if (!pylQueueAccess(handle, &definition, &opened)) PYL_RETURN(0);
  std::memcpy(target->targetQueue, firstRoute->TargetQueue, PYL_CACHE_QUEUE_NAME);
  target->route = opened;
  *entry = target;
  PYL_RETURN(1);
}
