/*
 * Wraps the C heap for the library: the free functions report failure as VobErrorFull, the
 * allocator as std::bad_alloc.
 */
#include "vobutil/allocation.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "vobutil/error.h"

void* vobMalloc(size_t size) {
  void* block = std::malloc(size);
  if (!block) VobErrorFull::throwBadAlloc();
  return block;
}

void* vobRealloc(void* pointer, size_t size) {
  void* block = std::realloc(pointer, size);
  // A null result for size 0 is no failure. On a real failure the old block still belongs to the
  // caller.
  if (!block && size != 0) VobErrorFull::throwBadAlloc();
  return block;
}

void vobFree(void* pointer) { std::free(pointer); }

void vobThrowBadAlloc() { VobErrorFull::throwBadAlloc(); }

void* VobAllocator::allocate(size_t size) {
  void* block = std::malloc(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void VobAllocator::deallocate(void* pointer, size_t /*size*/) { std::free(pointer); }

void* VobAllocator::reallocate(void* pointer, size_t oldSize, size_t newSize) {
  void* block = allocate(newSize);  // taken first: a failure leaves the old block intact
  if (oldSize != 0) {
    if (!pointer) {
      // Freed before the check reports, or the new block would leak.
      std::free(block);
      vobCheck("vobutil/vobutil", 120, "Internal error: oldp", VOB_RC(VOBRC_INTERNAL_ERROR));
    }
    // Growing 8 to 16 bytes copies 8, shrinking 16 to 8 also copies 8.
    std::memcpy(block, pointer, oldSize < newSize ? oldSize : newSize);
  }
  std::free(pointer);
  return block;
}

void* VobAllocator::reallocate(void* pointer, size_t newSize) {
  // The old contents are not carried over.
  void* block = allocate(newSize);
  std::free(pointer);
  return block;
}

// malloc(0) may return null, which vobMalloc would report as out of memory.
void* VobNewRelay::newOper(size_t size) { return vobMalloc(size == 0 ? 1 : size); }
