/*
 * Supplies the buffers that message data passes through, keeping one reusable local buffer in the
 * trailer state of the thread that owns the connection. A send's data is copied into that buffer,
 * and a get that did not fit is pointed either at it or at a new application block. Both entry
 * points first resolve the handle to that state and return 0 when it leads nowhere. Since the
 * local buffer is shared, a later call for the same thread may overwrite or replace what an
 * earlier one returned.
 */
#include <cstring>

#include "conversion/message_delivery.h"
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Only application blocks are given away for gets; the thread's own
// buffers are never among them, so releasing one cannot leave them dangling.
void releaseHeldBlock(void* block) {
  const PylBlockHeader* header = block ? libraryBlock(block) : nullptr;
  if (header && (header->flags & PYL_BLOCK_APPLICATION)) pylBufferRelease(0, block);
}

}  // namespace

PylTrailerState* handleTrailerState(HPYL handle, PylConnection** found) {
  PylConnection* connection = resolveConnection(handle);
  PylTrailerState* state = connection ? trailerStateOf(*connection->context) : nullptr;
  if (!state)
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
  // Written on failure too: null when the handle did not resolve, so a caller has to test the
  // returned state first.
  if (found) *found = connection;
  return state;
}

}  // namespace pyl

using namespace pyl;

int32_t pylCoreLocalBuffer(HPYL handle, const PylSendControl* send, uint32_t size, void** buffer) {
  PYL_CORE_STEP(fid::CoreLocalBuffer, "hPyl=%X size=%u", handle, size);
  PylTrailerState* state = handleTrailerState(handle);
  if (!state) PYL_RETURN(0);
  if (!send || !buffer || (send->msgLength && !send->msgBuffer)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "NULL message or buffer pointer supplied");
    PYL_RETURN(0);
  }
  const uint32_t length = send->msgLength;
  // The message must fit even when the caller asks for less: size 100 with a message of 300 bytes
  // needs 300.
  const uint32_t needed = size > length ? size : length;
  // A remembered pointer counts only while the library still knows it as a block; otherwise it is
  // neither reused nor released.
  const bool live = state->localBuffer && libraryBlock(state->localBuffer);
  if (live && state->localBufferSize >= needed) {
    // The message may lie inside the local buffer at an offset, so the ranges can overlap and
    // memmove is required.
    if (length && state->localBuffer != send->msgBuffer)
      std::memmove(state->localBuffer, send->msgBuffer, length);
  } else {
    // The data may already sit in the old buffer: copy before releasing it.
    void* fresh = nullptr;
    // On failure the old buffer and its recorded size stay as they were.
    if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, needed, &fresh)) PYL_RETURN(0);
    if (length) std::memcpy(fresh, send->msgBuffer, length);
    if (live) pylBufferRelease(0, state->localBuffer);
    state->localBuffer = fresh;
    state->localBufferSize = needed;
  }
  *buffer = state->localBuffer;
  PYL_RETURN(1);
}

int32_t pylCoreHandleTruncated(HPYL handle, PylGetBuffer* record, uint32_t needed,
                               uint32_t msgLength) {
  PYL_CORE_FUNCTION(fid::CoreHandleTruncated, "hPyl=%X needed=%u length=%u", handle, needed,
                    msgLength);
  PylTrailerState* state = handleTrailerState(handle);
  if (!state) PYL_RETURN(0);
  if (!record) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "NULL get buffer record supplied");
    PYL_RETURN(0);
  }
  if (record->limit == -1) {
    // The get writes the message into it; the receive zeroes what a shorter
    // message leaves unwritten.
    void* block = nullptr;
    if (!bufferAllocate(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, needed, &block,
                        BlockData::Written))
      PYL_RETURN(0);
    // Released only after the new block exists, so a failed allocation leaves the record and its
    // held block untouched.
    releaseHeldBlock(record->block);
    *record = PylGetBuffer{record->limit, block, block, needed};
    PYL_RETURN(1);
  }
  // The limit is compared with the user bytes, not with the room needed: limit 100, message 80 and
  // needed 400 passes and asks for a 400-byte buffer, while a message of 120 is turned down.
  if (record->limit < 0 || static_cast<uint32_t>(record->limit) < msgLength) PYL_RETURN(0);
  if (!ensureContextBuffer(state->localBuffer, state->localBufferSize, needed)) PYL_RETURN(0);
  record->buffer = state->localBuffer;
  record->size = state->localBufferSize;
  PYL_RETURN(1);
}
