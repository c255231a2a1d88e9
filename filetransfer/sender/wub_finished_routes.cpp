// A process-wide list under its lock: routed requests end on any plug-in's
// thread.
#include "wub_finished_routes.h"

#include <array>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

// Keeps a bounded first-in, first-out store of results texts keyed by 24-byte TID. Storing
// replaces an older entry of the same TID, drops entries from the front until both limits hold,
// then appends; a lookup copies the text out under the same lock, so no reference into the list
// escapes.
constexpr size_t kMostRoutes = 64;
constexpr size_t kMostResults = 1 << 20;
// All kept results together: a connector's memory stays near its start.
constexpr size_t kMostKept = 4 << 20;

struct FinishedRoute {
  std::array<uint8_t, 24> tid;
  std::string results;
};

// Lock and list are allocated once and never freed, so a thread that ends a route during process
// exit still finds them.
std::mutex& routesLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::deque<FinishedRoute>& routes() {
  static auto* kept = new std::deque<FinishedRoute>;
  return *kept;
}

size_t keptBytes = 0;  // under routesLock

}  // namespace

void WUB_KeepFinishedRoute(const uint8_t* routerTid, const char* text, size_t length) {
  if (routerTid == nullptr || routerTid[0] == 0 || length > kMostResults) return;
  FinishedRoute route;
  std::memcpy(route.tid.data(), routerTid, route.tid.size());
  route.results.assign(text != nullptr ? text : "", text != nullptr ? length : 0);
  std::lock_guard<std::mutex> lock(routesLock());
  std::deque<FinishedRoute>& kept = routes();
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->tid != route.tid) continue;
    keptBytes -= it->results.size();
    kept.erase(it);
    break;
  }
  // With 64 entries kept, one goes before the push. A text has at most 1 MiB against 4 MiB in
  // total, so dropping always makes room.
  while (!kept.empty() &&
         (kept.size() >= kMostRoutes || keptBytes + route.results.size() > kMostKept)) {
    keptBytes -= kept.front().results.size();
    kept.pop_front();
  }
  keptBytes += route.results.size();
  kept.push_back(std::move(route));
}

bool WUB_FinishedRoute(const uint8_t* routerTid, std::string* text) {
  if (routerTid == nullptr || routerTid[0] == 0) return false;
  std::lock_guard<std::mutex> lock(routesLock());
  for (const FinishedRoute& route : routes()) {
    if (std::memcmp(route.tid.data(), routerTid, route.tid.size()) != 0) continue;
    *text = route.results;
    return true;
  }
  return false;
}
