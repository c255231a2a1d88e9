// A record the agent took from a data queue, shared by the model structures
// that keep it: each holder counts itself inside the adding window or when
// it copies a counted pointer, and the last holder frees it.
#pragma once

#include <atomic>
#include <mutex>

#include "hozbase/data_queue.h"
#include "hozbase/kept_store.h"

namespace hoz {

enum class ItemKeeper : unsigned char { None, Reads, Model };

class CacheItem : public SingleUserItem {
 public:
  CacheItem();
  ~CacheItem() override;
  void lock() { mutex.lock(); }
  void unlock() { mutex.unlock(); }
  // Only while nobody holds or waits for the lock (as it is kept).
  void RenewLock() { RenewMutex(mutex); }
  void Print() const override;

  // Atomic: a holder outside the adding window may count itself while the
  // window's owner reads the count.
  std::atomic<int> users{0};
  // Whose store keeps the item once released (a kept item keeps its
  // mutex): the reader's records lock before the element lock, the model's
  // events after it, so each keeps to a store of its own.
  ItemKeeper keeper = ItemKeeper::None;

 private:
  // A plain mutex, made afresh when a kept item is kept again.
  std::mutex mutex;
};

// The data queue reader's factory, which makes a released record again:
// null when memory fails.
SingleUserItem* MakeCacheItem();
// An item the model makes for an event it derives under the element lock
// and locks only there: kept apart from the reader's records. Null when
// memory fails.
CacheItem* MakeModelItem();

// Each takes the address of the caller's pointer and clears it when the
// item is freed.
void BeginAddUsers(CacheItem** item);
void IncrementUsers(CacheItem** item);
void EndAddUsers(CacheItem** item);
void DecrementUsers(CacheItem** item);

}  // namespace hoz
