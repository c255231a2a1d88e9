// Laying a message out with all its trailers and handing it to the
// transport.
#include <cstring>

#include "conversion/message_delivery.h"
#include "conversion/message_utilities.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "core/theme_block.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"
#include "routes/transport_manager.h"
#include "trailers/trailer_send.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr int32_t kNativeRoute = 1;

// Sizes of the optional identifiers and of the whole message, worked out before anything is
// written so that the buffer can be chosen first.
struct Layout {
  uint32_t msgIdLength;
  uint32_t correlLength;  // correlation and theme identifiers
  uint64_t total;
};

Layout layoutOf(const PylSendControl& send) {
  const uint32_t options = send.putOptions ? send.putOptions->Options : 0;
  Layout layout{};
  layout.msgIdLength = (options & PYLPOPT_MSGID) ? PYL_ID_SIZE : 0;
  layout.correlLength = (options & PYLPOPT_CORRELID) ? 2 * PYL_ID_SIZE : 0;
  // The sum starts from a 64-bit value, so large 32-bit lengths cannot wrap round before the
  // caller compares it with INT32_MAX.
  layout.total = uint64_t{send.msgLength} + send.tagLength + send.coreTrailerLength +
                 send.serviceTrailerLength + layout.msgIdLength + layout.correlLength;
  return layout;
}

// Copies the queue and queue-manager parts of a route name.
void queueAndManager(const char* routeName, char (&out)[PYLXPORT_NAME]) {
  // Cuts the name at its second '@': "Q1@QM1@X" gives "Q1@QM1". With fewer separators the whole
  // name is taken. The zero fill and the limit of one less than the field keep the result
  // terminated.
  std::memset(out, 0, sizeof out);
  const size_t length = strnlen(routeName, sizeof out - 1);
  const char* first = static_cast<const char*>(std::memchr(routeName, '@', length));
  const char* second =
      first
          ? static_cast<const char*>(std::memchr(first + 1, '@', length - (first + 1 - routeName)))
          : nullptr;
  std::memcpy(out, routeName, second ? static_cast<size_t>(second - routeName) : length);
}

// Sets the reply kind and, where a queue is chosen, ReplyTo; otherwise ReplyTo stays zero from the
// request's initialisation. Used for native routes only.
void chooseReply(const PylConnection& connection, const PylSendControl& send, const PYLMSG& message,
                 PYLXPUTREQ& request) {
  const char* queue = nullptr;
  const bool datagram = send.putOptions && (send.putOptions->Options & PYLPOPT_DATAGRAM);
  if (connection.elementType == PYL_ELEMENT_CLIENT) {
    const bool pubSub = send.putOptions && send.putOptions->pSubjects;
    request.record.ReplyKind = datagram ? 0 : 1;
    // A client's datagram names no reply queue unless it carries subjects.
    if (!datagram || pubSub) queue = connection.exits.details.InputQueue;
  } else if (send.workflow->RouteCount <= 1) {
    request.record.ReplyKind = datagram ? 0 : ((message.MsgType & 4) ? 4 : 2);
  } else {
    request.record.ReplyKind = 1;
    // With several routes the last one gets the reply: a count of 3 reads index 2.
    queue = pylWorkflowRoute(send.workflow, send.workflow->RouteCount - 1)->TargetQueue;
  }
  // Confirmations need somewhere to go, so a send asking for one names the input queue even where
  // no reply queue was chosen above.
  if (!queue && (send.flags & (PYLSEND_CONFIRM_ARRIVAL | PYLSEND_CONFIRM_DELIVERY)))
    queue = connection.exits.details.InputQueue;
  if (queue) queueAndManager(queue, request.record.ReplyTo);
}

// The put options the transport gets: the caller's, or a copy whose first
// subject is in the transport's style (the caller's stay as they were).
struct TransportOptions {
  // Once filled, options points to list and list to subject, so the structure must stay in place,
  // uncopied, until the transport call has returned.
  PYLPUTOPT options;
  PYLPSLIST list;
  char subject[PYL_SUBJECT_FIELD];
};

uint32_t subjectStyleOf(int32_t transport) {
  if (transport == PYLXPORT_MQSERIES) return PYLSUBJECT_SLASHES;
  if (transport == PYLXPORT_TIB) return PYLSUBJECT_DOTS;
  return PYLSUBJECT_SLASHES_ALT;
}

// Returns the caller's own pointer when there is no usable first subject. Otherwise the copy
// carries just that subject, whatever the list's count.
PYLPUTOPT* transportOptions(PYLPUTOPT* caller, int32_t transport, TransportOptions& out) {
  if (!caller || !caller->pSubjects || caller->PSListLength < PYLPSLIST_ONE_SUBJECT_SIZE)
    return caller;
  const PYLPSLIST& list = *caller->pSubjects;
  if (list.Count < 1) return caller;
  const PYLSUBJECT& first = list.Subjects[0];
  if (!first.pSubject || first.SubjectLen == 0 || first.SubjectLen > PYL_SUBJECT_MAX) return caller;
  out.options = *caller;
  out.list = list;
  std::memset(out.subject, 0, sizeof out.subject);
  std::memcpy(out.subject, first.pSubject, first.SubjectLen);
  const uint32_t style = subjectStyleOf(transport);
  // The style is changed only if the conversion succeeds; otherwise the copied subject goes out
  // marked with the caller's style.
  if (pylConvertSubjectStyle(out.subject, first.SubjectStyle, style))
    out.list.Subjects[0].SubjectStyle = style;
  out.list.Subjects[0].pSubject = out.subject;
  out.options.pSubjects = &out.list;
  out.options.PSListLength = PYLPSLIST_ONE_SUBJECT_SIZE;
  return &out.options;
}

