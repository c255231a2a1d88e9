#include "watch/watched_refs.h"

#include <map>
#include <mutex>
#include <utility>

namespace hoz {
namespace {

struct Registry {
  std::mutex lock;
  std::map<const void*, std::pair<StatBEItem*, int>> refs;  // element, timers
};

Registry& registry() {
  static Registry value;
  return value;
}

}  // namespace

void WatchTimerStarted(AnchorRef& ref) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto& slot = r.refs[&ref];
  slot.first = ref.Owner();
  ++slot.second;
}

void WatchTimerEnded(AnchorRef& ref) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto found = r.refs.find(&ref);
  if (found != r.refs.end() && --found->second.second <= 0) r.refs.erase(found);
}

StatBEItem* WatchedElement(const void* ref) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto found = r.refs.find(ref);
  return found == r.refs.end() ? nullptr : found->second.first;
}

}  // namespace hoz
