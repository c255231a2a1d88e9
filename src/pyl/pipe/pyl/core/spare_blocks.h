// Released blocks kept for the next allocations of the same thread. A
// request makes and releases the same few blocks (its theme, the workflow it
// sends and the one it receives); a kept block spares the C library's
// allocation and release of each. The list is bounded in count and in block
// size, touched only by the context's own thread (so it needs no lock), and
// emptied when the thread's or a connection's blocks are terminated.
#pragma once

#include <cstdint>

#include "core/memory_block.h"

namespace pyl {

struct PylThreadContext;

// A larger block goes back to the C library at once.
inline constexpr uint64_t kSpareBlockBytes = 16 * 1024;

// The context's kept blocks when the calling thread owns the context and no
// connection of it is being terminated; else null (blocks come from and go
// to the C library).
PylSpareBlocks* sparesOfOwnThread(PylThreadContext& context);

// The bytes a block of `bytes` (header, padded data and trailing signature)
// is allocated with: rounded up to a size class while it is small enough to
// be kept, so that the room of a released block follows from its header and
// a kept block serves any request of its class. Inline: every block's
// allocation and release asks.
inline uint64_t allocationBytes(uint64_t bytes) {
  constexpr uint64_t kSmallestClass = 64;
  if (bytes > kSpareBlockBytes) return bytes;
  if (bytes <= kSmallestClass) return kSmallestClass;
  // Four classes to each power of two: at most a quarter is wasted.
  const int top = 63 - __builtin_clzll(bytes - 1);
  const uint64_t step = uint64_t{1} << (top - 2);
  return (bytes + step - 1) & ~(step - 1);
}

// A kept block allocated with `bytes` (a size class), taken off the list;
// null when none. Its contents are stale: the caller signs and zeroes it.
PylBlockHeader* takeSpareBlock(PylSpareBlocks& spares, uint64_t bytes);

// Keeps a released, unsigned block allocated with `bytes` (still registered
// as the library's memory, core/buffer_blocks.cpp); false when the list is
// full or the block too large, and the caller frees it.
bool keepSpareBlock(PylSpareBlocks& spares, PylBlockHeader* header, uint64_t bytes);

// Any kept block, taken off the list; null when none is left.
PylBlockHeader* takeAnySpareBlock(PylSpareBlocks& spares);

}  // namespace pyl
