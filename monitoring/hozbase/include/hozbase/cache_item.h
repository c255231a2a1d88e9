// A record the agent took from a data queue, shared by the model structures
// that keep it: each holder counts itself inside the adding window or when
// it copies a counted pointer, and the last holder frees it.
#pragma once

#include <atomic>
#include <mutex>

#include "hozbase/data_queue.h"

namespace hoz {

class CacheItem : public SingleUserItem {
 public:
  CacheItem();
  ~CacheItem() override;
  void lock() { mutex.lock(); }
  void unlock() { mutex.unlock(); }
  void Print() const override;

  // Atomic: a holder outside the adding window may count itself while the
  // window's owner reads the count.
  std::atomic<int> users{0};
  // Made by the data queue reader's factory: kept for its next read once
  // released. Only those: the model's own items lock in another order
  // against the element lock, and a kept item keeps its mutex.
  bool keptForReads = false;

 private:
  // A plain mutex: one is made and destroyed for every record read.
  std::mutex mutex;
};

// The data queue reader's factory, which makes a released record again:
// null when memory fails.
SingleUserItem* MakeCacheItem();

// Each takes the address of the caller's pointer and clears it when the
// item is freed.
void BeginAddUsers(CacheItem** item);
void IncrementUsers(CacheItem** item);
void EndAddUsers(CacheItem** item);
void DecrementUsers(CacheItem** item);

}  // namespace hoz
