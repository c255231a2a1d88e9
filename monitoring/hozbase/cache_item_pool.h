// Released records kept for the next read. The agent's router threads make
// a record for each one they read and its cache thread frees most of them:
// freed on another thread than the one that made it, a block goes back
// under the allocator's lock of the making thread. Kept here instead, with
// its buffer, a record moves between threads in batches, one lock a batch.
#pragma once

#include "hozbase/cache_item.h"

namespace hoz {

// A kept record of the keeper's store (its buffer kept too, its length 0),
// or null when none is.
CacheItem* TakeKeptItem(ItemKeeper keeper);

// Keeps a record of a keeper that nobody holds any more,
// in its keeper's store, or frees it when enough are kept.
void KeepItem(CacheItem* item);

}  // namespace hoz
