#include "handle_registry.h"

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
  std::lock_guard lock(r.mutex);
  const auto found = r.live.find(Key{object, std::type_index(type)});
  if (found == r.live.end() || found->second != nullptr) return false;
  r.live.erase(found);
  const auto [first, last] = r.borrowed.equal_range(object);
  for (auto it = first; it != last; ++it) r.live.erase(it->second);
  r.borrowed.erase(first, last);
  return true;
}

bool isLiveHandle(const void* object, const std::type_info& type) {
  if (object == nullptr) return false;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.live.count(Key{object, std::type_index(type)}) != 0;
}

}  // namespace zemj
