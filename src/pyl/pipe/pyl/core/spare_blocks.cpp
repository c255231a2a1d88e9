#include "core/spare_blocks.h"

#include <pthread.h>

#include "core/thread_context.h"

namespace pyl {
namespace {

// A larger block goes back to the C library at once.
constexpr uint64_t kSpareBytes = 16 * 1024;
constexpr uint64_t kSmallestClass = 64;

}  // namespace

PylSpareBlocks* sparesOfOwnThread(PylThreadContext& context) {
  if (!pthread_equal(context.ownerThread, pthread_self()) || contextIsTerminating(context))
    return nullptr;
  return &context.buffers.spares;
}

uint64_t allocationBytes(uint64_t bytes) {
  if (bytes > kSpareBytes) return bytes;
  if (bytes <= kSmallestClass) return kSmallestClass;
  // Four classes to each power of two: at most a quarter is wasted.
  const int top = 63 - __builtin_clzll(bytes - 1);
  const uint64_t step = uint64_t{1} << (top - 2);
  return (bytes + step - 1) & ~(step - 1);
}

PylBlockHeader* takeSpareBlock(PylSpareBlocks& spares, uint64_t bytes) {
  for (uint32_t i = 0; i < spares.count; ++i) {
    if (spares.bytes[i] != bytes) continue;
    PylBlockHeader* header = spares.blocks[i];
    --spares.count;
    spares.blocks[i] = spares.blocks[spares.count];
    spares.bytes[i] = spares.bytes[spares.count];
    return header;
  }
  return nullptr;
}

bool keepSpareBlock(PylSpareBlocks& spares, PylBlockHeader* header, uint64_t bytes) {
  if (spares.count >= PYL_SPARE_BLOCKS || bytes > kSpareBytes) return false;
  spares.blocks[spares.count] = header;
  spares.bytes[spares.count] = static_cast<uint32_t>(bytes);
  ++spares.count;
  return true;
}

PylBlockHeader* takeAnySpareBlock(PylSpareBlocks& spares) {
  return spares.count ? spares.blocks[--spares.count] : nullptr;
}

}  // namespace pyl
