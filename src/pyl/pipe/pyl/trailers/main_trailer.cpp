#include <cstring>

#include "core/core_trace.h"
#include "core/hex_fields.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

void pylCoreSetMainTrailer(HPYL handle, const PylMainTrailer* info, char* destination) {
  PYL_TRACE_FUNCTION("handle=%X destination=%p", handle, static_cast<void*>(destination));
  PylThreadContext* context = pylContextAccess();
  const PylTrailerState* state = context ? trailerStateOf(*context) : nullptr;
  char* d = destination;
  writeHex(d, 4, info->flags);
  writeHex(d + 4, 4, info->serviceLength);
  writeHex(d + 8, 4, info->extraLength);
  writeHex(d + 12, 8, info->coreLength);
  writeHex(d + 20, 4, info->trailerLength);
  writeHex(d + 24, 4, 1);
  writeHex(d + 28, 8, state && state->translated ? PYLMT_TRANSLATED : PYLMT_NORMAL);
}

namespace {

// Reads the last 8 characters of the message in one code mode.
bool signatureInMode(const char* last8, uint32_t mode, uint32_t& signature) {
  char copy[8];
  std::memcpy(copy, last8, sizeof copy);
  pylDoLocaliseData(nullptr, copy, sizeof copy, mode);
  return readHex(copy, 8, signature) &&
         (signature == PYLMT_NORMAL || signature == PYLMT_TRANSLATED ||
          signature == PYLMT_EXCEPTION);
}

}  // namespace

void pylCoreCheckMessage(HPYL handle, const void* message, uint32_t length, uint32_t* kind,
                         PylMainTrailer* main) {
  PYL_TRACE_FUNCTION("handle=%X message=%p length=%u", handle, message, length);
  *kind = 0;
  PylThreadContext* context = pylContextAccess();
  PylTrailerState scratch{};
  PylTrailerState& state = (context && trailerStateOf(*context)) ? *context->trailerState : scratch;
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
    char copy[PYL_MAIN_TRAILER_SIZE];
    std::memcpy(copy, text + length - PYL_MAIN_TRAILER_SIZE, sizeof copy);
    pylDoLocaliseData(nullptr, copy, sizeof copy, state.codeMode);
    PylMainTrailer m{};
    const bool valid = readHex(copy, 4, m.flags) && readHex(copy + 4, 4, m.serviceLength) &&
                       readHex(copy + 8, 4, m.extraLength) && readHex(copy + 12, 8, m.coreLength) &&
                       readHex(copy + 20, 4, m.trailerLength);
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
