// Raw memory of the repository and XML families.
//  - vobMalloc/vobRealloc raise the shared out-of-memory VobError (21011);
//  - VobAllocator serves growable buffers and throws std::bad_alloc;
//  - VobNewRelay is the allocation entry for objects the libraries create.
// All of it is run-time heap memory, released with free (vobFree).
#pragma once

#include <cstddef>

#include "vobutil_export.h"

VOBUTIL_EXPORT void* vobMalloc(size_t size);
// A null result for size 0 is returned as it is; otherwise exhaustion
// raises and the old block stays valid.
VOBUTIL_EXPORT void* vobRealloc(void* pointer, size_t size);
VOBUTIL_EXPORT void vobFree(void* pointer);
[[noreturn]] VOBUTIL_EXPORT void vobThrowBadAlloc();

class VOBUTIL_EXPORT VobAllocator {
 public:
  static void* allocate(size_t size);
  static void deallocate(void* pointer, size_t size = 0);
  // New storage with min(oldSize, newSize) bytes carried over; the old
  // block is freed only once the new one is there.
  static void* reallocate(void* pointer, size_t oldSize, size_t newSize);
  // New storage of newSize; nothing is carried over.
  static void* reallocate(void* pointer, size_t newSize);
};

class VOBUTIL_EXPORT VobNewRelay {
 public:
  // Storage that free() releases; never null (exhaustion raises 21011).
  static void* newOper(size_t size);
};
