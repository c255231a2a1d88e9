// The reusable trailer buffers of a thread and what the last checked
// message told about its trailers.
#pragma once

#include <cstdint>

namespace pyl {

struct PylThreadContext;

struct PylTrailerState {
  void* coreTrailer;  // the core trailer block (context block)
  uint32_t coreTrailerSize;
  uint32_t codeMode;     // PYLCODE_... found for the last checked message
  uint32_t translated;   // its data is in the interchange code page
  void* serviceTrailer;  // service-trailer block, sent or received (context block)
  uint32_t serviceTrailerSize;
  void* receivedData;  // copy of the received user data (context block)
  uint32_t receivedDataSize;
  void* localBuffer;  // a send laid out behind its data, or a limited get (context block)
  uint32_t localBufferSize;
  void* translationBuffer;  // message data in another code page (context block)
  uint32_t translationBufferSize;
  void* pendingTrailers;  // service trailers waiting for the send, one after another
  uint32_t pendingTrailersSize;
  uint32_t pendingTrailersUsed;
};

// The context's trailer state, created on first use; null when it cannot be.
PylTrailerState* trailerStateOf(PylThreadContext& context);

// Frees the state record (its buffers are context blocks, released with the
// thread's blocks).
void trailerStateRelease(PylThreadContext& context);

// Makes buffer a context block of at least needed bytes: kept when it is a
// live block that large, else released and replaced by one of allocate
// bytes (needed when 0). 1 or 0 with the allocation's error recorded.
int32_t ensureContextBuffer(void*& buffer, uint32_t& size, uint32_t needed, uint32_t allocate = 0);

}  // namespace pyl
