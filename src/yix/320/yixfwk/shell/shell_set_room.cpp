// Room in the work queue's cache for a set of transactions the plug-in
// works through together: the set's end reads each record again, which a
// cache of the configured size has long dropped for a set of many.
#include <algorithm>
#include <cstdint>

#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_cache.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_storage.h"

using namespace yixfwk;

namespace {

// A transaction leaves its record and about as much again (a message's
// copy) in the cache while it waits. The room is a limit, not memory taken:
// only what is written fills it, and what is taken leaves it, so a guess on
// the large side costs nothing.
constexpr uint64_t kCopiesPerTransaction = 2;
constexpr uint64_t kLeastRoomPerTransaction = 8192;

yixCache* workQueueCache(PlugInSynchronizer* sync) {
  if (sync == nullptr || sync->owner() == nullptr || sync->owner()->descriptor() == nullptr)
    return nullptr;
  return sync->owner()->descriptor()->cache();
}

}  // namespace

uint32_t yixShell::holdRoomForSet(uint32_t transactions) {
  yixCache* cache = workQueueCache(sync_);
  // Without a limit the cache is the work queue itself: nothing is dropped.
  if (cache == nullptr || cache->capacity() == 0 || transactions == 0) return 0;
  const uint64_t perTransaction =
      std::max(kCopiesPerTransaction * cache->meanItemBytes(), kLeastRoomPerTransaction);
  const auto room = static_cast<uint32_t>(
      std::min<uint64_t>(perTransaction * transactions, yixCache::kMostWidened));
  cache->widen(room);
  return room;
}

void yixShell::releaseRoomForSet(uint32_t room) {
  if (room == 0) return;
  if (yixCache* cache = workQueueCache(sync_)) cache->narrow(room);
}
