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
#include "trailers/send_target.h"
#include "trailers/service_header_memo.h"
#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kBufferStep = 256;

// A trailer waiting for the send, its data behind it. The waiting trailers
// lie one after another in the thread's pending block, which is kept for
// the next send: setting a trailer copies its data once and allocates
// nothing while the block has room.
struct PendingTrailer {
  uint32_t method;
  uint32_t persistent;
  uint32_t dataLength;
  uint32_t recordLength;  // this record with its data, to the next one

  char* data() { return reinterpret_cast<char*>(this + 1); }
};

// The bytes of the pending block in use; 0 when none wait. The end of the
// thread's last connection, which releases the block, makes the state
// forget it (trailerStateBlocksReleased).
uint32_t pendingUsed(const PylThreadContext& context, PylTrailerState& state) {
  if (!state.pendingTrailers || !context.pendingServiceTrailers) state.pendingTrailersUsed = 0;
  return state.pendingTrailersUsed;
}

PylThreadContext* contextOf(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  return connection ? connection->context : nullptr;
}

// The code trailer headers take on the way to a target of the level.
uint32_t wireCode(uint32_t targetLevel) {
  return targetLevel < PYL_LEVEL_LOCAL_CODE ? PYLCODE_EBCDIC : PYLCODE_LOCAL;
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
[[gnu::always_inline]] inline void copyData(char* to, const char* from, uint32_t length) {
  if (length > 16)
    std::memcpy(to, from, length);
  else if (length >= 8)
    copyEnds<uint64_t>(to, from, length);
  else if (length >= 4)
    copyEnds<uint32_t>(to, from, length);
  else
    for (uint32_t i = 0; i < length; ++i) to[i] = from[i];
}

// The smallest multiple of the step above needed.
uint32_t grownSize(uint32_t needed) { return (needed / kBufferStep + 1) * kBufferStep; }

int32_t normaliseHeaders(PylSendControl& send, uint32_t mode, uint32_t length);

// The header version of a waiting trailer on the way to a target of the
// level: 2 for a persistent one from the level that keeps them.
uint32_t pendingVersion(const PendingTrailer& node, uint32_t targetLevel) {
  return targetLevel >= PYL_LEVEL_LOCAL_CODE && node.persistent ? 2 : 1;
}

// The thread's block made ready to hold blockLength bytes of the send's
// trailers, with those the send holds now in front; null when it could not
// be had.
char* blockFor(HPYL handle, PylTrailerState& state, PylSendControl& send, uint32_t blockLength) {
  const uint32_t current = send.serviceTrailers ? send.serviceTrailerLength : 0;
  // The send may already point into the thread's block; growing the block
  // moves its bytes and frees the old place, so that pointer is not read again.
  const bool sendInBlock = current && send.serviceTrailers == state.serviceTrailer;
  if (!state.serviceTrailer || state.serviceTrailerSize < blockLength) {
    const uint32_t size = grownSize(blockLength);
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

// Appends every waiting trailer at once: all measured first, the block
// grown once. -1, with nothing changed, when one of them needs the road of
// one append each (a length its header cannot hold), which records the
// error where it stands.
int32_t addPendingTrailers(HPYL handle, PylTrailerState& state, PylSendControl& send,
                           uint32_t targetLevel, uint32_t code, uint32_t used);

}  // namespace
}  // namespace pyl

using namespace pyl;

namespace pyl {
namespace {

// The body of pylServiceSetTrailer.
template <class Trace>
int32_t setTrailer(Trace& pylTrace, HPYL handle, uint32_t method, uint32_t persistent,
                   const PYLBUFFER* buffer) {
  PylThreadContext* context = contextOf(handle);
  PylTrailerState* state = context ? trailerStateOf(*context) : nullptr;
  const uint32_t length = buffer && buffer->pBuffer ? buffer->BufLen : 0;
  const uint32_t used = state ? pendingUsed(*context, *state) : 0;
  const uint64_t record = (uint64_t{sizeof(PendingTrailer)} + length + 3) & ~uint64_t{3};
  const uint64_t needed = used + record;
  const bool room = state && needed < UINT32_MAX - kBufferStep;
  if (room && state->pendingTrailersSize < needed) {
    const uint32_t size = grownSize(static_cast<uint32_t>(needed));
    if (pylBufferRealloc(handle, PYL_BLOCK_CONTEXT, size, &state->pendingTrailers))
      state->pendingTrailersSize = size;
  }
  if (!room || state->pendingTrailersSize < needed) {
    PYL_RECORD_CORE_ERROR(PYLRC_STORAGE_FAILURE, 1, PYLETYPE_ERROR,
                          "Unable to create storage for ILS trailer");
    return pylTrace.exit(0, __LINE__);
  }
  auto* node = reinterpret_cast<PendingTrailer*>(static_cast<char*>(state->pendingTrailers) + used);
  *node = PendingTrailer{method, persistent, length, static_cast<uint32_t>(record)};
  if (length) copyData(node->data(), static_cast<const char*>(buffer->pBuffer), length);
  state->pendingTrailersUsed = static_cast<uint32_t>(needed);
  context->pendingServiceTrailers = state->pendingTrailers;
  return pylTrace.exit(1, __LINE__);
}

}  // namespace
}  // namespace pyl

int32_t pylServiceSetTrailer(HPYL handle, PylSendControl* send, uint32_t method,
                             uint32_t persistent, const PYLBUFFER* buffer) {
  PYL_CORE_FUNCTION(fid::ServiceSetTrailer, "hPyl=%X send=%p method=%u persistent=%u", handle,
                    static_cast<void*>(send), method, persistent);
  return pylFfdc.exit(setTrailer(pylTrace, handle, method, persistent, buffer));
}

int32_t pylServiceSetTrailerQuiet(HPYL handle, PylSendControl* send, uint32_t method,
                                  uint32_t persistent, const PYLBUFFER* buffer) {
  if (!traceGateShut(pylTraceGate_) || !ffdcQuiet())
    return pylServiceSetTrailer(handle, send, method, persistent, buffer);
  QuietTrace quiet;
  return setTrailer(quiet, handle, method, persistent, buffer);
}

int32_t pylServiceFreeTrailer(HPYL handle) {
  PYL_CORE_FUNCTION(fid::ServiceFreeTrailer, "hPyl=%X", handle);
  PylThreadContext* context = contextOf(handle);
  if (!context) PYL_RETURN(0);
  // The block stays for the next send.
  context->pendingServiceTrailers = nullptr;
  if (PylTrailerState* state = context->trailerState) state->pendingTrailersUsed = 0;
  PYL_RETURN(1);
}

int32_t pylServiceCreateTrailer(HPYL handle, PylSendControl* send, uint32_t targetLevel) {
  PYL_CORE_FUNCTION(fid::ServiceCreateTrailer, "hPyl=%X send=%p level=%u", handle,
                    static_cast<void*>(send), targetLevel);
  PylThreadContext* context = contextOf(handle);
  if (!context) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
    PYL_RETURN(0);
  }
  PylTrailerState* state = trailerStateOf(*context);
  const uint32_t used = state ? pendingUsed(*context, *state) : 0;
  // The headers take the form of the level the versions were chosen for:
  // those written here are written in it, those already in the block (a
  // forwarded block, trailers added before) are put into it.
  const uint32_t mode = wireCode(targetLevel);
  const uint32_t earlier = send->serviceTrailers ? send->serviceTrailerLength : 0;
  const int32_t added =
      used ? addPendingTrailers(handle, *state, *send, targetLevel, mode, used) : 1;
  if (added == 0) PYL_RETURN(0);
  for (uint32_t offset = 0; added < 0 && offset < used;) {
    auto* node =
        reinterpret_cast<PendingTrailer*>(static_cast<char*>(state->pendingTrailers) + offset);
    const uint32_t version = pendingVersion(*node, targetLevel);
    PYLBUFFER data{0, node->dataLength, node->data()};
    if (!addTrailer(handle, *state, *send, node->method, version, node->persistent, &data, mode))
      PYL_RETURN(0);
    offset += node->recordLength;
  }
  PYL_RETURN(normaliseHeaders(*send, mode, earlier));
}

