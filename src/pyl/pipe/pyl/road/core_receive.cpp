// The core receive: the transport get with its retries, the trailers, the
// inline services around the conversion and the return to the caller.
#include <algorithm>
#include <cstring>

#include "conversion/message_delivery.h"
#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "core/zero_fill.h"
#include "directory/lookup_caches.h"
#include "errors/saved_error_status.h"
#include "ete/ete_road.h"
#include "exits/service_exits.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"
#include "routes/transport_manager.h"
#include "trailers/trailer_split.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr int32_t kAdvisoryType = 0x200;
constexpr uint32_t kCallRecordGot = 0x40;
constexpr uint32_t kArgumentsNewTheme = 0x10;
constexpr int kMaxTruncatedRetries = 3;  // a transport that keeps asking for more is refused

void clearErrors() {
  if (PylThreadContext* context = pylContextAccess()) clearRecordedErrors(*context);
}

void copyName(char* to, size_t size, const char* from) {
  const size_t length = strnlen(from, size - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

void takeAnswer(const PYLXGETREC& answer, PylReceiveControl& receive) {
  receive.msgLength = answer.DataLength;
  receive.userLength = answer.DataLength;
  PylTransportReport& report = receive.transport;
  report.msgType = answer.MsgType;
  report.format = answer.Format;
  report.priority = answer.Priority;
  // Transports that count backouts report them in the second result word.
  report.backoutCount = static_cast<int32_t>(answer.Result2);
  report.persistence = answer.Persistence;
  report.expiry = answer.Expiry;
  report.feedback = answer.Feedback;
  report.putSeconds = answer.PutSeconds;
  report.putMillis = answer.PutMillis;
  report.formatName[0] = '\0';
  if (answer.Format == PYLFMT_BY_NAME)
    copyName(report.formatName, sizeof report.formatName, answer.FormatName);
  if (answer.ReplyTo[0]) copyName(report.replyTo, sizeof report.replyTo, answer.ReplyTo);
}

// The message as received, for an exception message of the raw data. The
// get's own buffers may be released or reused before the call ends, so the
// call record points at a copy the connection keeps until the next get.
void keepRawMessage(HPYL handle, const PYLXGETREQ& request, PylThreadContext& context) {
  PYLERRMSGDATA& data = callRecordOf(&context)->MessageData;
  data.pRawData = nullptr;
  data.RawDataLen = 0;
  PylConnection* connection = resolveConnection(handle);
  const uint32_t length =
      request.record.Buffer ? std::min(request.record.DataLength, request.record.BufferSize) : 0;
  if (!connection || length == 0) return;
  // Without room for the copy only the raw exception message is lost.
  SavedErrorStatus saved(context);
  // The copy of the last get is reused when it has room and is not much larger.
  const PylBlockHeader* kept =
      connection->rawMessage ? libraryBlock(connection->rawMessage) : nullptr;
  const bool reuse = kept && kept->size >= length && kept->size / 2 <= length;
  if (!reuse && !pylBufferRealloc(handle, 0, length, &connection->rawMessage)) return;
  std::memcpy(connection->rawMessage, request.record.Buffer, length);
  data.pRawData = connection->rawMessage;
  data.RawDataLen = length;
}

void keepInCallRecord(HPYL handle, const PYLXGETREQ& request, const PylReceiveControl& receive) {
  PylThreadContext* context = pylContextAccess();
  if (!context || context->callState != 0 || !callRecordOf(context)) return;
  if (!(receive.flags & PYLRECV_BROWSE)) {
    std::memcpy(callRecordOf(context)->MsgId, request.record.MsgId, PYL_ID_SIZE);
    std::memcpy(callRecordOf(context)->CorrelId, request.record.CorrelId, PYL_ID_SIZE);
    keepRawMessage(handle, request, *context);
    context->errorActions |= kCallRecordGot;
  }
}

// The theme keeps the workflow received with a request for its response.
// A response's workflow has no further use: the receive releases it, or
// every response would leave a block with the thread.
void handWorkflowToTheme(HPYL handle, PylReceiveControl& receive) {
  const PylThreadContext* context = pylContextAccess();
  if (context && context->callType == PYLCALLTYPE_GETRESPONSE) {
    receive.flags |= PYLRECV_RELEASE_WORKFLOW;
    return;
  }
  PylTheme* theme = handleBlock<PylTheme>(receive.theme, PYL_THEME_SIGNATURE);
  if (!theme || !receive.receivedWorkflow) return;
  if (PYLWFLOW_5* replaced = theme->responseWorkflow;
      replaced && replaced != receive.receivedWorkflow) {
    if (theme->spareWorkflow)
      pylBufferRelease(handle, replaced);
    else
      theme->spareWorkflow = replaced;
  }
  theme->responseWorkflow = receive.receivedWorkflow;
  receive.receivedWorkflow = nullptr;
  receive.flags &= ~PYLRECV_RELEASE_WORKFLOW;
  if (auto* arguments = static_cast<PYLGETCTL*>(receive.arguments))
    arguments->Flags &= ~kArgumentsNewTheme;
}

// A bridge's theme keeps the service trailers of the message it received:
// the forward carries them on in front of its own.
bool keepTrailersForForward(const PylConnection& connection, const PylReceiveControl& receive) {
  PylTheme* theme = handleBlock<PylTheme>(receive.theme, PYL_THEME_SIGNATURE);
  if (connection.elementType != PYL_ELEMENT_BRIDGE || !theme) return true;
  if (theme->receivedTrailers) pylBufferRelease(0, theme->receivedTrailers);
  theme->receivedTrailers = nullptr;
  theme->receivedTrailersLength = 0;
  const PylTrailerArea& area = receive.serviceTrailers;
  if (!area.start || !area.length) return true;
  if (!bufferDuplicate(0, PYL_BLOCK_CONTEXT, area.start, area.length, &theme->receivedTrailers))
    return false;
  theme->receivedTrailersLength = area.length;
  return true;
}

// The transport get, again past advisory messages and, for a message larger
// than the buffer, into a larger one. 1 or 0; a message too large for the
// allowed buffer leaves the length it needs in the caller's MsgLen.
// madeBlock: the get's block was allocated for it, its data not zeroed.
int32_t getIntoRoom(HPYL handle, HSTOREQ route, PylReceiveControl& receive, PYLXGETREQ& request,
                    PYLMSG& message, bool madeBlock) {
  PylGetBuffer room{receive.bufferLimit, receive.allocatedBlocks[0], nullptr, 0};
  int truncatedRetries = 0;
  // A get retried into a larger buffer is no failure: the transport's
  // "too small" is logged and dumped only when the get gives up.
  PylExpectedError tooSmall(PYLRC_BUFFER_TOO_SMALL);
  for (;;) {
    const int32_t got = pylXportGetMessage(route, &request);
    if (got && request.record.MsgType == kAdvisoryType) {
      pylCoreHandleAdvisory(handle, &request.record);
    } else if (!got && mainReturnCode() == PYLRC_BUFFER_TOO_SMALL &&
               truncatedRetries++ < kMaxTruncatedRetries &&
               request.record.DataLength > request.record.BufferSize &&
               pylCoreHandleTruncated(handle, &room, request.record.DataLength,
                                      request.record.MessageLength)) {
      madeBlock = madeBlock || room.block != receive.allocatedBlocks[0];
      receive.allocatedBlocks[0] = room.block;
      request.record.Buffer = room.buffer;
      request.record.BufferSize = room.size;
    } else if (got) {
      // A block made for a larger message holds unwritten bytes behind a
      // shorter one that came first.
      if (madeBlock && request.record.Buffer == room.block &&
          request.record.DataLength < request.record.BufferSize)
        zeroFill(static_cast<char*>(room.block) + request.record.DataLength,
                 request.record.BufferSize - request.record.DataLength);
      return 1;
    } else {
      if (mainReturnCode() == PYLRC_BUFFER_TOO_SMALL)
        message.MsgLen =
            static_cast<int32_t>((request.record.MessageLength ? request.record.MessageLength
                                                               : request.record.DataLength) &
                                 INT32_MAX);
      tooSmall.report();
      return 0;
    }
    clearErrors();
    request.record.Retry = 1;
  }
}

// A get that may allocate starts in a block of the size the connection's
// last such get needed, when the caller's buffer is smaller: a stream of
// large messages then takes one transport get each, not a "too small"
// answer and a second get. A larger message is got again into a block of
// its size; one that fits the caller's buffer still goes there. True when
// the block was made.
bool startInLastSize(const PylConnection* connection, PylReceiveControl& receive,
                     PYLXGETREQ& request) {
  if (!connection || receive.bufferLimit != -1 || receive.allocatedBlocks[0]) return false;
  // Rounded up to whole pages: the next message of a stream is often a few
  // bytes longer.
  constexpr uint64_t kPage = 4096;
  const auto size = static_cast<uint32_t>(std::min<uint64_t>(
      (uint64_t{connection->lastAllocatedGet} + kPage - 1) / kPage * kPage, INT32_MAX));
  PylThreadContext* context = pylContextAccess();
  if (size <= request.record.BufferSize || !context) return false;
  // Without room for it the get goes on as it would have.
  SavedErrorStatus saved(*context);
  void* block = nullptr;
  if (!bufferAllocate(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, size, &block,
                      BlockData::Written))
    return false;
  receive.allocatedBlocks[0] = block;
  request.record.Buffer = block;
  request.record.BufferSize = size;
  return true;
}

void releaseAfterFailure(HPYL handle, PylReceiveControl& receive) {
  if (receive.receivedWorkflow) {
    pylBufferRelease(handle, receive.receivedWorkflow);
    receive.receivedWorkflow = nullptr;
  }
  if (receive.allocatedBlocks[0]) {
    pylBufferRelease(handle, receive.allocatedBlocks[0]);
    receive.allocatedBlocks[0] = nullptr;
  }
  auto* arguments = static_cast<PYLGETCTL*>(receive.arguments);
  if (receive.allocatedBlocks[1] && arguments) {
    arguments->pKeptBuffer = receive.allocatedBlocks[1];
    arguments->Flags |= PYLGETCTL_KEPT_BUFFER;
    receive.allocatedBlocks[1] = nullptr;
  }
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCoreGetMessage(HSTOREQ route, PylReceiveControl* receive, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreGetMessage, "route=%X", route);
  const HPYL handle = receive->handle;
  // Only the fields the transport get reads, and the lengths a failed get
  // leaves, are set here: a successful get writes every answer field.
  PYLXGETREQ request;
  request.record.BufferSize = receive->msgBuffer ? receive->msgBufferSize : 0;
  request.record.Buffer = receive->msgBuffer;
  request.record.DataLength = request.record.MessageLength = 0;
  request.record.Retry = 0;
  request.GetOptions = receive->getOptions;
  request.Security = receive->security;
  if (const PylTheme* theme = handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE))
    std::memcpy(request.record.Selector, theme->requestIdSet ? theme->requestMsgId : theme->themeId,
                PYLXPORT_ID);
  else
    std::memset(request.record.Selector, 0, PYLXPORT_ID);
  PylConnection* connection = resolveConnection(handle);
  const uint32_t callerRoom = request.record.BufferSize;
  const bool madeBlock = startInLastSize(connection, *receive, request);
  if (!getIntoRoom(handle, route, *receive, request, *message, madeBlock)) PYL_RETURN(0);
  if (connection && receive->bufferLimit == -1)
    connection->lastAllocatedGet =
        request.record.DataLength > callerRoom ? request.record.DataLength : 0;
  receive->msgBuffer = request.record.Buffer;
  receive->msgBufferSize = request.record.BufferSize;
  keepInCallRecord(handle, request, *receive);
  takeAnswer(request.record, *receive);
  PYL_RETURN(pylCoreSplitTrailer(handle, receive, &request.record, message));
}

int32_t pylCoreReceiveMessage(HSTOREQ route, PylReceiveControl* receive, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreReceiveMessage, "route=%X", route);
  const HPYL handle = receive->handle;
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  const ReceiveOpenMark open(trailerStateOf(*connection->context));
  eteStartReceive(*connection, *receive);
  bool ok =
      pylCoreGetMessage(route, receive, message) &&
      pylCacheGetMsgDtl(handle, message->FormatName,
                        reinterpret_cast<PYLMSGFMTDTL*>(receive->formatDetails), nullptr, 0) &&
      pylServiceOnReceiveQuiet(handle, receive, message, PYLSVC_PHASE1) &&
      pylTranslateRcvMessage(handle, receive, message);
  if (ok && connection->exits.chains[PYLXTYPE_SERVICE].head)
    ok = pylServiceOnReceiveQuiet(handle, receive, message, PYLSVC_PHASE0);
  ok = ok && pylCoreReturnMessage(handle, receive, message) &&
       keepTrailersForForward(*connection, *receive);
  if (!ok) {
    releaseAfterFailure(handle, *receive);
    PYL_RETURN(0);
  }
  if (PylThreadContext* context = pylContextAccess(); context && callRecordOf(context))
    copyField(callRecordOf(context)->FormatName, message->FormatName);
  handWorkflowToTheme(handle, *receive);
  eteAfterReceive(handle, *connection, *receive, *message);
  PYL_RETURN(1);
}
