#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

#include "conversion/message_delivery.h"
#include "conversion/message_utilities.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "oslayer/ascii_text.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// UTF-8 needs at most three bytes for a character of any code page we
// convert from, so this room never makes a valid message fail.
constexpr uint64_t kInterchangeGrowth = 3;
// No conversion writes more than four bytes for one byte it reads.
constexpr uint64_t kExpansionLimit = 4;

// A decimal code-page field as strtol reads it (leading space, a sign,
// digits up to the first other character); 0 (none) for empty, non-numeric
// or out-of-range text. The field need not be terminated. Read here, not by
// strtol: it is read on every send and receive.
template <size_t N>
int32_t codePageField(const char (&field)[N]) {
  const size_t length = strnlen(field, N);
  size_t i = 0;
  while (i < length && osl::isAsciiSpace(static_cast<unsigned char>(field[i]))) ++i;
  const bool negative = i < length && field[i] == '-';
  if (i < length && (field[i] == '-' || field[i] == '+')) ++i;
  int64_t value = 0;
  for (; i < length && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > int64_t{INT32_MAX} + 1) return 0;
  }
  value = negative ? -value : value;
  return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int32_t>(value);
}

// The code page the first route of the send wants, 0 when its data goes
// as it is: an older target, a native application or no code page.
int32_t targetCodePage(const PylSendControl& send) {
  if (!send.workflow || send.workflow->RouteCount == 0) return 0;
  const PYLWROUTE_4& route = *pylWorkflowRoute(send.workflow, 0);
  if (route.TargetRelease < static_cast<int32_t>(PYL_LEVEL_LOCAL_CODE)) return 0;
  if (route.Type == PYL_APPTYPE_NATIVE_SERVER || route.Type == PYL_APPTYPE_NATIVE_CLIENT) return 0;
  return codePageField(route.TargetCodePage);
}

void recordTranslationBufferError() {
  PYL_RECORD_ERROR(PYLRC_BUFFER_TOO_SMALL, PYLOPTYPE_CLIB, PYLRC_BUFFER_TOO_SMALL, 1,
                   PYLETYPE_ERROR, "NLS translation buffer error");
}

// Converts length bytes into the thread's translation buffer, grown to at
// least room bytes. 1 or 0.
int32_t translateIntoBuffer(PylTrailerState& state, uint64_t room, int32_t to, int32_t from,
                            const void* data, uint32_t length, int32_t& written) {
  if (room > INT32_MAX || length > INT32_MAX) {
    recordTranslationBufferError();
    return 0;
  }
  {
    // An expanding conversion gets a second, larger buffer before it fails;
    // a "too small" answered by the larger buffer is no failure.
    PylExpectedError retried(PYLRC_BUFFER_TOO_SMALL);
    const uint64_t rooms[] = {room, std::max<uint64_t>(room, kExpansionLimit * length)};
    for (uint64_t attempt : rooms) {
      if (attempt > INT32_MAX) break;
      if (!ensureContextBuffer(state.translationBuffer, state.translationBufferSize,
                               static_cast<uint32_t>(std::max<uint64_t>(attempt, 1))))
        return 0;
      const auto size =
          static_cast<int32_t>(std::min<uint32_t>(state.translationBufferSize, INT32_MAX));
      if (pylTranslateString(to, static_cast<char*>(state.translationBuffer), size, from,
                             static_cast<const char*>(data), static_cast<int32_t>(length),
                             &written))
        return 1;
      PylThreadContext* context = pylContextAccess();
      if (!context || context->errorStatus.Main.ReturnCode != PYLRC_BUFFER_TOO_SMALL) return 0;
      clearRecordedErrors(*context);
    }
  }
  recordTranslationBufferError();
  return 0;
}

}  // namespace

int32_t connectionCodePage(const PylConnection& connection) {
  return codePageField(connection.exits.details.ReplyCodePage);
}

}  // namespace pyl

using namespace pyl;

int32_t pylTranslateSndMessage(HPYL handle, PylSendControl* send, const PYLMSG* /*unused*/) {
  PYL_CORE_FUNCTION(fid::TranslateSndMessage, "hPyl=%X send=%p", handle, static_cast<void*>(send));
  PylConnection* connection = nullptr;
  PylTrailerState* state = handleTrailerState(handle, &connection);
  if (!state || !send) PYL_RETURN(0);
  state->translated = 0;
  const int32_t own = connectionCodePage(*connection);
  const int32_t target = targetCodePage(*send);
  if (!send->conversion || own == 0 || target == 0 || own == target) PYL_RETURN(1);
  if (send->msgLength && !send->msgBuffer) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 2, PYLETYPE_ERROR, "Message buffer is NULL");
    PYL_RETURN(0);
  }
  PYL_TRACE_NOTE("Translating message from %d to %d", own, PYLCP_INTERCHANGE);
  int32_t written = 0;
  if (!translateIntoBuffer(*state, kInterchangeGrowth * send->msgLength, PYLCP_INTERCHANGE, own,
                           send->msgBuffer, send->msgLength, written))
    PYL_RETURN(0);
  send->msgBuffer = state->translationBuffer;
  send->msgBufferSize = state->translationBufferSize;
  send->msgLength = static_cast<uint32_t>(written);
  state->translated = 1;
  PYL_RETURN(1);
}

int32_t pylTranslateRcvMessage(HPYL handle, PylReceiveControl* receive, const PYLMSG* /*unused*/) {
  PYL_CORE_FUNCTION(fid::TranslateRcvMessage, "hPyl=%X receive=%p", handle,
                    static_cast<void*>(receive));
  PylConnection* connection = nullptr;
  PylTrailerState* state = handleTrailerState(handle, &connection);
  if (!state || !receive) PYL_RETURN(0);
  const int32_t own = connectionCodePage(*connection);
  if (!state->translated || own == 0) PYL_RETURN(1);
  const uint32_t length = receive->userLength;
  if (length > receive->msgLength || (length && !receive->msgBuffer)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 2, PYLETYPE_ERROR,
                          "Received data exceeds its buffer");
    PYL_RETURN(0);
  }
  PYL_TRACE_NOTE("Translating message from %d to %d", PYLCP_INTERCHANGE, own);
  int32_t written = 0;
  if (!translateIntoBuffer(*state, length, own, PYLCP_INTERCHANGE, receive->msgBuffer, length,
                           written))
    PYL_RETURN(0);
  const auto converted = static_cast<uint32_t>(written);
  if (converted > length) {
    // Longer than the received data: returned from the translation buffer.
    receive->msgBuffer = state->translationBuffer;
    receive->msgBufferSize = state->translationBufferSize;
    receive->msgLength = converted;
    receive->userLength = converted;
    PYL_RETURN(1);
  }
  auto* data = static_cast<char*>(receive->msgBuffer);
  if (converted) std::memcpy(data, state->translationBuffer, converted);
  if (length > converted) std::memset(data + converted, 0, length - converted);
  receive->userLength = converted;
  PYL_RETURN(1);
}