int32_t pylServiceAddTrailer(HPYL handle, PylSendControl* send, uint32_t method, uint32_t version,
                             uint32_t flags, const PYLBUFFER* buffer) {
  PYL_CORE_FUNCTION(fid::ServiceAddTrailer, "hPyl=%X method=%u version=%u flags=%X", handle, method,
                    version, flags);
  PylThreadContext* context = contextOf(handle);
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
  if (needed >= UINT32_MAX - kBufferStep) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 3, PYLETYPE_ERROR, "User ILS trailer too large");
    return 0;
  }
  const auto blockLength = static_cast<uint32_t>(needed);
  char* block = blockFor(handle, state, send, blockLength);
  if (!block) return 0;
  if (dataLength) copyData(block + current, static_cast<const char*>(buffer->pBuffer), dataLength);
  writeServiceHeader(block + current + dataLength, version, flags, method, dataLength, code);
  send.serviceTrailers = block;
  send.serviceTrailerLength = blockLength;
  return 1;
}

int32_t addPendingTrailers(HPYL handle, PylTrailerState& state, PylSendControl& send,
                           uint32_t targetLevel, uint32_t code, uint32_t used) {
  const uint32_t current = send.serviceTrailers ? send.serviceTrailerLength : 0;
  char* const pending = static_cast<char*>(state.pendingTrailers);
  uint64_t needed = current;
  for (uint32_t offset = 0; offset < used;) {
    const auto* node = reinterpret_cast<const PendingTrailer*>(pending + offset);
    const uint32_t version = pendingVersion(*node, targetLevel);
    if (node->dataLength > serviceDataLimit(version)) return -1;
    needed += node->dataLength + serviceHeaderLength(version);
    offset += node->recordLength;
  }
  if (needed >= UINT32_MAX - kBufferStep) return -1;
  const auto blockLength = static_cast<uint32_t>(needed);
  char* block = blockFor(handle, state, send, blockLength);
  if (!block) return 0;
  char* at = block + current;
  for (uint32_t offset = 0; offset < used;) {
    auto* node = reinterpret_cast<PendingTrailer*>(pending + offset);
    const uint32_t version = pendingVersion(*node, targetLevel);
    copyData(at, node->data(), node->dataLength);
    at += node->dataLength;
    writeServiceHeader(at, version, node->persistent, node->method, node->dataLength, code);
    at += serviceHeaderLength(version);
    offset += node->recordLength;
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
  ServiceHeaderMemo& memo = threadHeaderMemo();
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
    if (lengthsRead && signatureValid && !known) memo.remember(tail, header);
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
  PYL_RETURN(normaliseHeaders(*send, wireCode(sendTargetLevel(*send)), length));
}
