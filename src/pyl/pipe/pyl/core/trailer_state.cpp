#include "core/trailer_state.h"

#include <cstdlib>

#include "core/buffer_blocks.h"
#include "core/thread_context.h"

namespace pyl {

PylTrailerState* trailerStateOf(PylThreadContext& context) {
  if (!context.trailerState)
    context.trailerState = static_cast<PylTrailerState*>(std::calloc(1, sizeof(PylTrailerState)));
  return context.trailerState;
}

void trailerStateRelease(PylThreadContext& context) {
  std::free(context.trailerState);
  context.trailerState = nullptr;
}

int32_t ensureContextBuffer(void*& buffer, uint32_t& size, uint32_t needed, uint32_t allocate) {
  // The thread's blocks may have been released since the buffer was kept.
  const bool live = buffer && libraryBlock(buffer);
  if (live && size >= needed) return 1;
  if (live) pylBufferRelease(0, buffer);
  buffer = nullptr;
  size = 0;
  const uint32_t bytes = allocate ? allocate : needed;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, bytes, &buffer)) return 0;
  size = bytes;
  return 1;
}

}  // namespace pyl
