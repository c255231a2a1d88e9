// Setting and releasing the trailers that wait for a send.
#include "trailers/pending_trailers.h"

#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/quiet_trace.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/pending_append.h"
#include "trailers/send_target.h"
#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Makes the block hold needed bytes, the entries of the trailers waiting
// moved to its new end; those of earlier sends are no longer known. The
// allocation's error stays recorded when it fails.
bool growPending(HPYL handle, PylTrailerState& state, uint32_t needed) {
  const uint32_t entries = state.pendingTrailersCount * uint32_t{sizeof(PendingTrailer)};
  const uint32_t oldSize = state.pendingTrailersSize;
  const uint32_t size = grownTrailerBuffer(needed);
  state.pendingTrailersKnown = state.pendingTrailersCount;
  if (!pylBufferRealloc(handle, PYL_BLOCK_CONTEXT, size, &state.pendingTrailers)) return false;
  char* block = static_cast<char*>(state.pendingTrailers);
  if (entries) std::memmove(block + size - entries, block + oldSize - entries, entries);
  state.pendingTrailersSize = size;
  return true;
}

// The body of pylServiceSetTrailer. The trailer goes in the code of the
// send's target as it stands now, unless the trailers before it went in
// another or its header cannot hold its length: then the block keeps no
// form, and the creation writes each trailer from its entry.
template <class Trace>
int32_t setTrailer(Trace& pylTrace, HPYL handle, const PylSendControl* send, uint32_t method,
                   uint32_t persistent, const PYLBUFFER* buffer) {
  const PendingAppend a = pendingAppendOf(handle, send, persistent, buffer);
  PylTrailerState* const state = a.state;
  const uint32_t length = a.length, used = a.used, count = a.count, code = a.code;
  const uint32_t version = a.version;
  const uint64_t needed = a.needed;
  const bool room = state && needed < UINT32_MAX - kTrailerBufferStep;
  if (room && state->pendingTrailersSize < needed)
    growPending(handle, *state, static_cast<uint32_t>(needed));
  if (!room || state->pendingTrailersSize < needed) {
    PYL_RECORD_CORE_ERROR(PYLRC_STORAGE_FAILURE, 1, PYLETYPE_ERROR,
                          "Unable to create storage for ILS trailer");
    return pylTrace.exit(0, __LINE__);
  }
  char* const at = static_cast<char*>(state->pendingTrailers) + used;
  if (length) copyTrailerData(at, static_cast<const char*>(buffer->pBuffer), length);
  if (count == 0) state->pendingTrailersForm = code;
  const bool headed = state->pendingTrailersForm == code && length <= serviceDataLimit(version);
  if (!headed) state->pendingTrailersForm = kPendingFormNone;
  const PendingTrailer entry{method, persistent, length, used, headed ? code + 1 : 0};
  PendingTrailer& kept = pendingEntries(*state)[-1 - static_cast<ptrdiff_t>(count)];
  // A known entry just like this one means its header stands as it would
  // be written: the trailers before it lie where they lay then.
  if (!headed || count >= state->pendingTrailersKnown || !samePendingEntry(kept, entry)) {
    kept = entry;
    state->pendingTrailersKnown = count + 1;
    if (headed) writeServiceHeader(at + length, version, persistent, method, length, code);
  }
  commitPendingAppend(a);
  return pylTrace.exit(1, __LINE__);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylServiceSetTrailer(HPYL handle, PylSendControl* send, uint32_t method,
                             uint32_t persistent, const PYLBUFFER* buffer) {
  PYL_CORE_FUNCTION(fid::ServiceSetTrailer, "hPyl=%X send=%p method=%u persistent=%u", handle,
                    static_cast<void*>(send), method, persistent);
  return pylFfdc.exit(setTrailer(pylTrace, handle, send, method, persistent, buffer));
}

int32_t pylServiceSetTrailerQuiet(HPYL handle, PylSendControl* send, uint32_t method,
                                  uint32_t persistent, const PYLBUFFER* buffer) {
  if (!traceGateShut(pylTraceGate_) || !ffdcQuiet())
    return pylServiceSetTrailer(handle, send, method, persistent, buffer);
  QuietTrace quiet;
  return setTrailer(quiet, handle, send, method, persistent, buffer);
}

bool pylServiceSetTrailerTraceShut() { return traceGateShut(pylTraceGate_); }

int32_t pylServiceFreeTrailer(HPYL handle) {
  PYL_CORE_STEP(fid::ServiceFreeTrailer, "hPyl=%X", handle);
  PylThreadContext* context = sendingContext(handle);
  if (!context) PYL_RETURN(0);
  // The block stays for the next send.
  context->pendingServiceTrailers = nullptr;
  if (PylTrailerState* state = context->trailerState)
    state->pendingTrailersUsed = state->pendingTrailersCount = 0;
  PYL_RETURN(1);
}
