// Shortest bridge chains between every ordered pair of subnets.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "pylxtra/pyl_subnet_map.h"
#include "pylxtra/pyl_trace.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

// Qualifier and name both have to match. Two missing names count as equal, while a missing name
// never equals a present one, so strcmp is not reached with a null pointer.
bool sameSubnet(const PYLSUBNETID& a, const PYLSUBNETID& b) {
  if (a.Qualifier != b.Qualifier) return false;
  if (!a.Name || !b.Name) return a.Name == b.Name;
  return std::strcmp(a.Name, b.Name) == 0;
}

// Appends without checking a capacity, so the caller must provide room for each id it may add.
// Subnets keep the order in which they are first seen.
void addDistinct(PYLSUBNETID* subnets, uint32_t& count, const PYLSUBNETID& subnet) {
  for (uint32_t i = 0; i < count; ++i)
    if (sameSubnet(subnets[i], subnet)) return;
  subnets[count++] = subnet;
}

// No subnet may be entered twice: a bridge leading to the source of a
// bridge already on the path would close a cycle.
bool closesCycle(const PYLSUBNETMAP& map, const uint32_t* path, int32_t depth,
                 const PYLSUBNETID& target) {
  for (int32_t i = 0; i < depth; ++i)
    if (sameSubnet(map.Bridges[path[i]].Source, target)) return true;
  return false;
}

// Fills routes for every ordered pair with a chain; returns the number found.
uint32_t fillRoutes(uint32_t handle, const PYLSUBNETMAP& map, const PYLSUBNETID* subnets,
                    uint32_t subnetCount, PYLSUBNETROUTE* routes) {
  uint32_t found = 0;
  for (uint32_t from = 0; from < subnetCount; ++from) {
    for (uint32_t to = 0; to < subnetCount; ++to) {
      if (from == to) continue;
      // A failed pair leaves found unchanged and its slot is reused by the next pair. At most one
      // slot is used per pair, so the index stays inside the array.
      PYLSUBNETROUTE& route = routes[found];
      route.Source = subnets[from];
      route.Target = subnets[to];
      if (pylCalculateBridge(handle, &route, &subnets[to], &map)) ++found;
    }
  }
  // The entry tried last without success holds names only.
  if (found < subnetCount * (subnetCount - 1)) routes[found] = PYLSUBNETROUTE{};
  return found;
}

}  // namespace

extern "C" {

// Count is input and output: the bridge count on entry, the route count on return. The result is 1
// even for a null map or failed allocation, so callers must look at Routes and Count. With bridges
// A to B and B to C there are three subnets, six ordered pairs and three routes: A-B, A-C and B-C.
int32_t pylBuildSubNetMap(uint32_t handle, PYLSUBNETMAP* map) {
  PYL_TRACE_FUNCTION("handle=%x map=%p", handle, static_cast<void*>(map));
  if (!map) return pylTrace.exit(1);
  const uint32_t bridgeCount = map->Count;
  map->Routes = nullptr;
  map->SubnetCount = 0;
  map->Count = 0;
  if (!map->Bridges || bridgeCount == 0) return pylTrace.exit(1);

  // A bridge adds at most two new subnets, so twice the bridge count is enough room for
  // addDistinct.
  auto* subnets =
      static_cast<PYLSUBNETID*>(std::calloc(2 * size_t{bridgeCount}, sizeof(PYLSUBNETID)));
  if (!subnets) return pylTrace.exit(1);
  uint32_t subnetCount = 0;
  for (uint32_t i = 0; i < bridgeCount; ++i) {
    addDistinct(subnets, subnetCount, map->Bridges[i].Source);
    addDistinct(subnets, subnetCount, map->Bridges[i].Target);
  }
  map->SubnetCount = subnetCount;

  // At least one bridge exists here, so subnetCount is at least 1 and the subtraction cannot wrap.
  // A single subnet gives zero pairs, and Routes stays null.
  const size_t pairs = size_t{subnetCount} * (subnetCount - 1);
  auto* routes =
      pairs ? static_cast<PYLSUBNETROUTE*>(std::calloc(pairs, sizeof(PYLSUBNETROUTE))) : nullptr;
  if (routes) {
    // The search reads the bridges through the map; the count must be theirs.
    PYLSUBNETMAP search = *map;
    search.Count = bridgeCount;
    map->Count = fillRoutes(handle, search, subnets, subnetCount, routes);
    map->Routes = routes;
  }
  // The routes hold copies of these ids, so the working array can go. The name strings were not
  // duplicated and still belong to the bridge table.
  std::free(subnets);
  PYL_TRACE_NOTE("%u subnets, %u routes", map->SubnetCount, map->Count);
  return pylTrace.exit(1);
}

// Returns 1 only when a chain was found and its values were copied into a new array, which
// pylDestroySubNetMap later frees. On 0 the route's BridgeCount and Bridges are untouched.
int32_t pylCalculateBridge(uint32_t handle, PYLSUBNETROUTE* route, const PYLSUBNETID* target,
                           const PYLSUBNETMAP* map) {
  PYL_TRACE_FUNCTION("handle=%x route=%p", handle, static_cast<void*>(route));
  if (!route || !target || !map || !map->Bridges) return pylTrace.exit(0);
  // The search stands on the target of the bridge it arrived by.
  PYLSUBNETBRIDGE start{};
  start.Target = route->Source;
  int32_t bestLength = INT32_MAX;
  uint32_t path[PYL_SUBNET_MAX_HOPS] = {};
  pylCalculateRoute(handle, &start, target, &bestLength, 0, path, map);
  // INT32_MAX still standing means that the search found no chain within the hop limit.
  if (bestLength == INT32_MAX) return pylTrace.exit(0);

  auto* values = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * bestLength));
  if (!values) return pylTrace.exit(0);
  for (int32_t i = 0; i < bestLength; ++i) {
    const uint32_t* value = map->Bridges[path[i]].Value;
    values[i] = value ? *value : 0;
  }
  route->BridgeCount = static_cast<uint32_t>(bestLength);
  route->Bridges = values;
  return pylTrace.exit(1);
}

