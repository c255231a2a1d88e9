#include "cache_item_pool.h"

#include <cstdint>

#include "hozbase/kept_store.h"

namespace hoz {
namespace {

// A larger buffer is given back rather than kept.
constexpr uint32_t kKeptBytes = 8192;

struct ReadItems {};
struct ModelItems {};
using ReadStore = KeptStore<CacheItem, ReadItems>;
using ModelStore = KeptStore<CacheItem, ModelItems>;

}  // namespace

CacheItem* TakeKeptItem(ItemKeeper keeper) {
  return keeper == ItemKeeper::Model ? ModelStore::Take() : ReadStore::Take();
}

void KeepItem(CacheItem* item) {
  // A buffer of a size nobody noted, or a large one, goes.
  if (item->capacity == 0 || item->capacity > kKeptBytes) item->FreeData();
  item->length = 0;
  item->dataType = 0;
  item->users = 0;
  if (item->keeper == ItemKeeper::Model)
    ModelStore::Keep(item);
  else
    ReadStore::Keep(item);
}

}  // namespace hoz
