#include "fields/live_fields.h"

#include <mutex>
#include <thread>
#include <unordered_map>

namespace zemxhf {

namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<int64_t, std::thread::id> fields;
};

Registry& registry() {
  static Registry* instance = new Registry;  // outlives every object
  return *instance;
}

int64_t addressOf(const ZemField* field) { return reinterpret_cast<intptr_t>(field); }

}  // namespace

void registerLiveField(const ZemField* field) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.fields[addressOf(field)] = std::this_thread::get_id();
}

void unregisterLiveField(const ZemField* field) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.fields.erase(addressOf(field));
}

const ZemField* liveFieldOfThisThread(int64_t address) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto found = r.fields.find(address);
  if (found == r.fields.end() || found->second != std::this_thread::get_id()) return nullptr;
  return reinterpret_cast<const ZemField*>(static_cast<intptr_t>(address));
}

}  // namespace zemxhf
