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

// The transport's answer in the record form the trailer code reads.
PYLXGETREC answerRecord(const PYLXGETREQ& request) {
  // Every field is set below: no zeroing of the whole record first.
  PYLXGETREC record;
  record.Version = 0;
  record.Unused[0] = record.Unused[1] = 0;
  record.BufferSize = request.BufferSize;
  record.Buffer = request.Buffer;
  record.DataLength = request.DataLength;
  record.MessageLength = request.MessageLength;
  std::memcpy(record.Selector, request.Selector, PYLXPORT_ID);
  std::memcpy(record.MsgId, request.MsgId, PYLXPORT_ID);
  std::memcpy(record.CorrelId, request.CorrelId, PYLXPORT_ID);
  record.Expiry = request.Expiry;
  record.Priority = request.Priority;
  record.MsgType = request.MsgType;
  record.Persistence = request.Persistence;
  record.Format = request.Format;
  record.Feedback = request.Feedback;
  record.Retry = request.Retry;
  std::memcpy(record.ReplyTo, request.ReplyTo, PYLXPORT_NAME);
  record.Result1 = request.Result1;
  record.Result2 = request.Result2;
  std::memcpy(record.ResultArea, request.ResultArea, sizeof record.ResultArea);
  std::memcpy(record.FormatName, request.FormatName, PYLXPORT_NAME);
  record.PutSeconds = request.PutSeconds;
  record.PutMillis = request.PutMillis;
  return record;
}

uint32_t mainReturnCode() {
  const PylThreadContext* context = pylContextAccess();
  return context && (context->errorStatus.Status & PYLERRSTAT_MAIN)
             ? context->errorStatus.Main.ReturnCode
             : 0;
}

void clearErrors() {
  if (PylThreadContext* context = pylContextAccess()) clearRecordedErrors(*context);
}

