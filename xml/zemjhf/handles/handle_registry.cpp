#include "handle_registry.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace zemj {
namespace {

// An object and the class it is handed out as: a borrowed object may share
// its address with its keeper.
struct Key {
  const void* object;
  std::type_index type;
  bool operator==(const Key& other) const { return object == other.object && type == other.type; }
};

struct KeyHash {
  std::size_t operator()(const Key& key) const {
    return std::hash<const void*>()(key.object) * 31 + key.type.hash_code();
  }
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<Key, const void*, KeyHash> live;  // to the keeper, null when owned
  std::unordered_multimap<const void*, Key> borrowed;  // by keeper
  std::unordered_map<const void*, int> pins;           // by owned object
  std::condition_variable unpinned;
};

Registry& registry() {
  // Never destroyed: finalisers may still run while the process ends.
  static Registry* const instance = new Registry;
  return *instance;
}

}  // namespace

void enterHandle(const void* object, const std::type_info& type, const void* keeper) {
  Registry& r = registry();
  const Key key{object, std::type_index(type)};
  std::lock_guard lock(r.mutex);
  if (!r.live.insert_or_assign(key, keeper).second) return;  // borrowed again
  if (keeper != nullptr) r.borrowed.emplace(keeper, key);
}

bool retireHandle(const void* object, const std::type_info& type) {
  Registry& r = registry();
  std::unique_lock lock(r.mutex);
  const auto found = r.live.find(Key{object, std::type_index(type)});
  if (found == r.live.end() || found->second != nullptr) return false;
  r.live.erase(found);
  const auto [first, last] = r.borrowed.equal_range(object);
  for (auto it = first; it != last; ++it) r.live.erase(it->second);
  r.borrowed.erase(first, last);
  // Out of the table, so no new call pins it; the calls under way finish.
  r.unpinned.wait(lock, [&] { return r.pins.count(object) == 0; });
  return true;
}

bool isLiveHandle(const void* object, const std::type_info& type) {
  if (object == nullptr) return false;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.live.count(Key{object, std::type_index(type)}) != 0;
}

const void* pinHandle(const void* object, const std::type_info& type) {
  if (object == nullptr) return nullptr;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto found = r.live.find(Key{object, std::type_index(type)});
  if (found == r.live.end()) return nullptr;
  const void* owner = found->second != nullptr ? found->second : object;
  ++r.pins[owner];
  return owner;
}

void unpinHandle(const void* owner) {
  if (owner == nullptr) return;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto found = r.pins.find(owner);
  if (found == r.pins.end() || --found->second > 0) return;
  r.pins.erase(found);
  r.unpinned.notify_all();
}

}  // namespace zemj
