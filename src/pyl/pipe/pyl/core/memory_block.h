// Layout of a library memory block: signed header, data, zeroed padding,
// trailing signature.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_types.h"

namespace pyl {

// Block flags.
inline constexpr uint32_t PYL_BLOCK_CONTEXT = 0x1;       // owned by the thread context
inline constexpr uint32_t PYL_BLOCK_APPLICATION = 0x10;  // handed to applications and exits
// Set by the library alone: the block has a handle to retire when it goes.
inline constexpr uint32_t PYL_BLOCK_HANDLED = 0x80000000;

// Extra zeroed room behind the data of an application block.
inline constexpr uint32_t PYL_APPLICATION_ROOM = 16;

struct PylBlockHeader {
  uint32_t signature;  // PYL_MEMBLOCK_SIGNATURE while the block lives
  HPYL ownerHandle;    // connection or route handle; 0 for a context block
  pthread_t ownerThread;
  uint32_t flags;  // PYL_BLOCK_...
  uint32_t size;   // requested size
  void* data;      // right behind the header
  PylBlockHeader* older;
  PylBlockHeader* newer;
};
static_assert(sizeof(PylBlockHeader) % alignof(std::max_align_t) == 0,
              "the data behind the header keeps the allocator's alignment");

// The blocks of one owner, oldest to newest.
struct PylBlockList {
  PylBlockHeader* oldest;
  PylBlockHeader* newest;
};

// Released blocks the owning thread keeps for its next allocations, with
// the bytes each was allocated with (see core/spare_blocks.h). Room for the
// blocks of a monitored request too: its reports' records come and go with
// every put and get.
inline constexpr uint32_t PYL_SPARE_BLOCKS = 16;
struct PylSpareBlocks {
  PylBlockHeader* blocks[PYL_SPARE_BLOCKS];
  uint32_t bytes[PYL_SPARE_BLOCKS];
  uint32_t count;
};

// The requested size rounded up to 4, plus the room of an application block.
constexpr uint64_t paddedLength(uint32_t size, uint32_t flags) {
  uint64_t padded = (uint64_t{size} + 3) & ~uint64_t{3};
  if (flags & PYL_BLOCK_APPLICATION) padded += PYL_APPLICATION_ROOM;
  return padded;
}

}  // namespace pyl
