#include "core/core_trace.h"
#include "core/hex_fields.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

void pylCoreSetMainTrailer(HPYL handle, const PylMainTrailer* info, char* destination,
                           uint32_t mode) {
  PYL_TRACE_FUNCTION("handle=%X destination=%p", handle, static_cast<void*>(destination));
  PylThreadContext* context = pylContextAccess();
  const PylTrailerState* state = context ? trailerStateOf(*context) : nullptr;
  char* d = destination;
  writeHexIn(mode, d, 4, info->flags);
  writeHexIn(mode, d + 4, 4, info->serviceLength);
  writeHexIn(mode, d + 8, 4, info->extraLength);
  writeHexIn(mode, d + 12, 8, info->coreLength);
  writeHexIn(mode, d + 20, 4, info->trailerLength);
  writeHexIn(mode, d + 24, 4, 1);
  writeHexIn(mode, d + 28, 8, state && state->translated ? PYLMT_TRANSLATED : PYLMT_NORMAL);
}

namespace {

// Reads the last 8 characters of the message in one code mode.
bool signatureInMode(const char* last8, uint32_t mode, uint32_t& signature) {
  return readHexIn(mode, last8, 8, signature) &&
         (signature == PYLMT_NORMAL || signature == PYLMT_TRANSLATED ||
          signature == PYLMT_EXCEPTION);
}

}  // namespace

void pylCoreCheckMessage(HPYL handle, const void* message, uint32_t length, uint32_t* kind,
                         PylMainTrailer* main) {
  PYL_TRACE_FUNCTION("handle=%X message=%p length=%u", handle, message, length);
  *kind = 0;
  PylThreadContext* context = pylContextAccess();
  // A scratch state only for a thread without one: it is not zeroed on
  // every check.
  PylTrailerState* own = context ? trailerStateOf(*context) : nullptr;
  PylTrailerState scratch;
  if (!own) scratch = PylTrailerState{};
  PylTrailerState& state = own ? *own : scratch;
  state.translated = 0;
  state.codeMode = PYLCODE_EBCDIC;
  const char* text = static_cast<const char*>(message);
  uint32_t signature = 0;
  bool found = false;
  if (length > 8) {
    for (uint32_t mode : {PYLCODE_LOCAL, PYLCODE_EBCDIC}) {
      state.codeMode = mode;
      if ((found = signatureInMode(text + length - 8, mode, signature))) break;
    }
  }
  if (found && signature == PYLMT_EXCEPTION) {
    *kind = PYLMSGKIND_EXCEPTION;
  } else if (found && length > PYL_MAIN_TRAILER_SIZE) {
    if (signature == PYLMT_TRANSLATED) state.translated = 1;
    const char* main36 = text + length - PYL_MAIN_TRAILER_SIZE;
    const uint32_t mode = state.codeMode;
    PylMainTrailer m{};
    const bool valid = readHexIn(mode, main36, 4, m.flags) &&
                       readHexIn(mode, main36 + 4, 4, m.serviceLength) &&
                       readHexIn(mode, main36 + 8, 4, m.extraLength) &&
                       readHexIn(mode, main36 + 12, 8, m.coreLength) &&
                       readHexIn(mode, main36 + 20, 4, m.trailerLength);
    const uint64_t sum = uint64_t{m.trailerLength} + m.extraLength + m.serviceLength + m.coreLength;
    // The block must at least hold the main trailer for the split to find
    // its core part.
    if (valid && sum == length && m.trailerLength >= PYL_MAIN_TRAILER_SIZE) {
      *kind = PYLMSGKIND_TRAILERS;
      if (main) *main = m;
    }
  }
  PYL_TRACE_NOTE("message type = %s", (*kind & PYLMSGKIND_TRAILERS)    ? "Vela"
                                      : (*kind & PYLMSGKIND_EXCEPTION) ? "EMS"
                                                                       : "Native");
}
