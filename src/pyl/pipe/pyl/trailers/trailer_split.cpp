/*
 * Takes a received message apart: classifies it, brings its trailers into the context's buffer,
 * settles the theme, parses the block and hands the parts to the route, message and end-to-end
 * code. A native message gets a trailer built for it and then follows the same path. The order
 * matters: the check sets the code mode the parse reads in, and the parse supplies the lengths by
 * which later steps find their trailers. A failing step returns 0 at once, and what earlier steps
 * changed in the receive control stays changed.
 */
#include "trailers/trailer_split.h"

#include <cstring>

#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "ete/ete_trailer.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_transport.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer.h"
#include "trailers/service_trailers.h"
#include "trailers/trailer_block.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

uint32_t receiveEventCode(int32_t elementType, int32_t msgType, bool peek) {
  const bool bridge = elementType == PYL_ELEMENT_BRIDGE;
  // The first matching test decides. A msgType of 6 has bits 2 and 4 and gives 15 on a bridge, 21
  // when peeking and 13 otherwise; 2 alone gives 12, 20 or 6. The pair must be tested before bit 2
  // alone, or 6 would be taken for 2. A bridge ignores peek.
  if (msgType & 1) return bridge ? 11 : (peek ? 19 : 5);
  if ((msgType & 2) && (msgType & 4)) return bridge ? 15 : (peek ? 21 : 13);
  if (msgType & 2) return bridge ? 12 : (peek ? 20 : 6);
  return bridge ? 10 : (peek ? 22 : 4);
}

namespace {

constexpr uint32_t kPerformanceBits = 0x40 | 0x80;

// Step 4 of the split: the theme the received identifier belongs to.
void adoptReceivedTheme(HPYL handle, PylReceiveControl& receive, const PYLXGETREC& get) {
  PylTheme* existing = nullptr;
  pylThemeCheckDuplicate(handle, get.CorrelId, &existing);
  // A theme that already has this identifier takes over the receive; the receive's own theme is
  // given the identifier only when there is none. With neither, receive.theme stays as it was.
  if (existing) {
    receive.theme = handleOf(existing);
  } else if (PylTheme* own = handleBlock<PylTheme>(receive.theme, PYL_THEME_SIGNATURE)) {
    std::memcpy(own->themeId, get.CorrelId, PYL_THEME_ID_SIZE);
    own->idSet = 1;
  }
  PylThreadContext* context = pylContextAccess();
  if (context && context->callState == 0 && callRecordOf(context))
    callRecordOf(context)->Theme = receive.theme;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCoreSplitTrailer(HPYL handle, PylReceiveControl* receive, const PYLXGETREC* get,
                            PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreSplitTrailer, "hPyl=%X receive=%p length=%u", handle,
                    static_cast<void*>(receive), receive->msgLength);
  PylConnection* connection = resolveConnection(handle);
  PylTrailerState* state = connection ? trailerStateOf(*connection->context) : nullptr;
  if (!state) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
    PYL_RETURN(0);
  }
  const char* text = static_cast<const char*>(receive->msgBuffer);
  uint32_t kind = 0;
  PylMainTrailer main{};
  pylCoreCheckMessage(handle, text, receive->msgLength, &kind, &main);
  PylTheme* theme = handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE);
  if (kind & PYLMSGKIND_TRAILERS) {
    receive->flags &= ~PYLRECV_NATIVE;
    const uint32_t copied = main.extraLength + main.trailerLength;
    if (!ensureContextBuffer(state->coreTrailer, state->coreTrailerSize, copied)) PYL_RETURN(0);
    // The message holds user data, service trailers, extra data and core block in that order. With
    // 1000 bytes of user data, no service trailers, 24 of extra data and a core block of 128, 152
    // bytes are copied from offset 1000. The parse can then localise in place without touching the
    // message buffer.
    std::memcpy(state->coreTrailer, text + main.coreLength + main.serviceLength, copied);
    if (theme) theme->ete.flags &= ~PYLTHEME_ETE_BITS;
  } else if ((receive->flags & PYLRECV_NATIVE) ||
             (receive->transport.msgType & PYLMSGTYPE_TRANSPORT_NATIVE)) {
    receive->userLength = receive->msgLength;
    // The steps after this branch read main and the context's buffer whichever way the message
    // came, so both must be filled here too.
    if (!pylCoreBuildNativeTrailer(handle, receive, &main)) PYL_RETURN(0);
    if (receive->transport.msgType & PYLMSGTYPE_TRANSPORT_NATIVE) receive->flags &= ~PYLRECV_NATIVE;
  } else {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR,
                          "Native message received (use PYLGOPT_ALLOWNATIVE to read)");
    PYL_RETURN(0);
  }
  if (!(receive->flags & PYLRECV_KEEP_THEME_ID)) {
    adoptReceivedTheme(handle, *receive, *get);
    // receive->theme may now name another theme; the old pointer would put the performance flag
    // below on the wrong one.
    theme = handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE);
  }
  const PylServiceTrailerLengths lengths{main.coreLength, main.serviceLength};
  if (!pylServiceSplitTrailer(handle, receive, &lengths)) PYL_RETURN(0);

  char* block = static_cast<char*>(state->coreTrailer);
  receive->extraData = block;
  receive->extraLength = main.extraLength;
  // The zeros are the three lengths and the code that the parse fills in. For the 128-character
  // block above, coreBlock starts 24 bytes into the buffer and has a length of 128 - 36 = 92.
  receive->split = PylSplitRecord{main.coreLength,
                                  main.flags,
                                  block + main.extraLength,
                                  main.trailerLength - PYL_MAIN_TRAILER_SIZE,
                                  0,
                                  0,
                                  0,
                                  0};
  if (!pylCoreParseTrailer(handle, &receive->split)) PYL_RETURN(0);
  // Set after the parse, which has by then compared this length with the one in the message
  // trailer.
  receive->userLength = main.coreLength;

  if (receive->split.routeTrailerLength && !pylRouteProcessTrailer(handle, receive)) PYL_RETURN(0);
  if (!pylCoreRebuildMessage(handle, receive, get, message)) PYL_RETURN(0);

  if (connection->elementType != PYL_ELEMENT_CLIENT &&
      (connection->exits.details.SmCtrl.PerfType & kPerformanceBits) && theme)
    theme->ete.flags |= PYLTHEME_PERFORMANCE;
  // The event code depends on message->MsgType, so it is worked out after pylCoreRebuildMessage.
  receive->eteEventCode =
      receiveEventCode(connection->elementType, message->MsgType, receive->flags & PYLRECV_BROWSE);
  if (!receive->split.eteTrailerLength) PYL_RETURN(1);
  // The end-to-end trailer lies directly behind the message trailer and is in the local code since
  // the parse. The request points into the context's buffer, so it must be used before that buffer
  // is filled again.
  const PylEteRequest request{receive->theme,
                              PYLETE_RECEIVED_TRAILER,
                              receive->receivedWorkflow,
                              receive->split.coreBlock + receive->split.msgTrailerLength,
                              receive->split.eteTrailerLength,
                              receive->userLength,
                              static_cast<int32_t>(receive->eteEventCode)};
  PYL_RETURN(pylEteProcessTrailer(handle, &request, message));
}
