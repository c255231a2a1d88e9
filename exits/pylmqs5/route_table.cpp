#include "route_table.h"

#include <map>
#include <mutex>

namespace mqs {
namespace {

struct Table {
  std::mutex mutex;
  std::map<uint32_t, Route> routes;
};

Table& table() {
  static Table routes;
  return routes;
}

}  // namespace

void addRoute(uint32_t handle, Route route) {
  std::lock_guard lock(table().mutex);
  table().routes[handle] = std::move(route);
}

bool findRoute(uint32_t handle, Route& route) {
  std::lock_guard lock(table().mutex);
  auto found = table().routes.find(handle);
  if (found == table().routes.end()) return false;
  route = found->second;
  return true;
}

void keepCursor(uint32_t handle, const BrowseCursor& cursor) {
  std::lock_guard lock(table().mutex);
  if (auto found = table().routes.find(handle); found != table().routes.end())
    found->second.cursor = cursor;
}

bool takeRoute(uint32_t handle, Route& route) {
  std::lock_guard lock(table().mutex);
  auto found = table().routes.find(handle);
  if (found == table().routes.end()) return false;
  route = std::move(found->second);
  table().routes.erase(found);
  return true;
}

}  // namespace mqs
