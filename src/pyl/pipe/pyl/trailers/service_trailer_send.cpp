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
#include "trailers/pending_trailers.h"
#include "trailers/send_target.h"
#include "trailers/service_header_memo.h"
#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"
#include "trailers/thread_header_memo.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

int32_t normaliseHeaders(PylSendControl& send, uint32_t mode, uint32_t length);

// The thread's block made ready to hold blockLength bytes of the send's
// trailers, with those the send holds now in front; null when it could not
// be had.
char* blockFor(HPYL handle, PylTrailerState& state, PylSendControl& send, uint32_t blockLength) {
  const uint32_t current = send.serviceTrailers ? send.serviceTrailerLength : 0;
  // The send may already point into the thread's block; growing the block
  // moves its bytes and frees the old place, so that pointer is not read again.
  const bool sendInBlock = current && send.serviceTrailers == state.serviceTrailer;
  if (!state.serviceTrailer || state.serviceTrailerSize < blockLength) {
    const uint32_t size = grownTrailerBuffer(blockLength);
    if (!pylBufferRealloc(handle, PYL_BLOCK_CONTEXT, size, &state.serviceTrailer)) return nullptr;
    state.serviceTrailerSize = size;
  }
  char* block = static_cast<char*>(state.serviceTrailer);
  // A bridge forwards the block it received; it is carried over in front.
  if (current && !sendInBlock) std::memmove(block, send.serviceTrailers, current);
  return block;
}

// Appends one trailer to the send's block in the state's buffer, its
// header written in the code given; the body of pylServiceAddTrailer for a
// caller that holds the state.
int32_t addTrailer(HPYL handle, PylTrailerState& state, PylSendControl& send, uint32_t method,
                   uint32_t version, uint32_t flags, const PYLBUFFER* buffer,
                   uint32_t code = PYLCODE_LOCAL);

// Appends every waiting trailer at once, the block grown once: copied as
// they lie when they were written in the code, else written from their
// entries, all measured first. -1, with nothing changed, when one of them
// needs the road of one append each (a length its header cannot hold),
// which records the error where it stands.
int32_t addPendingTrailers(HPYL handle, PylTrailerState& state, PylSendControl& send, uint32_t code,
                           uint32_t used);

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylServiceCreateTrailer(HPYL handle, PylSendControl* send, uint32_t targetLevel) {
  PYL_CORE_FUNCTION(fid::ServiceCreateTrailer, "hPyl=%X send=%p level=%u", handle,
                    static_cast<void*>(send), targetLevel);
  PylThreadContext* context = sendingContext(handle);
  if (!context) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
    PYL_RETURN(0);
  }
  PylTrailerState* state = trailerStateOf(*context);
  const uint32_t used = state ? pendingUsed(*context, *state) : 0;
  // The headers take the form of the level the versions were chosen for:
  // those written here are written in it, those already in the block (a
  // forwarded block, trailers added before) are put into it.
  const uint32_t mode = serviceWireCode(targetLevel);
  const uint32_t earlier = send->serviceTrailers ? send->serviceTrailerLength : 0;
  const int32_t added = used ? addPendingTrailers(handle, *state, *send, mode, used) : 1;
  if (added == 0) PYL_RETURN(0);
  const char* const pending = static_cast<const char*>(state->pendingTrailers);
  for (uint32_t i = 0; added < 0 && i < state->pendingTrailersCount; ++i) {
    const PendingTrailer& entry = pendingEntry(*state, i);
    PYLBUFFER data{0, entry.dataLength, const_cast<char*>(pending + entry.offset)};
    if (!addTrailer(handle, *state, *send, entry.method, serviceVersionIn(mode, entry.persistent),
                    entry.persistent, &data, mode))
      PYL_RETURN(0);
  }
  PYL_RETURN(normaliseHeaders(*send, mode, earlier));
}

int32_t pylServiceAddTrailer(HPYL handle, PylSendControl* send, uint32_t method, uint32_t version,
                             uint32_t flags, const PYLBUFFER* buffer) {
  PYL_CORE_FUNCTION(fid::ServiceAddTrailer, "hPyl=%X method=%u version=%u flags=%X", handle, method,
                    version, flags);
  PylThreadContext* context = sendingContext(handle);
  PylTrailerState* state = context ? trailerStateOf(*context) : nullptr;
  if (!state) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
    PYL_RETURN(0);
  }
  PYL_RETURN(addTrailer(handle, *state, *send, method, version, flags, buffer));
}

