// Where the next waiting trailer of a send goes in the thread's pending
// block, and the usual append in line: a send like the last one sets each
// trailer in the place of one just like it, its header already written.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"
#include "trailers/pending_trailers.h"
#include "trailers/send_receive_control.h"
#include "trailers/send_target.h"
#include "trailers/service_trailer_header.h"

namespace pyl {

// The measures of one trailer appended to the pending block.
struct PendingAppend {
  PylThreadContext* context;
  PylTrailerState* state;  // null for a handle that leads to no connection
  uint32_t length;         // of its data
  uint32_t used;           // bytes of the block in use before it
  uint32_t count;          // trailers waiting before it
  uint32_t code;           // the code of the send's target as it stands now
  uint32_t version;        // of its header in that code
  uint64_t end;            // bytes in use after it
  uint64_t needed;         // the block's size it needs, its entry included
};

inline PendingAppend pendingAppendOf(HPYL handle, const PylSendControl* send, uint32_t persistent,
                                     const PYLBUFFER* buffer) {
  PendingAppend a{};
  a.context = sendingContext(handle);
  a.state = a.context ? trailerStateOf(*a.context) : nullptr;
  a.length = buffer && buffer->pBuffer ? buffer->BufLen : 0;
  a.used = a.state ? pendingUsed(*a.context, *a.state) : 0;
  a.count = a.state ? a.state->pendingTrailersCount : 0;
  a.code = serviceWireCode(send ? sendTargetLevel(*send) : 0);
  a.version = serviceVersionIn(a.code, persistent);
  a.end = uint64_t{a.used} + a.length + serviceHeaderLength(a.version);
  a.needed = a.end + (uint64_t{a.count} + 1) * sizeof(PendingTrailer);
  return a;
}

// The appended trailer counted in: it waits for the send with the ones
// before it.
[[gnu::always_inline]] inline void commitPendingAppend(const PendingAppend& a) {
  a.state->pendingTrailersUsed = static_cast<uint32_t>(a.end);
  a.state->pendingTrailersCount = a.count + 1;
  a.context->pendingServiceTrailers = a.state->pendingTrailers;
}

inline bool samePendingEntry(const PendingTrailer& a, const PendingTrailer& b) {
  return ((a.method ^ b.method) | (a.persistent ^ b.persistent) | (a.dataLength ^ b.dataLength) |
          (a.offset ^ b.offset) | (a.header ^ b.header)) == 0;
}

// Appends the trailer as pylServiceSetTrailer would when the block has room
// for it and keeps an entry just like its own (its header then stands as it
// would be written); false, with nothing changed, for any other trailer,
// which then takes pylServiceSetTrailer. Writes no trace: for a caller
// whose trace and the trailers' are shut, the failure trace quiet.
[[gnu::always_inline]] inline bool setKnownTrailer(HPYL handle, const PylSendControl& send,
                                                   uint32_t method, uint32_t persistent,
                                                   const PYLBUFFER& buffer) {
  const PendingAppend a = pendingAppendOf(handle, &send, persistent, &buffer);
  PylTrailerState* const state = a.state;
  if (!state || a.needed >= UINT32_MAX - kTrailerBufferStep ||
      state->pendingTrailersSize < a.needed || a.count >= state->pendingTrailersKnown)
    return false;
  const uint32_t form = a.count == 0 ? a.code : state->pendingTrailersForm;
  if (form != a.code || a.length > serviceDataLimit(a.version)) return false;
  const PendingTrailer entry{method, persistent, a.length, a.used, a.code + 1};
  if (!samePendingEntry(pendingEntries(*state)[-1 - static_cast<ptrdiff_t>(a.count)], entry))
    return false;
  if (a.length)
    copyTrailerData(static_cast<char*>(state->pendingTrailers) + a.used,
                    static_cast<const char*>(buffer.pBuffer), a.length);
  state->pendingTrailersForm = form;
  commitPendingAppend(a);
  return true;
}

}  // namespace pyl
