// Checks of single API records: message definitions, buffer descriptors,
// security definitions and sync records.
#include <pthread.h>

#include <cstdint>

#include "checks_profiles/parameter_checks.h"
#include "core/api_error.h"
#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/text_fields.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

constexpr uint32_t kMaxMsgLen = 0x7FFFFFFF;
constexpr uint32_t kMaxTagLen = 0xFFFF;

bool lengthsConsistent(const PYLMSG& message) {
  // As unsigned values, negative lengths become huge and fail the limits: -1 turns into
  // 0xFFFFFFFF, above both maximums.
  auto msgLen = static_cast<uint32_t>(message.MsgLen);
  auto tagLen = static_cast<uint32_t>(message.TagLen);
  // The sum is formed in 64 bits so that it cannot wrap. A message of 0x7FFFFFFF with a tag of 1
  // adds up to 0x80000000 and is refused.
  return msgLen <= kMaxMsgLen && tagLen <= kMaxTagLen && uint64_t{msgLen} + tagLen <= kMaxMsgLen &&
         msgLen <= message.MsgBuffer.BufLen && tagLen <= message.TagBuffer.BufLen;
}

// The checks of a descriptor that claims a library block, by position.
int32_t verifyLibraryBlock(const PYLBUFFER& buffer, bool ownerCheck) {
  const pyl::PylBlockHeader* header = pyl::libraryBlock(buffer.pBuffer);
  // The descriptor must point at the start of the block's data; a pointer further into the block
  // is refused even when the block is intact.
  if (!header || header->data != buffer.pBuffer) {
    PYL_RECORD_API_ERROR(PYLRC_BUFFER_ERROR, 2, "PYLBUFFER has corrupt or invalid memory block");
    return 0;
  }
  if (header->size != buffer.BufLen) {
    PYL_RECORD_API_ERROR(PYLRC_BUFFER_ERROR, 3, "Inconsistent buffer length");
    return 0;
  }
  if (!pyl::blockTrailerIntact(*header)) {
    PYL_RECORD_API_ERROR(PYLRC_BUFFER_ERROR, 4, "PYLBUFFER memory block is corrupt");
    return 0;
  }
  if (!(header->flags & pyl::PYL_BLOCK_APPLICATION)) {
    PYL_RECORD_API_ERROR(PYLRC_BUFFER_ERROR, 5, "PYLBUFFER is not an application memory block");
    return 0;
  }
  // Only blocks flagged PYL_BLOCK_CONTEXT are tied to the thread that owns them. The test is made
  // on request, because using such a block is allowed where releasing it is not.
  if (ownerCheck && (header->flags & pyl::PYL_BLOCK_CONTEXT) &&
      !pthread_equal(header->ownerThread, pthread_self())) {
    PYL_RECORD_API_ERROR(PYLRC_BUFFER_ERROR, 6, "PYLBUFFER cannot be released by this thread");
    return 0;
  }
  return 1;
}

// Gives the next multiple of 4, leaving exact multiples alone: 5 becomes 8 and 8 stays 8.
uint64_t roundUpTo4(uint64_t length) { return (length + 3) & ~uint64_t{3}; }

}  // namespace

int32_t pylVerifyBuffer(HPYL handle, const PYLBUFFER* buffer, uint32_t flags) {
  PYL_CORE_STEP(pyl::fid::VerifyBuffer, "hPyl=%X buffer=%p flags=%X", handle, buffer, flags);
  // An empty buffer may have a null pointer; only a nonzero length demands one.
  if (!buffer || (buffer->BufLen != 0 && !buffer->pBuffer)) {
    PYL_RECORD_API_ERROR(PYLRC_BUFFER_ERROR, 1, "Buffer pointer is NULL");
    PYL_RETURN(0);
  }
  // Only descriptors flagged as library memory have a block header to examine. Other memory is
  // accepted on its pointer and length alone.
  if (buffer->Status & PYLBUFFER_LIBRARY)
    PYL_RETURN(verifyLibraryBlock(*buffer, flags & PYLVBUF_OWNER_CHECK));
  PYL_RETURN(1);
}

