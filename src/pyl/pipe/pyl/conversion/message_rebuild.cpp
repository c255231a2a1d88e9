/*
 * Rebuilds the caller's message record from a received message whose trailers were already split
 * off. The decoded message trailer and the transport's report fill the descriptive fields first;
 * then the optional tag and ids are read from the extra data as the trailer's content flags
 * announce them. The tag is left in the receive's tag buffer, from where pylCoreReturnMessage
 * hands it to the caller. Fields are written as the steps succeed, so a return of 0 can leave the
 * message partly filled.
 */
#include <cstring>

#include "conversion/message_utilities.h"
#include "core/buffer_blocks.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_transport.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/extra_reader.h"
#include "trailers/trailer_split.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr int32_t kReplyMsgType = 2;
constexpr int32_t kRequestMsgType = 1;

void copyMessageInfo(const PylMsgTrailer& trailer, const PylTransportReport& transport,
                     PYLMSG& message) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  message.MsgType = trailer.msgType;
  // Priority, expiry and backout count travel in the transport's
  // descriptor, not in the trailer.
  message.Priority = transport.priority;
  message.Expiry = transport.expiry;
  message.BackoutCount = transport.backoutCount;
  message.Persistence = trailer.persistence;
  message.Feedback = trailer.feedback;
  message.CodePage = trailer.codePage;
  message.Encoding = trailer.encoding;
  // The length of the user's data alone, as the trailer states it.
  message.MsgLen = static_cast<int32_t>(trailer.userLength);
  message.TimeStamp = PYLTIMESTAMP{trailer.seconds, trailer.millis};
  // A user transformation service that named the format wins.
  if (transport.format == -1 && trailer.format != -1 && transport.formatName[0]) {
    PYL_TRACE_NOTE("User TranILS set message format [%s]", transport.formatName);
    message.Format = -1;
    // The name is copied up to its terminator or the field size, so a name that fills the field
    // has no terminator; clearing first removes the rest of a longer old name.
    std::memset(message.FormatName, 0, sizeof message.FormatName);
    std::memcpy(message.FormatName, transport.formatName,
                strnlen(transport.formatName, sizeof message.FormatName));
  } else {
    message.Format = trailer.format;
    std::memset(message.FormatName, 0, sizeof message.FormatName);
    std::memcpy(message.FormatName, trailer.formatName,
                strnlen(trailer.formatName, sizeof message.FormatName));
  }
}

// The subject arrives in the style the transport names (0: it names none);
// it is handed on in the style the get options ask for, when they ask.
void takeSubject(const PYLXGETREC& get, const PYLGETOPT* options, PYLMSG& message) {
  std::memcpy(message.SubjectName, get.ResultArea, PYL_SUBJECT_MAX);
  // The copy takes PYL_SUBJECT_MAX bytes whether or not they hold a terminator, so one is set
  // behind them.
  message.SubjectName[PYL_SUBJECT_MAX] = '\0';
  const uint32_t transportStyle = get.Result1;
  // Option records below version 3 are not asked for a subject style, and the subject then keeps
  // the transport's.
  const uint32_t wanted =
      options && options->Version >= PYLOPT_VERSION_3 ? options->SubjectStyle : 0;
  if (!transportStyle || !wanted || !message.SubjectName[0]) return;
  PYL_TRACE_FUNCTION("from=%u to=%u", transportStyle, wanted);
  pylConvertSubjectStyle(message.SubjectName, transportStyle, wanted);
}