namespace pyl {
namespace {

int32_t addTrailer(HPYL handle, PylTrailerState& state, PylSendControl& send, uint32_t method,
                   uint32_t version, uint32_t flags, const PYLBUFFER* buffer, uint32_t code) {
  const uint32_t dataLength = buffer && buffer->pBuffer ? buffer->BufLen : 0;
  // A length the 4-digit field cannot hold would be cut and break the block.
  if (dataLength > serviceDataLimit(version)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 3, PYLETYPE_ERROR, "User ILS trailer too large");
    return 0;
  }
  const uint32_t headerLength = serviceHeaderLength(version);
  const uint32_t current = send.serviceTrailers ? send.serviceTrailerLength : 0;
  const uint64_t needed = uint64_t{current} + dataLength + headerLength;
  if (needed >= UINT32_MAX - kTrailerBufferStep) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 3, PYLETYPE_ERROR, "User ILS trailer too large");
    return 0;
  }
  const auto blockLength = static_cast<uint32_t>(needed);
  char* block = blockFor(handle, state, send, blockLength);
  if (!block) return 0;
  if (dataLength)
    copyTrailerData(block + current, static_cast<const char*>(buffer->pBuffer), dataLength);
  writeServiceHeader(block + current + dataLength, version, flags, method, dataLength, code);
  send.serviceTrailers = block;
  send.serviceTrailerLength = blockLength;
  return 1;
}

int32_t addPendingTrailers(HPYL handle, PylTrailerState& state, PylSendControl& send, uint32_t code,
                           uint32_t used) {
  const uint32_t current = send.serviceTrailers ? send.serviceTrailerLength : 0;
  const uint32_t count = state.pendingTrailersCount;
  const bool written = state.pendingTrailersForm == code;
  uint64_t needed = uint64_t{current} + (written ? used : 0);
  for (uint32_t i = 0; !written && i < count; ++i) {
    const PendingTrailer& entry = pendingEntry(state, i);
    const uint32_t version = serviceVersionIn(code, entry.persistent);
    if (entry.dataLength > serviceDataLimit(version)) return -1;
    needed += entry.dataLength + serviceHeaderLength(version);
  }
  if (needed >= UINT32_MAX - kTrailerBufferStep) return -1;
  const auto blockLength = static_cast<uint32_t>(needed);
  char* block = blockFor(handle, state, send, blockLength);
  if (!block) return 0;
  const char* const pending = static_cast<const char*>(state.pendingTrailers);
  char* at = block + current;
  if (written) std::memcpy(at, pending, used);
  for (uint32_t i = 0; !written && i < count; ++i) {
    const PendingTrailer& entry = pendingEntry(state, i);
    const uint32_t version = serviceVersionIn(code, entry.persistent);
    copyTrailerData(at, pending + entry.offset, entry.dataLength);
    at += entry.dataLength;
    writeServiceHeader(at, version, entry.persistent, entry.method, entry.dataLength, code);
    at += serviceHeaderLength(version);
  }
  send.serviceTrailers = block;
  send.serviceTrailerLength = blockLength;
  return 1;
}

// Puts every header of the first length bytes of the send's block into the
// wire code of the mode, walking back from their end.
int32_t normaliseHeaders(PylSendControl& send, uint32_t mode, uint32_t length) {
  char* const start = send.serviceTrailers;
  char* position = start ? start + length : start;
  const ServiceHeaderMemo& memo = threadHeaderMemo();
  while (position != start) {
    ServiceTrailerHeader header{};
    const char* tail = position - PYLST_V1_HEADER;
    const bool roomForHeader = position - start >= static_cast<ptrdiff_t>(PYLST_V1_HEADER);
    const bool known = roomForHeader && memo.recall(tail, header);
    const bool versionRead = known || (roomForHeader && readServiceSignature(tail, header));
    const bool signatureValid = known || (versionRead && serviceSignatureValid(header));
    const uint32_t headerLength =
        versionRead && header.version == 2 ? PYLST_V2_HEADER : PYLST_V1_HEADER;
    header.version = headerLength == PYLST_V2_HEADER ? 2 : 1;
    char* const headerStart = position - headerLength;
    const bool lengthsRead = position - start >= static_cast<ptrdiff_t>(headerLength) &&
                             (known || readServiceLengths(tail, header));
    if (lengthsRead && signatureValid && !known)
      if (ServiceHeaderMemo* kept = threadHeaderMemoToFill()) kept->remember(tail, header);
    const char* dataStart = lengthsRead ? serviceDataStart(header, headerStart, start) : nullptr;
    if (!dataStart) {
      if (headerLength == PYLST_V2_HEADER)
        PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR,
                              "Invalid v2 user trailer lengths");
      else
        PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 2, PYLETYPE_ERROR,
                              "Invalid v1 user trailer lengths");
      return 0;
    }
    pylDoNormaliseData(nullptr, headerStart, headerLength, mode);
    position = const_cast<char*>(dataStart);
  }
  return 1;
}

}  // namespace
}  // namespace pyl

int32_t pylServiceTrlNormalise(HPYL handle, PylSendControl* send) {
  PYL_CORE_FUNCTION(fid::ServiceTrlNormalise, "hPyl=%X send=%p", handle, static_cast<void*>(send));
  const uint32_t length = send->serviceTrailers ? send->serviceTrailerLength : 0;
  PYL_RETURN(normaliseHeaders(*send, serviceWireCode(sendTargetLevel(*send)), length));
}
