#include "core/connection.h"
#include "core/core_trace.h"
#include "core/hex_fields.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

constexpr uint32_t kEteLengthOffset = 20;

// The total length of a trailer that begins at start: its 4-digit length
// field must be readable in the block's code and the trailer must fit in
// what is left.
bool componentLength(const char* block, uint32_t blockLength, uint32_t start, uint32_t offset,
                     uint32_t code, uint32_t& length) {
  if (start > blockLength) return false;
  return pyl::readHexAt(block + start, blockLength - start, offset, 4, length, code) &&
         length >= offset + 4 && length <= blockLength - start;
}

int32_t invalid(int32_t position, const char* text) {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, position, PYLETYPE_ERROR, text);
  return 0;
}

}  // namespace

int32_t pylCoreParseTrailer(HPYL handle, PylSplitRecord* split) {
  PYL_TRACE_FUNCTION("handle=%X block=%p length=%u", handle, static_cast<void*>(split->coreBlock),
                     split->coreBlockLength);
  pyl::PylThreadContext* context = pylContextAccess();
  const pyl::PylTrailerState* state = context ? pyl::trailerStateOf(*context) : nullptr;
  char* block = split->coreBlock;
  const uint32_t length = split->coreBlockLength;
  const uint32_t code = state ? state->codeMode : PYLCODE_EBCDIC;

  uint32_t signature, version, msgLength, userLength;
  if (!pyl::readHexAt(block, length, 0, 8, signature, code) ||
      !pyl::readHexAt(block, length, 8, 4, version, code) ||
      !pyl::readHexAt(block, length, 16, 4, msgLength, code) ||
      !pyl::readHexAt(block, length, 24, 8, userLength, code))
    return pylTrace.exit(invalid(1, "Corrupt Vela trailer"));
  if (signature != 0x594C4D54 || version != 1 || userLength != split->expectedUserLength)
    return pylTrace.exit(invalid(2, "Vela trailer has invalid Signature/Version/length"));
  // A message trailer shorter than today's is an older sender's: reading it
  // tells so.
  if (msgLength > length) return pylTrace.exit(invalid(3, "Invalid message trailer"));

  uint32_t eteLength = 0;
  if ((split->trailerFlags & PYLTRL_ETE) &&
      !componentLength(block, length, msgLength, kEteLengthOffset, code, eteLength))
    return pylTrace.exit(invalid(4, "Invalid ete trailer"));
  uint32_t routeLength = 0;
  if ((split->trailerFlags & PYLTRL_ROUTE) &&
      !componentLength(block, length, msgLength + eteLength, PYLRT_LENGTH_OFFSET, code,
                       routeLength))
    return pylTrace.exit(invalid(5, "Invalid route trailer"));
  if (uint64_t{msgLength} + eteLength + routeLength > length)
    return pylTrace.exit(invalid(6, "Invalid component trailers"));

  // The end-to-end trailer is read by its own area, in the local code. A
  // connection's trailers are the same but for their times: translated
  // through its memo on its own thread, unless the trace is to show it.
  if (eteLength) {
    char* ete = block + msgLength;
    pyl::PylConnection* connection =
        code == PYLCODE_EBCDIC && !pylTrace.on() ? pyl::resolveConnection(handle) : nullptr;
    if (connection && context && connection->context == context)
      pyl::localiseRemembered(connection->ete.readCode, ete, ete, eteLength);
    else
      pylDoLocaliseData(nullptr, ete, eteLength, code);
  }
  split->code = code;
  split->msgTrailerLength = msgLength;
  split->eteTrailerLength = eteLength;
  split->routeTrailerLength = routeLength;
  return pylTrace.exit(1);
}
