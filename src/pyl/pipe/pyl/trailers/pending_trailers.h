// The service trailers waiting for a send. They lie in the thread's pending
// block one after another as they go on the wire (data, then header), in
// the form the send's target took when they were set, so that a send to a
// target of that form takes them all with one copy. An entry for each, at
// the block's end, keeps what it is for a target of the other form. The
// block stays for the next send, and so do the entries: a trailer set in
// the place of one just like it finds its header already written.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/connection.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

namespace pyl {

// The context of the thread that sends on the connection; null for a
// handle that leads to none.
inline PylThreadContext* sendingContext(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  return connection ? connection->context : nullptr;
}

// The service-trailer buffers grow in steps of this many bytes.
inline constexpr uint32_t kTrailerBufferStep = 256;

// The smallest multiple of the step above needed.
inline uint32_t grownTrailerBuffer(uint32_t needed) {
  return (needed / kTrailerBufferStep + 1) * kTrailerBufferStep;
}

// The code trailer headers take on the way to a target of the level; it
// decides their form, a persistent trailer's version included.
inline uint32_t serviceWireCode(uint32_t targetLevel) {
  return targetLevel < PYL_LEVEL_LOCAL_CODE ? PYLCODE_EBCDIC : PYLCODE_LOCAL;
}

// The header version of a trailer written in the code: 2 for a persistent
// one on the way to a target that keeps them.
inline uint32_t serviceVersionIn(uint32_t code, uint32_t persistent) {
  return code == PYLCODE_LOCAL && persistent ? 2 : 1;
}

// The form of a pending block not wholly written in one code (a target
// changed between two trailers, or a header could not hold its length):
// every send then writes the trailers from their entries.
inline constexpr uint32_t kPendingFormNone = ~0u;

// What a waiting trailer is.
struct PendingTrailer {
  uint32_t method;
  uint32_t persistent;
  uint32_t dataLength;
  uint32_t offset;  // of its data in the block
  uint32_t header;  // the code its header stands in, plus 1; 0 for none
};

// The bytes of the pending block in use; 0 when none wait. The end of the
// thread's last connection, which releases the block, makes the state
// forget it (trailerStateBlocksReleased).
inline uint32_t pendingUsed(const PylThreadContext& context, PylTrailerState& state) {
  if (!state.pendingTrailers || !context.pendingServiceTrailers)
    state.pendingTrailersUsed = state.pendingTrailersCount = 0;
  return state.pendingTrailersUsed;
}

// The entries stand from the block's end down, the first set last.
inline PendingTrailer* pendingEntries(const PylTrailerState& state) {
  return reinterpret_cast<PendingTrailer*>(static_cast<char*>(state.pendingTrailers) +
                                           state.pendingTrailersSize);
}
inline const PendingTrailer& pendingEntry(const PylTrailerState& state, uint32_t index) {
  return pendingEntries(state)[-1 - static_cast<ptrdiff_t>(index)];
}

// The first and the last word of length bytes (one word to two long),
// which may overlap.
template <class Word>
void copyEnds(char* to, const char* from, uint32_t length) {
  Word first, last;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&last, from + length - sizeof last, sizeof last);
  std::memcpy(to, &first, sizeof first);
  std::memcpy(to + length - sizeof last, &last, sizeof last);
}

// Copies a trailer's data to where it does not overlap. Most are a few
// bytes: those are copied in line rather than through a library call.
[[gnu::always_inline]] inline void copyTrailerData(char* to, const char* from, uint32_t length) {
  if (length > 16)
    std::memcpy(to, from, length);
  else if (length >= 8)
    copyEnds<uint64_t>(to, from, length);
  else if (length >= 4)
    copyEnds<uint32_t>(to, from, length);
  else
    for (uint32_t i = 0; i < length; ++i) to[i] = from[i];
}

}  // namespace pyl
