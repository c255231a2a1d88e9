#include "hozmodel/deferred_release.h"

#include <utility>
#include <vector>

#include "hozbase/cache_item.h"
#include "inflight/extra_inflight.h"

namespace hoz {
namespace {

// The lists keep their room from one flush to the next: a record's intake
// puts off a few counts, and allocating for them each time cost more than
// the counts.
struct Deferred {
  ~Deferred() { Flush(); }
  void Flush() {
    // A release that comes back here leaves its counts to the loop below.
    if (flushing) return;
    flushing = true;
    while (!items.empty() || !extras.empty()) {
      itemsNow.swap(items);
      extrasNow.swap(extras);
      for (CacheItem* item : itemsNow) DecrementUsers(&item);
      for (ExtraInflight* extra : extrasNow) DecrementUsers(&extra);
      itemsNow.clear();
      extrasNow.clear();
    }
    flushing = false;
  }
  std::vector<CacheItem*> items;
  std::vector<ExtraInflight*> extras;
  std::vector<CacheItem*> itemsNow;
  std::vector<ExtraInflight*> extrasNow;
  bool flushing = false;
};

Deferred& deferred() {
  thread_local Deferred list;
  return list;
}

// Without room to put it off, the count goes back at once.
template <class T>
void putOff(std::vector<T*>& list, T* held) {
  try {
    list.push_back(held);
  } catch (...) {
    DecrementUsers(&held);
  }
}

}  // namespace

void ReleaseAfterUnlock(CacheItem* item) {
  if (item) putOff(deferred().items, item);
}

void ReleaseAfterUnlock(ExtraInflight* extra) {
  if (extra) putOff(deferred().extras, extra);
}

void ReleaseDeferredCounts() { deferred().Flush(); }

}  // namespace hoz
