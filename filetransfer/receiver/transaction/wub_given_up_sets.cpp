#include "wub_given_up_sets.h"

#include <array>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

// A set's stragglers come soon after its notice; this many later notices
// are far past them.
constexpr size_t kRemembered = 1024;

struct GivenUpSet {
  std::array<char, 128> service{};
  std::array<uint8_t, 24> tid{};
};

GivenUpSet keyOf(const char* businessService, const uint8_t* tid) {
  GivenUpSet key;
  if (businessService != nullptr)
    std::strncpy(key.service.data(), businessService, key.service.size());
  std::memcpy(key.tid.data(), tid, key.tid.size());
  return key;
}

struct GivenUpSets {
  std::mutex mutex;
  std::deque<GivenUpSet> sets;
};

GivenUpSets& givenUpSets() {
  static GivenUpSets* sets = new GivenUpSets;
  return *sets;
}

}  // namespace

void WUB_NoteGivenUpSet(const char* businessService, const uint8_t* tid) {
  if (tid == nullptr) return;
  GivenUpSets& all = givenUpSets();
  std::lock_guard<std::mutex> hold(all.mutex);
  if (all.sets.size() == kRemembered) all.sets.pop_front();
  all.sets.push_back(keyOf(businessService, tid));
}

bool WUB_IsGivenUpSet(const char* businessService, const uint8_t* tid) {
  if (tid == nullptr) return false;
  const GivenUpSet key = keyOf(businessService, tid);
  GivenUpSets& all = givenUpSets();
  std::lock_guard<std::mutex> hold(all.mutex);
  for (const GivenUpSet& set : all.sets)
    if (set.service == key.service && set.tid == key.tid) return true;
  return false;
}