// A zero length skips the copy, so data may be null for an absent part.
void append(char*& at, const void* data, uint32_t length) {
  if (length) std::memcpy(at, data, length);
  at += length;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCorePutMessage(HSTOREQ route, const PylRoute& block, PylSendControl* send,
                          PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CorePutMessage, "route=%X", route);
  const HPYL handle = block.connection;
  PylConnection* connection = resolveConnection(handle);
  PylTheme* theme = handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE);
  if (!connection || !theme) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_THEME, 1, PYLETYPE_ERROR, "Invalid theme handle");
    PYL_RETURN(0);
  }
  // Must come before layoutOf, which counts the trailer lengths found in send at that moment.
  if (!pylCoreSetTrailer(handle, send, message)) PYL_RETURN(0);
  const Layout layout = layoutOf(*send);
  // A null buffer is accepted as long as its length is 0; the same holds for the tag.
  const bool dataBad =
      send->msgLength && (!send->msgBuffer || send->msgLength > send->msgBufferSize);
  const bool tagBad =
      send->tagLength && (!send->tagBuffer || send->tagLength > send->tagBufferSize);
  if (layout.total > INT32_MAX || dataBad || tagBad) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Message with its trailers is too long");
    PYL_RETURN(0);
  }
  const auto total = static_cast<uint32_t>(layout.total);
  char* buffer = static_cast<char*>(send->msgBuffer);
  // The caller's buffer serves only if the trailers fit behind the data as well.
  const bool ownBuffer = send->msgBufferSize >= total && buffer;
  if (!ownBuffer) {
    void* local = nullptr;
    // Only trailers are appended below, so the local buffer has to come back with the message data
    // already at its start.
    if (!pylCoreLocalBuffer(handle, send, total, &local)) PYL_RETURN(0);
    buffer = static_cast<char*>(local);
  }
  // The order is data, service trailers, tag, message identifier, correlation and theme
  // identifiers, core trailer. With 100 bytes of data, 40 of service trailers, a tag of 10, no
  // identifiers and a core trailer of 60, the tag starts at 140, the core trailer at 150, and the
  // total is 210.
  char* at = buffer + send->msgLength;
  append(at, send->serviceTrailers, send->serviceTrailerLength);
  append(at, send->tagBuffer, send->tagLength);
  if (layout.msgIdLength) append(at, send->putOptions->MsgId, PYL_ID_SIZE);
  if (layout.correlLength) {
    append(at, send->putOptions->CorrelId, PYL_ID_SIZE);
    append(at, theme->themeId, PYL_ID_SIZE);
  }
  append(at, send->coreTrailer, send->coreTrailerLength);
  send->totalLength = total;

  const bool native = block.kind == kNativeRoute;
  PYLXPUTREQ request{};
  request.record.Data = buffer;
  // A native route is given the length of the user data alone, though the trailers lie behind it
  // in the buffer.
  request.record.DataLength = native ? send->msgLength : total;
  request.record.UserDataLength = send->msgLength;
  std::memcpy(request.record.Identifier, theme->themeId, PYLXPORT_ID);
  request.record.Expiry = message->Expiry;
  request.record.Priority = message->Priority;
  request.record.Persistence = message->Persistence;
  if (native) chooseReply(*connection, *send, *message, request);
  request.record.NativeRoute = native ? 1 : 0;
  request.record.SendWord = reinterpret_cast<const PYLMSGFMTDTL*>(send->formatDetails)->SendRequest;
  // Declared at this level because request.PutOptions may point into it during the put.
  TransportOptions converted;
  request.PutOptions = transportOptions(send->putOptions, block.transport, converted);
  request.Security = send->security;
  request.record.RequestFlag1 = (send->flags & PYLSEND_CONFIRM_ARRIVAL) ? 1 : 0;
  request.record.RequestFlag2 = (send->flags & PYLSEND_CONFIRM_DELIVERY) ? 1 : 0;
  request.record.Format = message->Format;
  std::memcpy(request.record.FormatName, message->FormatName, PYLXPORT_NAME);
  const int32_t put = pylXportPutMessage(route, &request);
  if (put) {
    // The identifiers are handed back only after a successful put; a failed one leaves the
    // message's and the theme's as they were.
    std::memcpy(message->MsgId, request.record.MsgId, PYL_ID_SIZE);
    std::memcpy(message->CorrelId, request.record.CorrelId, PYL_ID_SIZE);
    const bool keepId = native && (send->flags & PYLSEND_REQUEST);
    if (keepId) std::memcpy(theme->requestMsgId, request.record.MsgId, PYL_ID_SIZE);
    // Cleared for other sends, so that an earlier request's identifier no longer counts as set.
    theme->requestIdSet = keepId ? 1 : 0;
  }
  // The caller's buffer holds only its data again.
  if (ownBuffer && total > send->msgLength)
    std::memset(buffer + send->msgLength, 0, total - send->msgLength);
  // The trailers are wiped whether or not the put succeeded, and its result is returned unchanged.
  PYL_RETURN(put);
}
