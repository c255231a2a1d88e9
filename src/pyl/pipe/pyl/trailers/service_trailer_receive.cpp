#include <cstring>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

namespace {

// Copies the service-trailer block that starts at `block` into the thread's
// buffer and checks its last header; the area names the copy. 1 or 0 with
// the error recorded.
int32_t keepServiceTrailers(FunctionTrace& pylTrace, PylTrailerState& state, const char* block,
                            uint32_t length, PylTrailerArea* area) {
  if (length == 0) return 1;
  // A block shorter than one header cannot be read.
  if (length < PYLST_V1_HEADER) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR,
                          "Corrupt or missing Signature/Version on user trailer");
    return 0;
  }
  if (!ensureContextBuffer(state.serviceTrailer, state.serviceTrailerSize, length)) return 0;
  char* copy = static_cast<char*>(state.serviceTrailer);
  std::memcpy(copy, block, length);
  // The last header is read in the code it came in; the block stays as sent.
  ServiceTrailerHeader header{};
  const char* const tail = copy + length - PYLST_V1_HEADER;
  if (!readKnownServiceSignature(tail, header, state.codeMode) &&
      !readServiceSignature(tail, header, state.codeMode)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR,
                          "Corrupt or missing Signature/Version on user trailer");
    return 0;
  }
  if (!serviceSignatureValid(header)) {
    PYL_TRACE_NOTE("Sig %x Ver %d ", header.signature, header.version);
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 2, PYLETYPE_ERROR,
                          "Invalid Signature/Version on user trailer");
    return 0;
  }
  *area = PylTrailerArea{copy, length};
  return 1;
}

PylTrailerState* connectionTrailerState(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  PylTrailerState* state = connection ? trailerStateOf(*connection->context) : nullptr;
  if (!state)
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
  return state;
}

}  // namespace

int32_t pylServiceSplitTrailer(HPYL handle, PylReceiveControl* receive,
                               const PylServiceTrailerLengths* lengths) {
  PYL_CORE_FUNCTION(fid::ServiceSplitTrailer, "hPyl=%X receive=%p", handle,
                    static_cast<void*>(receive));
  PylTrailerState* state = connectionTrailerState(handle);
  if (!state) PYL_RETURN(0);
  // The message buffer must hold what the lengths claim.
  if (uint64_t{lengths->dataLength} + lengths->trailerLength > receive->msgLength ||
      (!receive->msgBuffer && receive->msgLength)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR,
                          "Corrupt or missing Signature/Version on user trailer");
    PYL_RETURN(0);
  }
  // The user data stays where the get put it, in the receive's buffer for
  // the whole receive: only the trailer block is copied out.
  const char* received = static_cast<const char*>(receive->msgBuffer);
  PYL_RETURN(keepServiceTrailers(pylTrace, *state, received + lengths->dataLength,
                                 lengths->trailerLength, &receive->serviceTrailers));
}

int32_t pylServiceParseTrailerBuffer(HPYL handle, const char* received,
                                     const PylServiceTrailerLengths* lengths,
                                     PylTrailerArea* area) {
  PYL_CORE_FUNCTION(fid::ServiceParseTrailerBuffer, "hPyl=%X data=%u trailers=%u", handle,
                    lengths->dataLength, lengths->trailerLength);
  PylTrailerState* state = connectionTrailerState(handle);
  if (!state) PYL_RETURN(0);
  // A buffer handed in on its own may go when the call ends: its data is kept.
  if (!ensureContextBuffer(state->receivedData, state->receivedDataSize, lengths->dataLength))
    PYL_RETURN(0);
  if (lengths->dataLength) std::memcpy(state->receivedData, received, lengths->dataLength);
  PYL_RETURN(keepServiceTrailers(pylTrace, *state, received + lengths->dataLength,
                                 lengths->trailerLength, area));
}
