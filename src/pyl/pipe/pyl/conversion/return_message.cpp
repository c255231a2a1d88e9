#include <algorithm>
#include <climits>
#include <cstring>

#include "conversion/message_delivery.h"
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/zero_fill.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// One part of the received message (tag or data) on its way to the caller.
struct ReturnedPart {
  void* source;
  uint32_t length;
  PYLBUFFER& descriptor;
  int32_t& callerLength;
  void* block = nullptr;   // the library block the caller gets instead of its buffer
  bool ownsBlock = false;  // the block was made here (released again on failure)
};

// Bytes the caller's buffer really offers: a descriptor claiming a library
// block is held to the live block's size; a dead one offers none.
uint32_t callerRoom(const PYLBUFFER& descriptor) {
  if (!descriptor.pBuffer) return 0;
  if (!(descriptor.Status & PYLBUFFER_LIBRARY)) return descriptor.BufLen;
  const PylBlockHeader* header = libraryBlock(descriptor.pBuffer);
  return header ? std::min(descriptor.BufLen, header->size) : 0;
}

bool isApplicationBlock(const void* data) {
  const PylBlockHeader* header = data ? libraryBlock(data) : nullptr;
  return header && (header->flags & PYL_BLOCK_APPLICATION);
}

// Decides where the part goes. An application block the receive already
// holds the part in is handed over as it is; otherwise a new one is made.
// 1 ready, 0 the caller's buffer is too small (the length needed is
// reported), -1 the allocation failed.
int32_t preparePart(ReturnedPart& part, bool mayAllocate, void* const* heldBlocks, size_t held) {
  if (part.length <= callerRoom(part.descriptor) && (part.length == 0 || part.descriptor.pBuffer))
    return 1;
  if (!mayAllocate) {
    part.callerLength = static_cast<int32_t>(part.length);
    return 0;
  }
  if (std::find(heldBlocks, heldBlocks + held, part.source) != heldBlocks + held &&
      isApplicationBlock(part.source)) {
    part.block = part.source;
    return 1;
  }
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, part.length, &part.block))
    return -1;
  part.ownsBlock = true;
  if (part.length) std::memcpy(part.block, part.source, part.length);
  return 1;
}

void discardPart(ReturnedPart& part) {
  if (part.ownsBlock) pylBufferRelease(0, part.block);
  part.block = nullptr;
  part.ownsBlock = false;
}

// Puts the part into the caller's record. Bytes behind it in the buffer
// (trailers, old contents) are zeroed, except where a bridge forwards them.
void deliverPart(ReturnedPart& part, bool zeroRest) {
  if (part.block) {
    if (part.descriptor.pBuffer != part.block) releaseDescriptorBlock(part.descriptor);
    const PylBlockHeader* header = libraryBlock(part.block);
    const uint32_t size = header ? header->size : part.length;
    if (size > part.length)
      zeroFill(static_cast<char*>(part.block) + part.length, size - part.length);
    part.descriptor = PYLBUFFER{PYLBUFFER_LIBRARY, size, part.block};
  } else if (part.descriptor.pBuffer) {
    auto* target = static_cast<char*>(part.descriptor.pBuffer);
    if (part.length && target != part.source) std::memmove(target, part.source, part.length);
    const uint32_t room = callerRoom(part.descriptor);
    if (zeroRest && room > part.length) zeroFill(target + part.length, room - part.length);
  }
  part.callerLength = static_cast<int32_t>(part.length);
}

// A receive's block the caller did not take is not needed any more.
void releaseUnless(void*& block, const void* kept) {
  if (block && block != kept && isApplicationBlock(block)) pylBufferRelease(0, block);
  block = nullptr;
}

bool sourcesValid(const PylReceiveControl& receive) {
  return receive.tagLength <= receive.tagBufferSize &&
         (receive.tagLength == 0 || receive.tagBuffer) && receive.userLength <= receive.msgLength &&
         (receive.userLength == 0 || receive.msgBuffer) && receive.tagLength <= INT32_MAX &&
         receive.userLength <= INT32_MAX;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCoreReturnMessage(HPYL handle, PylReceiveControl* receive, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreReturnMessage, "hPyl=%X receive=%p", handle,
                    static_cast<void*>(receive));
  PylConnection* connection = resolveConnection(handle);
  if (!connection) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
    PYL_RETURN(0);
  }
  if (!receive || !message || !sourcesValid(*receive)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 3, PYLETYPE_ERROR,
                          "Received data exceeds its buffer");
    PYL_RETURN(0);
  }
  const bool autoAllocate =
      receive->getOptions && (receive->getOptions->ReceiveOptions & PYLGOPT_AUTOALLOC);
  void* const* held = receive->allocatedBlocks;
  const size_t heldCount = std::size(receive->allocatedBlocks);
  void* rebuiltTag =
      receive->tagBuffer != message->TagBuffer.pBuffer ? receive->tagBuffer : nullptr;

  ReturnedPart tag{receive->tagBuffer, receive->tagLength, message->TagBuffer, message->TagLen};
  int32_t ready = preparePart(tag, autoAllocate || (message->TagBuffer.Status & PYLBUFFER_LIBRARY),
                              &rebuiltTag, 1);
  if (ready == 0)
    PYL_RECORD_CORE_ERROR(PYLRC_BUFFER_TOO_SMALL, 1, PYLETYPE_ERROR, "Tag Buffer too small");
  if (ready <= 0) PYL_RETURN(0);

  ReturnedPart data{receive->msgBuffer, receive->userLength, message->MsgBuffer, message->MsgLen};
  ready = preparePart(data, autoAllocate || (message->MsgBuffer.Status & PYLBUFFER_LIBRARY), held,
                      heldCount);
  if (ready == 0)
    PYL_RECORD_CORE_ERROR(PYLRC_BUFFER_TOO_SMALL, 2, PYLETYPE_ERROR, "Message Buffer too small");
  if (ready <= 0) {
    discardPart(tag);
    PYL_RETURN(0);
  }

  const bool zeroRest = connection->elementType != PYL_ELEMENT_BRIDGE;
  deliverPart(tag, zeroRest);
  deliverPart(data, zeroRest);
  // The receive now refers to what the caller holds; its other blocks go.
  releaseUnless(rebuiltTag, tag.block);
  for (void*& block : receive->allocatedBlocks) releaseUnless(block, data.block);
  receive->tagBuffer = message->TagBuffer.pBuffer;
  receive->tagBufferSize = message->TagBuffer.BufLen;
  receive->msgBuffer = message->MsgBuffer.pBuffer;
  receive->msgBufferSize = message->MsgBuffer.BufLen;
  receive->msgLength = receive->userLength;
  PYL_RETURN(1);
}
