#include "core/spare_blocks.h"

#include <pthread.h>

#include "core/thread_context.h"

namespace pyl {

PylSpareBlocks* sparesOfOwnThread(PylThreadContext& context) {
  if (!pthread_equal(context.ownerThread, pthread_self()) || contextIsTerminating(context))
    return nullptr;
  return &context.buffers.spares;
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
  if (spares.count >= PYL_SPARE_BLOCKS || bytes > kSpareBlockBytes) return false;
  spares.blocks[spares.count] = header;
  spares.bytes[spares.count] = static_cast<uint32_t>(bytes);
  ++spares.count;
  return true;
}

PylBlockHeader* takeAnySpareBlock(PylSpareBlocks& spares) {
  return spares.count ? spares.blocks[--spares.count] : nullptr;
}

}  // namespace pyl