// Takes a writable message because success trims the format name in place. The signature and
// version are tested first, since the later steps read fields on the strength of them.
int32_t pylVerifyMessage(HPYL handle, PYLMSG* message, uint32_t flags) {
  PYL_CORE_STEP(pyl::fid::VerifyMessage, "hPyl=%X message=%p flags=%X", handle, message, flags);
  if (!message || message->Signature != PYLMSG_SIGNATURE ||
      message->Version > PYLMSG_CURRENT_VERSION) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_MESSAGE, 1, "Invalid Signature/Version on PYLMSG structure");
    PYL_RETURN(0);
  }
  // Done only when the caller asks with PYLVMSG_LENGTHS; otherwise the lengths may disagree with
  // the buffers and still pass.
  if ((flags & PYLVMSG_LENGTHS) && !lengthsConsistent(*message)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_MESSAGE, 2, "Inconsistent message or tag buffer lengths");
    PYL_RETURN(0);
  }
  uint32_t bufferFlags = (flags & PYLVMSG_OWNER_CHECK) ? PYLVBUF_OWNER_CHECK : 0;
  if (!pylVerifyBuffer(handle, &message->MsgBuffer, bufferFlags) ||
      !pylVerifyBuffer(handle, &message->TagBuffer, bufferFlags))
    PYL_RETURN(0);
  // A version 1 record ends before the format name.
  if (message->Version >= PYLMSG_VERSION_2) pyl::cutTrailingBlanks(message->FormatName);
  PYL_RETURN(1);
}

int32_t pylVerifySecurity(HPYL handle, const PYLSECDEF* security) {
  PYL_CORE_STEP(pyl::fid::VerifySecurity, "hPyl=%X security=%p", handle, security);
  if (!security || security->Signature != PYLSECDEF_SIGNATURE || security->Version != 1) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_SECURITY, 1,
                         "Invalid Signature/Version on PYLSECDEF structure");
    PYL_RETURN(0);
  }
  // Walk the headers within the stated length only: a header that would
  // not fit is a length error, never read.
  const auto* bytes = reinterpret_cast<const unsigned char*>(security);
  // Counts the bytes used so far, which is also the offset of the next header. It is 64 bits wide
  // so that adding 32-bit data lengths does not wrap and make an oversized definition appear to
  // fit.
  uint64_t needed = sizeof(PYLSECDEF);
  bool fits = true;
  for (uint32_t i = 0; i < security->Count; ++i) {
    // Padding goes between entries, not after the last one, so the definition may end right at its
    // last data byte.
    if (i > 0) needed = roundUpTo4(needed);
    fits = needed + sizeof(PYLSECHDR) <= security->Length;
    if (!fits) break;
    const auto* header = reinterpret_cast<const PYLSECHDR*>(bytes + needed);
    if (header->Signature != PYLSECHDR_SIGNATURE || header->Version != 1) {
      PYL_TRACE_NOTE("Failure on Header - [%d]", static_cast<int>(i));
      PYL_RECORD_API_ERROR(PYLRC_INVALID_SECURITY, 2,
                           "Invalid Signature/Version on PYLSECHDR structure");
      PYL_RETURN(0);
    }
    needed += sizeof(PYLSECHDR) + uint64_t{header->DataLength};
  }
  // The loop proves that each header fits, but the data of the last one is only measured here. A
  // Length greater than needed is accepted, and with a Count of zero it need only cover the
  // PYLSECDEF itself.
  if (!fits || needed > security->Length) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_SECURITY, 3, "Inconsistent Security definition length");
    PYL_RETURN(0);
  }
  PYL_RETURN(1);
}

// The signature is tested before the type, so an unknown type is reported only for a record that
// carries the PYLSYNC signature.
int32_t pylVerifySync(HPYL handle, const PYLSYNC* sync) {
  PYL_CORE_STEP(pyl::fid::VerifySync, "hPyl=%X sync=%p", handle, sync);
  if (!sync || sync->Signature != PYLSYNC_SIGNATURE) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_SYNCTYPE, 1, "Invalid Signature on PYLSYNC structure");
    PYL_RETURN(0);
  }
  if (sync->Type != PYLSYNC_NONE && sync->Type != PYLSYNC_LOCAL && sync->Type != PYLSYNC_GLOBAL) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_SYNCTYPE, 2, "Unknown PYLSYNC type");
    PYL_RETURN(0);
  }
  PYL_RETURN(1);
}
