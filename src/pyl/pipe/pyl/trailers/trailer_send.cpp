/*
 * Sizes, checks and writes the trailer block of an outgoing message. pylCoreSetTrailer first
 * collects the sizes of the parts, then rejects lengths the main trailer cannot carry, and only
 * then gets the context's buffer and writes the parts one behind the other. The plan and the texts
 * made while sizing are handed to the building calls, so the send control and workflow must not
 * change in between. The send control receives a pointer to the block, not a copy.
 */
#include <cstring>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "ete/ete_trailer.h"
#include "pyl/pyl_message.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer.h"
#include "trailers/route_trailer_texts.h"
#include "trailers/send_target.h"
#include "trailers/trailer_code.h"
#include "trailers/trailer_send.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kLengthFieldMax = 0xFFFF;  // the 4-digit lengths of the main trailer

bool hasSystemManagementExit(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  return connection && connection->exits.chains[PYLXTYPE_SYSMGMT].head;
}

uint32_t themeFlagsOf(const PylTheme* theme, const PYLWFLOW_5* workflow) {
  uint32_t flags = 0;
  if (theme && theme->confirmOnArrival) flags |= PYLTFLAG_COA;
  if (theme && theme->confirmOnDelivery) flags |= PYLTFLAG_COD;
  // The first route is looked at only once RouteCount is known to be nonzero.
  if (workflow && workflow->RouteCount &&
      (pylWorkflowRoute(workflow, 0)->Flags & PYLWROUTE_TRAILER_FLAG))
    flags |= PYLTFLAG_ROUTE_FLAG8;
  return flags;
}

}  // namespace

PylMsgTrailer messageTrailerOf(const PylSendControl& send, const PYLMSG& message,
                               const PylTheme* theme, uint32_t contentFlags, uint32_t targetLevel) {
  PylMsgTrailer info{};
  info.contentFlags = contentFlags;
  info.format = message.Format;
  info.msgType = message.MsgType;
  info.persistence = message.Persistence;
  info.feedback = message.Feedback;
  info.codePage = message.CodePage == -1 ? 0 : message.CodePage;
  info.encoding = 1;
  info.userLength = send.msgLength;
  info.tagLength = send.tagLength;
  info.seconds = message.TimeStamp.Seconds;
  info.millis = message.TimeStamp.Millisecs;
  // A name may fill all 132 characters without a terminator. The record was zeroed and has room
  // for 133, so the copied name still ends in a null.
  const size_t nameLength = strnlen(message.FormatName, PYL_FORMAT_NAME);
  std::memcpy(info.formatName, message.FormatName, nameLength);
  info.retryCount = theme && (send.flags & PYLSEND_RETRY_COUNT) ? theme->retryCount : 0;
  info.themeFlags = themeFlagsOf(theme, send.workflow);
  info.targetLevel = targetLevel;
  return info;
}

}  // namespace pyl

using namespace pyl;

