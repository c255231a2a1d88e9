#include "watch/watched_refs.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

namespace hoz {
namespace {

struct Registry {
  std::mutex lock;
  std::condition_variable released;
  std::map<const void*, std::pair<StatBEItem*, int>> refs;  // element, timers
  std::map<const StatBEItem*, int> held;                    // timer work in flight
};

Registry& registry() {
  static Registry value;
  return value;
}

StatBEItem* elementOf(Registry& r, const void* ref) {
  auto found = r.refs.find(ref);
  return found == r.refs.end() ? nullptr : found->second.first;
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
  return elementOf(r, ref);
}

StatBEItem* HoldWatchedElement(const void* ref) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  StatBEItem* element = elementOf(r, ref);
  if (element) ++r.held[element];
  return element;
}

void ReleaseWatchedElement(StatBEItem& element) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto found = r.held.find(&element);
  if (found == r.held.end()) return;
  if (--found->second <= 0) r.held.erase(found);
  r.released.notify_all();
}

void EndWatchesOf(StatBEItem& element) {
  Registry& r = registry();
  std::unique_lock<std::mutex> hold(r.lock);
  std::erase_if(r.refs, [&](const auto& entry) { return entry.second.first == &element; });
  r.released.wait(hold, [&] { return r.held.count(&element) == 0; });
}

}  // namespace hoz