// The tag goes into the receive's tag buffer, replaced by an application
// block when it is too small and the caller lets the library allocate.
int32_t takeTag(PylReceiveControl& receive, const PYLMSG& message, const char* tag,
                uint32_t length) {
  // A tag of 40 bytes with a 32-byte buffer needs a new block; an empty tag passes even without a
  // buffer.
  if (length > receive.tagBufferSize || (length && !receive.tagBuffer)) {
    const bool mayAllocate =
        (receive.getOptions && (receive.getOptions->ReceiveOptions & PYLGOPT_AUTOALLOC)) ||
        (message.TagBuffer.Status & PYLBUFFER_LIBRARY);
    // 0 means too small and leaves the error to the caller of this function, while -1 means the
    // allocation itself failed.
    if (!mayAllocate) return 0;
    void* block = nullptr;
    if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, length, &block)) return -1;
    // pylCoreReturnMessage recognizes this block by its differing from the caller's own tag
    // pointer, and passes it on or releases it.
    receive.tagBuffer = block;
    receive.tagBufferSize = length;
  }
  if (length) std::memcpy(receive.tagBuffer, tag, length);
  receive.tagLength = length;
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCoreRebuildMessage(HPYL handle, PylReceiveControl* receive, const PYLXGETREC* get,
                              PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreRebuildMessage, "hPyl=%X receive=%p", handle,
                    static_cast<void*>(receive));
  const PylSplitRecord& split = receive->split;
  PylMsgTrailer trailer{};
  // The trailer decides everything that follows, so nothing in the message is touched until it has
  // been decoded.
  if (!pylCoreGetMsgInfo(handle, split.coreBlock, split.msgTrailerLength, &trailer, split.code))
    PYL_RETURN(0);
  message->Status =
      static_cast<uint32_t>(pylMessageStatus(receive->flags, receive->receivedWorkflow));
  // Has to run before the reply check below, which reads the message type set here and may replace
  // it.
  copyMessageInfo(trailer, receive->transport, *message);
  // A retry the sender counted goes on in the received theme, so that its
  // next failure counts on from there; a trailer without one leaves a
  // retained theme's own count alone.
  if (trailer.retryCount > 0) {
    if (PylTheme* theme = handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE))
      theme->retryCount = trailer.retryCount;
  }
  // Records below version 3 end before the subject field, so writing it would run past the
  // caller's layout.
  if (message->Version >= PYLMSG_VERSION_3 && get) takeSubject(*get, receive->getOptions, *message);

  PylConnection* connection = resolveConnection(handle);
  // A server element sees a reply as a request, but only if the transport names a route to answer
  // to; without one the message is refused.
  if (connection && connection->elementType == PYL_ELEMENT_SERVER &&
      message->MsgType == kReplyMsgType) {
    if (!receive->transport.replyTo[0]) {
      PYL_RECORD_CORE_ERROR(PYLRC_INVALID_MSGTYPE, 1, PYLETYPE_ERROR,
                            "Reply message has no route to send msg to");
      PYL_RETURN(0);
    }
    message->MsgType = kRequestMsgType;
  }

  // The extra data must hold exactly what the content flags announce.
  ExtraReader extra(receive->extraData, receive->extraLength);
  const uint32_t flags = trailer.contentFlags;
  // The pieces are taken one after another, so this order must match the order in the extra data.
  // An absent tag becomes an empty string, which leaves null to mean that the data ran short.
  const char* tag = flags & PYLCONTENT_TAG ? extra.take(trailer.tagLength) : "";
  const char* msgId = flags & PYLCONTENT_MSG_ID ? extra.take(PYL_ID_SIZE) : nullptr;
  const char* correlId = flags & PYLCONTENT_CORREL_ID ? extra.take(PYL_ID_SIZE) : nullptr;
  const char* themeId = flags & PYLCONTENT_THEME_ID ? extra.take(PYL_ID_SIZE) : nullptr;
  // For the ids null also stands for "not announced", so the flag is tested again to tell that
  // from data that ran short.
  if (!tag || (!msgId && (flags & PYLCONTENT_MSG_ID)) ||
      (!correlId && (flags & PYLCONTENT_CORREL_ID)) ||
      (!themeId && (flags & PYLCONTENT_THEME_ID))) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR, "Invalid message trailer");
    PYL_RETURN(0);
  }
  // The trailer's tag length counts only when the flag announces a tag; otherwise it is taken as
  // 0.
  const uint32_t tagLength = flags & PYLCONTENT_TAG ? trailer.tagLength : 0;
  const int32_t tagTaken = takeTag(*receive, *message, tag, tagLength);
  if (tagTaken < 0) PYL_RETURN(0);
  if (tagTaken == 0) {
    // Tells the caller how large a tag buffer the message needs, although the call fails.
    message->TagLen = static_cast<int32_t>(tagLength);
    PYL_RECORD_CORE_ERROR(PYLRC_BUFFER_TOO_SMALL, 1, PYLETYPE_ERROR, "Tag Buffer too small");
    PYL_RETURN(0);
  }
  message->TagLen = static_cast<int32_t>(tagLength);
  // An id missing from the extra data is taken from the transport's own get record.
  std::memcpy(message->MsgId, msgId ? msgId : reinterpret_cast<const char*>(get->MsgId),
              PYL_ID_SIZE);
  std::memcpy(message->CorrelId, correlId ? correlId : reinterpret_cast<const char*>(get->CorrelId),
              PYL_ID_SIZE);
  PylThreadContext* context = pylContextAccess();
  // The theme id has no place in the message here; it goes into the calling thread's call record
  // and is dropped when there is none.
  if (themeId && context && callRecordOf(context))
    std::memcpy(callRecordOf(context)->ThemeId, themeId, PYL_ID_SIZE);
  PYL_RETURN(1);
}