void copyName(char* to, size_t size, const char* from) {
  const size_t length = strnlen(from, size - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

void takeAnswer(const PYLXGETREQ& request, PylReceiveControl& receive) {
  receive.msgLength = request.DataLength;
  receive.userLength = request.DataLength;
  PylTransportReport& report = receive.transport;
  report.msgType = request.MsgType;
  report.format = request.Format;
  report.priority = request.Priority;
  // Transports that count backouts report them in the second result word.
  report.backoutCount = static_cast<int32_t>(request.Result2);
  report.persistence = request.Persistence;
  report.expiry = request.Expiry;
  report.feedback = request.Feedback;
  report.putSeconds = request.PutSeconds;
  report.putMillis = request.PutMillis;
  report.formatName[0] = '\0';
  if (request.Format == PYLFMT_BY_NAME)
    copyName(report.formatName, sizeof report.formatName, request.FormatName);
  if (request.ReplyTo[0]) copyName(report.replyTo, sizeof report.replyTo, request.ReplyTo);
}

// The message as received, for an exception message of the raw data. The
// get's own buffers may be released or reused before the call ends, so the
// call record points at a copy the connection keeps until the next get.
void keepRawMessage(HPYL handle, const PYLXGETREQ& request, PylThreadContext& context) {
  PYLERRMSGDATA& data = context.callRecord->MessageData;
  data.pRawData = nullptr;
  data.RawDataLen = 0;
  PylConnection* connection = resolveConnection(handle);
  const uint32_t length = request.Buffer ? std::min(request.DataLength, request.BufferSize) : 0;
  if (!connection || length == 0) return;
  // Without room for the copy only the raw exception message is lost.
  SavedErrorStatus saved(context);
  // The copy of the last get is reused when it has room and is not much larger.
  const PylBlockHeader* kept =
      connection->rawMessage ? libraryBlock(connection->rawMessage) : nullptr;
  const bool reuse = kept && kept->size >= length && kept->size / 2 <= length;
  if (!reuse && !pylBufferRealloc(handle, 0, length, &connection->rawMessage)) return;
  std::memcpy(connection->rawMessage, request.Buffer, length);
  data.pRawData = connection->rawMessage;
  data.RawDataLen = length;
}

void keepInCallRecord(HPYL handle, const PYLXGETREQ& request, const PylReceiveControl& receive) {
  PylThreadContext* context = pylContextAccess();
  if (!context || context->callState != 0 || !context->callRecord) return;
  if (!(receive.flags & PYLRECV_BROWSE)) {
    std::memcpy(context->callRecord->MsgId, request.MsgId, PYL_ID_SIZE);
    std::memcpy(context->callRecord->CorrelId, request.CorrelId, PYL_ID_SIZE);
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
int32_t getIntoRoom(HPYL handle, HSTOREQ route, PylReceiveControl& receive, PYLXGETREQ& request,
                    PYLMSG& message) {
  PylGetBuffer room{receive.bufferLimit, receive.allocatedBlocks[0], nullptr, 0};
  int truncatedRetries = 0;
  // A get retried into a larger buffer is no failure: the transport's
  // "too small" is logged and dumped only when the get gives up.
  PylExpectedError tooSmall(PYLRC_BUFFER_TOO_SMALL);
  for (;;) {
    const int32_t got = pylXportGetMessage(route, &request);
    if (got && request.MsgType == kAdvisoryType) {
      const PYLXGETREC advisory = answerRecord(request);
      pylCoreHandleAdvisory(handle, &advisory);
    } else if (!got && mainReturnCode() == PYLRC_BUFFER_TOO_SMALL &&
               truncatedRetries++ < kMaxTruncatedRetries &&
               request.DataLength > request.BufferSize &&
               pylCoreHandleTruncated(handle, &room, request.DataLength, request.MessageLength)) {
      receive.allocatedBlocks[0] = room.block;
      request.Buffer = room.buffer;
      request.BufferSize = room.size;
    } else if (got) {
      return 1;
    } else {
      if (mainReturnCode() == PYLRC_BUFFER_TOO_SMALL)
        message.MsgLen = static_cast<int32_t>(
            (request.MessageLength ? request.MessageLength : request.DataLength) & INT32_MAX);
      tooSmall.report();
      return 0;
    }
    clearErrors();
    request.Retry = 1;
  }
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
  request.BufferSize = receive->msgBuffer ? receive->msgBufferSize : 0;
  request.Buffer = receive->msgBuffer;
  request.DataLength = request.MessageLength = 0;
  request.Retry = 0;
  request.GetOptions = receive->getOptions;
  request.Security = receive->security;
  if (const PylTheme* theme = handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE))
    std::memcpy(request.Selector, theme->requestIdSet ? theme->requestMsgId : theme->themeId,
                PYLXPORT_ID);
  else
    std::memset(request.Selector, 0, PYLXPORT_ID);
  if (!getIntoRoom(handle, route, *receive, request, *message)) PYL_RETURN(0);
  receive->msgBuffer = request.Buffer;
  receive->msgBufferSize = request.BufferSize;
  keepInCallRecord(handle, request, *receive);
  takeAnswer(request, *receive);
  const PYLXGETREC answer = answerRecord(request);
  PYL_RETURN(pylCoreSplitTrailer(handle, receive, &answer, message));
}

int32_t pylCoreReceiveMessage(HSTOREQ route, PylReceiveControl* receive, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreReceiveMessage, "route=%X", route);
  const HPYL handle = receive->handle;
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  eteStartReceive(*connection, *receive);
  bool ok =
      pylCoreGetMessage(route, receive, message) &&
      pylCacheGetMsgDtl(handle, message->FormatName,
                        reinterpret_cast<PYLMSGFMTDTL*>(receive->formatDetails), nullptr, 0) &&
      pylServiceOnReceive(handle, receive, message, PYLSVC_PHASE1) &&
      pylTranslateRcvMessage(handle, receive, message);
  if (ok && connection->exits.chains[PYLXTYPE_SERVICE].head)
    ok = pylServiceOnReceive(handle, receive, message, PYLSVC_PHASE0);
  ok = ok && pylCoreReturnMessage(handle, receive, message) &&
       keepTrailersForForward(*connection, *receive);
  if (!ok) {
    releaseAfterFailure(handle, *receive);
    PYL_RETURN(0);
  }
  if (PylThreadContext* context = pylContextAccess(); context && context->callRecord)
    copyField(context->callRecord->FormatName, message->FormatName);
  handWorkflowToTheme(handle, *receive);
  eteAfterReceive(handle, *connection, *receive, *message);
  PYL_RETURN(1);
}
