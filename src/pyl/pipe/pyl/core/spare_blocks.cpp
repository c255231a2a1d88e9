#include "core/spare_blocks.h"

#include <malloc.h>
#include <pthread.h>

#include "core/thread_context.h"

namespace pyl {
namespace {

// A few blocks cover one request's; a larger block goes back at once.
constexpr uint32_t kSpareCount = 4;
constexpr size_t kSpareBytes = 16 * 1024;

}  // namespace

PylSpareBlocks* sparesOfOwnThread(PylThreadContext& context) {
  if (!pthread_equal(context.ownerThread, pthread_self()) || contextIsTerminating(context))
    return nullptr;
  return &context.buffers.spares;
}

PylBlockHeader* takeSpareBlock(PylSpareBlocks& spares, uint64_t bytes) {
  for (PylBlockHeader** link = &spares.first; *link; link = &(*link)->older) {
    PylBlockHeader* header = *link;
    const size_t room = malloc_usable_size(header);
    if (room >= bytes && room / 2 < bytes) {
      *link = header->older;
      --spares.count;
      return header;
    }
  }
  return nullptr;
}

bool keepSpareBlock(PylSpareBlocks& spares, PylBlockHeader* header) {
  if (spares.count >= kSpareCount || malloc_usable_size(header) > kSpareBytes) return false;
  header->older = spares.first;
  header->newer = nullptr;
  spares.first = header;
  ++spares.count;
  return true;
}

PylBlockHeader* takeAnySpareBlock(PylSpareBlocks& spares) {
  PylBlockHeader* header = spares.first;
  if (header) {
    spares.first = header->older;
    --spares.count;
  }
  return header;
}

}  // namespace pyl