int32_t pylCoreSetTrailer(HPYL handle, PylSendControl* send, const PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreSetTrailer, "hPyl=%X send=%p", handle, static_cast<void*>(send));
  // Cleared first, so that a failure further down leaves the send control without a block and not
  // with the pointer of an earlier one.
  send->coreTrailer = nullptr;
  send->coreTrailerLength = 0;
  PylConnection* connection = resolveConnection(handle);
  PylTrailerState* state = connection ? trailerStateOf(*connection->context) : nullptr;
  if (!state) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
    PYL_RETURN(0);
  }
  const uint32_t level = sendTargetLevel(*send);
  // Level 299 gives EBCDIC and level 300 the local code. The same mode goes to every part, because
  // the receiver reads the whole block in one code.
  const uint32_t mode = level < PYL_LEVEL_LOCAL_CODE ? PYLCODE_EBCDIC : PYLCODE_LOCAL;
  const PylTheme* theme = handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE);

  const uint32_t idOptions =
      send->putOptions ? send->putOptions->Options & (PYLPOPT_MSGID | PYLPOPT_CORRELID) : 0;
  uint32_t contentFlags = 0;
  if (idOptions & PYLPOPT_MSGID) contentFlags |= PYLCONTENT_MSG_ID;
  if (idOptions & PYLPOPT_CORRELID) contentFlags |= PYLCONTENT_CORREL_ID | PYLCONTENT_THEME_ID;
  if (send->tagLength) contentFlags |= PYLCONTENT_TAG;
  // The masked option bits are themselves the multiplier, so the length depends on their numeric
  // values: a value of 3 would add 72. The 64-bit sum keeps a huge tag length from wrapping round
  // and passing the limit check below.
  const uint64_t extraLength = uint64_t{send->tagLength} + 24 * idOptions;

  const PylMsgTrailer info = messageTrailerOf(*send, *message, theme, contentFlags, level);
  uint32_t msgSize = 0;
  pylCoreMsgTrailerSize(handle, &info, &msgSize, level);

  uint32_t flags = PYLTRL_MESSAGE;
  uint32_t eteSize = 0;
  int32_t eteAddsEvent = 0;
  PylEteSendPlan etePlan;  // filled by the size, written from by the build
  if (theme && (theme->ete.flags & PYLTHEME_ETE_BITS) && hasSystemManagementExit(handle)) {
    eteAddsEvent = pylEteTrailerSize(handle, send, &eteSize, &etePlan);
    // With a size of 0 the flag stays off, and pylCoreParseTrailer then does not look for an
    // end-to-end trailer.
    if (eteSize) flags |= PYLTRL_ETE;
  }
  uint32_t routeSize = 0;
  RouteTrailerTexts routeTexts;
  if (send->workflow && send->workflow->RouteCount) {
    pylRouteTrailerSize(handle, send->workflow, send->bridgeWorkflow, PYLRT_SKIP_FIRST, &routeSize,
                        &routeTexts);
    flags |= PYLTRL_ROUTE;
  }
  // A 92-character message trailer with no end-to-end or route trailer gives 92 + 36 = 128. The
  // parts must be written in the order of this sum, since the parse finds each one by the lengths
  // before it.
  const uint64_t blockSize = uint64_t{msgSize} + eteSize + routeSize + PYL_MAIN_TRAILER_SIZE;
  // Lengths the main trailer's fields cannot hold would be cut on the wire.
  if (blockSize > kLengthFieldMax || extraLength > kLengthFieldMax ||
      send->serviceTrailerLength > kLengthFieldMax) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 2, PYLETYPE_ERROR,
                          "Trailer lengths exceed the main trailer");
    PYL_RETURN(0);
  }
  const auto size = static_cast<uint32_t>(blockSize);
  // pylCoreSplitTrailer uses the same buffer, so the block lasts only until the next send or
  // receive on this context.
  if (!ensureContextBuffer(state->coreTrailer, state->coreTrailerSize, size)) PYL_RETURN(0);
  char* block = static_cast<char*>(state->coreTrailer);

  // Each part is written in the wire code at once.
  pylCoreSetMsgTrailer(handle, &info, block, mode);
  if (eteSize &&
      !pylEteBuildTrailer(handle, send, eteSize, block + msgSize, eteAddsEvent, &etePlan, mode))
    PYL_RETURN(0);
  if (routeSize)
    pylRouteBuildTrailer(handle, send->workflow, send->bridgeWorkflow, PYLRT_SKIP_FIRST, routeSize,
                         block + msgSize + eteSize, mode, &routeTexts);
  const PylMainTrailer main{flags, size, send->msgLength, send->serviceTrailerLength,
                            static_cast<uint32_t>(extraLength)};
  // The length in the main trailer counts its own 36 characters, and it stands last: in a block of
  // 128 it starts at 92.
  pylCoreSetMainTrailer(handle, &main, block + size - PYL_MAIN_TRAILER_SIZE, mode);
  send->coreTrailer = block;
  send->coreTrailerLength = size;
  PYL_RETURN(1);
}
