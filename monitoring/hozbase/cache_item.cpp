#include "hozbase/cache_item.h"

#include <new>

#include "cache_item_pool.h"

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {

CacheItem::CacheItem() = default;

CacheItem::~CacheItem() { FreeData(); }

void CacheItem::Print() const {
  SingleUserItem::Print();
  HOZ_NOTE("users = %d", users.load());
}

namespace {

CacheItem* madeFor(ItemKeeper keeper) {
  if (CacheItem* kept = TakeKeptItem(keeper)) return kept;
  auto* made = new (std::nothrow) CacheItem;
  if (made) made->keeper = keeper;
  return made;
}

}  // namespace

SingleUserItem* MakeCacheItem() { return madeFor(ItemKeeper::Reads); }

CacheItem* MakeModelItem() { return madeFor(ItemKeeper::Model); }

namespace {

// Called with the item mutex held: frees the item when nobody holds it.
void releaseIfUnused(CacheItem** item) {
  CacheItem* held = *item;
  if (held->users != 0) {
    held->unlock();
    return;
  }
  held->unlock();
  if (held->keeper != ItemKeeper::None)
    KeepItem(held);
  else
    delete held;
  *item = nullptr;
}

}  // namespace

void BeginAddUsers(CacheItem** item) {
  (*item)->lock();
  (*item)->users = 0;
}

void IncrementUsers(CacheItem** item) { ++(*item)->users; }

void EndAddUsers(CacheItem** item) { releaseIfUnused(item); }

void DecrementUsers(CacheItem** item) {
  (*item)->lock();
  --(*item)->users;
  releaseIfUnused(item);
}

}  // namespace hoz
