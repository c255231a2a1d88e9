// A new cached record holding a copy of the bytes, its adding window open;
// null after the note of the failed step when memory fails.
#pragma once

#include <cstdint>

#include "hozbase/cache_item.h"

namespace hoz {

// The same with `length` bytes for the caller to fill. An event the model
// derives under the element lock, and whose window closes there, comes
// from the model's kept items (MakeModelItem) and may hold old bytes.
CacheItem* NewItem(uint32_t length, uint32_t dataType, const char* itemNote, const char* memoryNote,
                   bool derivedUnderElementLock = false);
CacheItem* CopiedItem(const unsigned char* bytes, uint32_t length, uint32_t dataType,
                      const char* itemNote, const char* memoryNote);

}  // namespace hoz
