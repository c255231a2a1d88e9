#include "hozbase/cache_item.h"

#include <new>

#include "cache_item_pool.h"

#include "hozbase/trace_note.h"
#include "hozbase/user_count.h"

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

// Nobody holds the item any more.
void release(CacheItem** item) {
  CacheItem* held = *item;
  if (held->keeper != ItemKeeper::None)
    KeepItem(held);
  else
    delete held;
  *item = nullptr;
}

}  // namespace

void BeginAddUsers(CacheItem** item) { user_count::Open((*item)->users); }

void IncrementUsers(CacheItem** item) { user_count::Add((*item)->users); }

void EndAddUsers(CacheItem** item) {
  if (user_count::Close((*item)->users)) release(item);
}

void DecrementUsers(CacheItem** item) {
  if (user_count::Drop((*item)->users)) release(item);
}

}  // namespace hoz