// Depth-first search that extends path[0..depth) by one bridge per level. It changes path and
// bestLength only when it finds a chain, and path then holds bridge indexes for the whole chain
// from the start.
void pylCalculateRoute(uint32_t handle, const PYLSUBNETBRIDGE* arriving, const PYLSUBNETID* target,
                       int32_t* bestLength, int32_t depth, uint32_t* path,
                       const PYLSUBNETMAP* map) {
  PYL_TRACE_FUNCTION("handle=%x depth=%d best=%d", handle, depth, bestLength ? *bestLength : -1);
  if (!arriving || !target || !bestLength || !path || !map || !map->Bridges) return;
  if (depth < 0 || depth >= static_cast<int32_t>(PYL_SUBNET_MAX_HOPS)) return;

  uint32_t localPath[PYL_SUBNET_MAX_HOPS] = {};
  // Candidates are tried in a private copy, so a failed branch cannot damage the best chain
  // already held in the caller's path.
  std::memcpy(localPath, path, sizeof(uint32_t) * depth);
  const int32_t limit = *bestLength > static_cast<int32_t>(PYL_SUBNET_MAX_HOPS) - 1
                            ? PYL_SUBNET_MAX_HOPS
                            : *bestLength;
  // Going on through another bridge takes at least depth + 2 hops. With a best length of 3, depth
  // 1 may still descend but depth 2 may not.
  const bool mayGoDeeper = depth < limit - 1;

  for (uint32_t i = 0; i < map->Count; ++i) {
    const PYLSUBNETBRIDGE& bridge = map->Bridges[i];
    if (!sameSubnet(bridge.Source, arriving->Target)) continue;
    if (sameSubnet(bridge.Target, *target)) {
      path[depth] = i;
      *bestLength = depth + 1;
      // A direct bridge gives depth + 1 hops, which no longer branch from here can beat.
      break;
    }
    if (!mayGoDeeper || closesCycle(*map, localPath, depth, bridge.Target)) continue;
    localPath[depth] = i;
    int32_t localBest = *bestLength;
    pylCalculateRoute(handle, &bridge, target, &localBest, depth + 1, localPath, map);
    // The strict comparison keeps the chain found first when two have the same length, so bridge
    // order decides ties.
    if (localBest < *bestLength) {
      std::memcpy(path, localPath, sizeof(uint32_t) * localBest);
      *bestLength = localBest;
    }
  }
}

// The count must be the route count left in the map by pylBuildSubNetMap, because each counted
// entry has its own Bridges array to free before the array of routes. Null routes are accepted.
int32_t pylDestroySubNetMap(PYLSUBNETROUTE* routes, uint32_t count) {
  PYL_TRACE_FUNCTION("routes=%p count=%u", static_cast<void*>(routes), count);
  if (routes) {
    for (uint32_t i = 0; i < count; ++i) std::free(routes[i].Bridges);
    std::free(routes);
  }
  return pylTrace.exit(1);
}

}  // extern "C"
