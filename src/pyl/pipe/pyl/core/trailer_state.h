// The reusable trailer buffers of a thread and what the last checked
// message told about its trailers.
#pragma once

#include <cstdint>

#include "core/thread_context.h"

namespace pyl {

// The buffers a send writes: trailers, its laid-out message and its data in
// another code page (context blocks).
struct PylSendBuffers {
  void* coreTrailer;
  uint32_t coreTrailerSize;
  void* serviceTrailer;
  uint32_t serviceTrailerSize;
  void* localBuffer;
  uint32_t localBufferSize;
  void* translationBuffer;
  uint32_t translationBufferSize;
};

struct PylTrailerState {
  void* coreTrailer;  // the core trailer block (context block)
  uint32_t coreTrailerSize;
  uint32_t codeMode;     // PYLCODE_... found for the last checked message
  uint32_t translated;   // its data is in the interchange code page
  void* serviceTrailer;  // service-trailer block, sent or received (context block)
  uint32_t serviceTrailerSize;
  void* receivedData;  // user data of a buffer parsed on its own (context block)
  uint32_t receivedDataSize;
  void* localBuffer;  // a send laid out behind its data, or a limited get (context block)
  uint32_t localBufferSize;
  void* translationBuffer;  // message data in another code page (context block)
  uint32_t translationBufferSize;
  void* pendingTrailers;  // service trailers waiting for the send (trailers/pending_trailers.h)
  uint32_t pendingTrailersSize;
  uint32_t pendingTrailersUsed;   // their bytes at the block's front
  uint32_t pendingTrailersCount;  // their entries at its end
  uint32_t pendingTrailersForm;   // the code they are written in
  uint32_t pendingTrailersKnown;  // entries that still tell the block's bytes
  // Receives under way: their message, trailers and data lie in the buffers
  // above while their exits run, and an exit may send.
  uint32_t receivesOpen;
  // The buffers a send lays its message out in while a receive is open,
  // kept for the next such send.
  PylSendBuffers aside;
};

// Marks a receive under way on the state for its lifetime.
class ReceiveOpenMark {
 public:
  explicit ReceiveOpenMark(PylTrailerState* state) : state_(state) {
    if (state_) ++state_->receivesOpen;
  }
  ~ReceiveOpenMark() {
    if (state_) --state_->receivesOpen;
  }
  ReceiveOpenMark(const ReceiveOpenMark&) = delete;
  ReceiveOpenMark& operator=(const ReceiveOpenMark&) = delete;

 private:
  PylTrailerState* state_;
};

// A send made while a receive is open (from one of its exits) lays its
// message out in the buffers set aside, so that the receive's stay as they
// are; they are swapped back when the send ends.
class SendBuffersScope {
 public:
  explicit SendBuffersScope(PylThreadContext& context);
  ~SendBuffersScope();
  SendBuffersScope(const SendBuffersScope&) = delete;
  SendBuffersScope& operator=(const SendBuffersScope&) = delete;

 private:
  PylTrailerState* swapped_ = nullptr;
  uint32_t receivesOpen_ = 0;
};

// Creates the context's trailer state; null when it cannot be.
PylTrailerState* trailerStateCreate(PylThreadContext& context);

// The context's trailer state, created on first use; null when it cannot be.
// Inline: most calls of the road ask it.
inline PylTrailerState* trailerStateOf(PylThreadContext& context) {
  return context.trailerState ? context.trailerState : trailerStateCreate(context);
}

// Frees the state record (its buffers are context blocks, released with the
// thread's blocks).
void trailerStateRelease(PylThreadContext& context);

// The thread's context blocks were released while its context stays: the
// state forgets its buffers, so that none is used or freed again and the
// buffers need no liveness check at each use.
void trailerStateBlocksReleased(PylThreadContext& context);

// Makes buffer, one of a trailer state's, a context block of at least needed
// bytes: kept when it is that large, else released and replaced by one of
// allocate bytes (needed when 0). 1 or 0 with the allocation's error
// recorded.
int32_t ensureContextBuffer(void*& buffer, uint32_t& size, uint32_t needed, uint32_t allocate = 0);

}  // namespace pyl
