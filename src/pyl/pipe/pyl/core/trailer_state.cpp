#include "core/trailer_state.h"

#include <cstdlib>
#include <utility>

#include "core/buffer_blocks.h"
#include "core/thread_context.h"

namespace pyl {

PylTrailerState* trailerStateCreate(PylThreadContext& context) {
  if (!context.trailerState)
    context.trailerState = static_cast<PylTrailerState*>(std::calloc(1, sizeof(PylTrailerState)));
  return context.trailerState;
}

void trailerStateRelease(PylThreadContext& context) {
  std::free(context.trailerState);
  context.trailerState = nullptr;
}

void trailerStateBlocksReleased(PylThreadContext& context) {
  context.pendingServiceTrailers = nullptr;
  PylTrailerState* state = context.trailerState;
  if (!state) return;
  state->coreTrailer = state->serviceTrailer = state->receivedData = state->localBuffer =
      state->translationBuffer = state->pendingTrailers = nullptr;
  state->coreTrailerSize = state->serviceTrailerSize = state->receivedDataSize =
      state->localBufferSize = state->translationBufferSize = state->pendingTrailersSize =
          state->pendingTrailersUsed = state->pendingTrailersCount = state->pendingTrailersKnown =
              0;
  state->aside = PylSendBuffers{};
}

namespace {

void swapBuffers(PylTrailerState& state) {
  PylSendBuffers& aside = state.aside;
  std::swap(state.coreTrailer, aside.coreTrailer);
  std::swap(state.coreTrailerSize, aside.coreTrailerSize);
  std::swap(state.serviceTrailer, aside.serviceTrailer);
  std::swap(state.serviceTrailerSize, aside.serviceTrailerSize);
  std::swap(state.localBuffer, aside.localBuffer);
  std::swap(state.localBufferSize, aside.localBufferSize);
  std::swap(state.translationBuffer, aside.translationBuffer);
  std::swap(state.translationBufferSize, aside.translationBufferSize);
}

}  // namespace

SendBuffersScope::SendBuffersScope(PylThreadContext& context) {
  PylTrailerState* state = context.trailerState;
  if (!state || !state->receivesOpen) return;
  swapBuffers(*state);
  // A send inside this one has no receive of its own to keep apart.
  receivesOpen_ = state->receivesOpen;
  state->receivesOpen = 0;
  swapped_ = state;
}

SendBuffersScope::~SendBuffersScope() {
  if (!swapped_) return;
  swapBuffers(*swapped_);
  swapped_->receivesOpen = receivesOpen_;
}

int32_t ensureContextBuffer(void*& buffer, uint32_t& size, uint32_t needed, uint32_t allocate) {
  // A buffer of the state is live: the end of the thread's blocks makes the
  // state forget them (trailerStateBlocksReleased).
  if (buffer && size >= needed) return 1;
  if (buffer) pylBufferRelease(0, buffer);
  buffer = nullptr;
  size = 0;
  const uint32_t bytes = allocate ? allocate : needed;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, bytes, &buffer)) return 0;
  size = bytes;
  return 1;
}

}  // namespace pyl
