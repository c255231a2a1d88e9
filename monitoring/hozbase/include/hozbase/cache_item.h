// A record the agent took from a data queue, shared by the model structures
// that keep it: each holder counts itself inside the adding window or when
// it copies a counted pointer, and the last holder frees it.
#pragma once

#include <atomic>

#include "hozbase/data_queue.h"
#include "hozbase/kept_store.h"

namespace hoz {

enum class ItemKeeper : unsigned char { None, Reads, Model };

class CacheItem : public SingleUserItem {
 public:
  CacheItem();
  ~CacheItem() override;
  void Print() const override;

  // The holders, and the mark of an open adding window
  // (hozbase/user_count.h): a holder on another thread may let go while
  // the window's owner still links the item.
  std::atomic<int> users{0};
  // Whose store keeps the item once released: the reader's records and
  // the model's events keep to stores of their own.
  ItemKeeper keeper = ItemKeeper::None;
};

// The data queue reader's factory, which makes a released record again:
// null when memory fails.
SingleUserItem* MakeCacheItem();
// An item the model makes for an event it derives under the element lock:
// kept apart from the reader's records. Null when memory fails.
CacheItem* MakeModelItem();

// Each takes the address of the caller's pointer and clears it when the
// item is freed. BeginAddUsers opens the window of a record nobody else
// holds yet; EndAddUsers closes it.
void BeginAddUsers(CacheItem** item);
void IncrementUsers(CacheItem** item);
void EndAddUsers(CacheItem** item);
void DecrementUsers(CacheItem** item);

}  // namespace hoz
