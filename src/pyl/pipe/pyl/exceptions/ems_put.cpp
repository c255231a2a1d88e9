// Putting one exception message: the message, the trailers of a put along
// the service's routes, and the exception trailer, in one library buffer
// sized in advance.
#include <cstdio>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "core/sys_log.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "ete/ete_reporting.h"
#include "ete/ete_trailer.h"
#include "exceptions/ems_delivery.h"
#include "exceptions/ems_trailer.h"
#include "exceptions/exception_trace.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"
#include "routes/transport_manager.h"
#include "trailers/send_target.h"
#include "trailers/service_trailers.h"
#include "trailers/trailer_send.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr int32_t kEventLogError = 2;

// The service's queue and workflow for one put, released when it ends; the
// send refers to the workflow only meanwhile.
class ServiceTarget {
 public:
  // Remembers the send's workflow as it stands now, so any change that should outlast the put has
  // to be made before this object is built.
  ServiceTarget(HPYL handle, PylSendControl& send)
      : handle_(handle), send_(send), sendWorkflow_(send.workflow) {}
  ~ServiceTarget() {
    // The send is given its earlier workflow back before the merged one is released; the other way
    // round it would be left pointing at freed memory. If the send's workflow is not the one held
    // here, it is left alone.
    if (send_.workflow == workflow) send_.workflow = sendWorkflow_;
    if (workflow) pylBufferRelease(0, workflow);
    if (queue) pylQueueDisconnect(queue, 0);
  }
  ServiceTarget(const ServiceTarget&) = delete;
  ServiceTarget& operator=(const ServiceTarget&) = delete;

  // The service's routes in front of the send's (or no) workflow, under
  // the send's service record; the send then goes along them. A workflow
  // the send owned is released.
  bool mergeIntoSend() {
    // An empty version 5 workflow stands in when the send has none, so the insert gets a valid
    // second operand in both cases.
    PYLWFLOW_5 none{};
    none.Version = 5;
    const PYLWFLOW_5* behind = send_.workflow ? send_.workflow : &none;
    // The address of the member is passed, so it refers to the merged workflow afterwards and the
    // destructor releases that one.
    if (!pylModifyWorkflow(handle_, PYLWF_TRANSFORM_INSERT, &workflow, behind)) return false;
    if ((send_.flags & PYLSEND_OWNS_WORKFLOW) && send_.workflow) {
      pylBufferRelease(0, send_.workflow);
      send_.flags &= ~PYLSEND_OWNS_WORKFLOW;
      // The old workflow is gone, so there is nothing to give back: the destructor will set the
      // send's pointer to null. Clearing the flag keeps the send from being taken for the owner of
      // the merged workflow, which belongs to this object.
      sendWorkflow_ = nullptr;
    }
    send_.workflow = workflow;
    return true;
  }

  HSTOREQ queue = 0;
  PYLWFLOW_5* workflow = nullptr;

 private:
  HPYL handle_;
  PylSendControl& send_;
  PYLWFLOW_5* sendWorkflow_;
};

// Owns one library buffer for the length of a scope, so each early return of the put releases it.
class LibraryBuffer {
 public:
  explicit LibraryBuffer(HPYL handle) : handle_(handle) {}
  ~LibraryBuffer() {
    if (data_) pylBufferRelease(handle_, data_);
  }
  LibraryBuffer(const LibraryBuffer&) = delete;
  LibraryBuffer& operator=(const LibraryBuffer&) = delete;
  bool allocate(uint32_t size) { return pylBufferAlloc(handle_, 0, size, &data_) != 0; }
  char* data() const { return static_cast<char*>(data_); }

 private:
  HPYL handle_;
  void* data_ = nullptr;
};

// The message and its tag, which must lie in their buffers.
bool takeMessage(const PYLMSG& message, PylSendControl& send) {
  // The sign is tested before the cast, because -1 would turn into 4294967295. A length of 0
  // passes even with a null buffer, while length 10 in a buffer of 8 fails. The tag follows the
  // same rule, and the send is changed only when both pass.
  const bool dataFits = message.MsgLen >= 0 &&
                        static_cast<uint32_t>(message.MsgLen) <= message.MsgBuffer.BufLen &&
                        (message.MsgLen == 0 || message.MsgBuffer.pBuffer);
  const bool tagFits = message.TagLen >= 0 &&
                       static_cast<uint32_t>(message.TagLen) <= message.TagBuffer.BufLen &&
                       (message.TagLen == 0 || message.TagBuffer.pBuffer);
  if (!dataFits || !tagFits) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_MESSAGE, 2, PYLETYPE_ERROR,
                          "Message length exceeds its buffer");
    return false;
  }
  send.msgBuffer = message.MsgBuffer.pBuffer;
  send.msgBufferSize = message.MsgBuffer.BufLen;
  send.msgLength = static_cast<uint32_t>(message.MsgLen);
  send.tagBuffer = message.TagBuffer.pBuffer;
  send.tagBufferSize = message.TagBuffer.BufLen;
  send.tagLength = static_cast<uint32_t>(message.TagLen);
  return true;
}

// The one place that decides which identifiers are sent. frontLength and appendFront both use it,
// so the size reserved and the bytes written agree.
uint32_t selectorBits(const PylSendControl& send) {
  return send.putOptions ? send.putOptions->Options & (PYLPOPT_MSGID | PYLPOPT_CORRELID) : 0;
}

// Everything in front of the exception trailer: the data, and unless raw
// the service trailers, tag, identifiers and core trailers.
uint64_t frontLength(const PylSendControl& send, bool raw) {
  // This has to count exactly what appendFront writes, since the buffer is allocated from this
  // sum. With 100 bytes of data, a tag of 10, core trailers of 30, no service trailers and both
  // selectors set, it is 140 plus three times PYL_ID_SIZE.
  if (raw) return send.msgLength;
  const uint32_t selector = selectorBits(send);
  // The first operand is widened so that the whole sum is done in 64 bits; in 32 bits, large
  // lengths could wrap to a small total and pass the limit check.
  uint64_t length = uint64_t{send.msgLength} + send.tagLength + send.coreTrailerLength +
                    send.serviceTrailerLength;
  if (selector & PYLPOPT_MSGID) length += PYL_ID_SIZE;
  // Counted twice because the theme's identifier follows the correlation identifier.
  if (selector & PYLPOPT_CORRELID) length += 2 * PYL_ID_SIZE;
  return length;
}

// A zero length skips memcpy, which must not be given a null pointer even for no bytes. Returns
// the place just behind what was written.
char* append(char* at, const void* data, uint32_t length) {
  if (length) std::memcpy(at, data, length);
  return at + length;
}

// Writes the parts in the order data, service trailers, tag, identifiers, core trailers, and
// returns where the exception trailer starts. A part added here needs its length added in
// frontLength.
char* appendFront(char* at, const PylSendControl& send, const PylTheme* theme, bool raw) {
  at = append(at, send.msgBuffer, send.msgLength);
  if (raw) return at;
  static const uint8_t kNoThemeId[PYL_ID_SIZE] = {};
  const uint32_t selector = selectorBits(send);
  at = append(at, send.serviceTrailers, send.serviceTrailerLength);
  at = append(at, send.tagBuffer, send.tagLength);
  if (selector & PYLPOPT_MSGID) at = append(at, send.putOptions->MsgId, PYL_ID_SIZE);
  if (selector & PYLPOPT_CORRELID) {
    at = append(at, send.putOptions->CorrelId, PYL_ID_SIZE);
    // Without a theme zeros are written, so that the parts behind keep their places and the length
    // stays as computed.
    at = append(at, theme ? theme->themeId : kNoThemeId, PYL_ID_SIZE);
  }
  return append(at, send.coreTrailer, send.coreTrailerLength);
}

// 0 becomes -1 and anything else passes unchanged, 5 staying 5. Used for expiry and priority;
// persistence is handed on as it is.
int32_t notZero(int32_t value) { return value == 0 ? -1 : value; }

// The put outside any unit of work, with the identifiers the send chose.
struct ExceptionPut {
  PYLPUTOPT options{};
  PYLXPUTREQ request{};

  ExceptionPut(const PylSendControl& send, const PYLMSG& message, const PylTheme* theme,
               const char* data, uint32_t total) {
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = PYLOPT_VERSION_3;
    // Of the send's own put options only the two selector bits are taken over; the rest do not
    // affect this put.
    options.Options = PYLPOPT_NOSYNC | selectorBits(send);
    if (send.putOptions) {
      std::memcpy(options.MsgId, send.putOptions->MsgId, PYL_ID_SIZE);
      std::memcpy(options.CorrelId, send.putOptions->CorrelId, PYL_ID_SIZE);
    }
    request.record.Data = data;
    request.record.DataLength = total;
    // Only the data without trailers counts as user data, while DataLength covers the whole
    // buffer.
    request.record.UserDataLength = send.msgLength;
    request.record.Expiry = notZero(message.Expiry);
    request.record.Priority = notZero(message.Priority);
    request.record.Persistence = message.Persistence;
    // The request points at the options inside this same object and at the caller's data, so both
    // have to stay in place until the put returns. This is also why copying is ruled out: a copy
    // would refer to the first object's options.
    request.PutOptions = &options;
    if (theme) std::memcpy(request.record.Identifier, theme->themeId, PYLXPORT_ID);
  }
  ExceptionPut(const ExceptionPut&) = delete;
  ExceptionPut& operator=(const ExceptionPut&) = delete;
};

// Trailers are needed when there is a workflow and a service or web exit to act on it, or,
// whatever the workflow, when some are pending in the context. Asked after the merge, so the
// service's routes count as a workflow too.
bool needsServiceTrailers(const PylConnection& connection, const PylSendControl& send) {
  const PylExitChain* chains = connection.exits.chains;
  const bool exits = chains[PYLXTYPE_SERVICE].head || chains[PYLXTYPE_WEB].head;
  return (send.workflow && exits) || connection.context->pendingServiceTrailers;
}

// The send's service trailers (for an error action those of the failed
// message, held by the caller) are kept in the thread's service-trailer
// buffer, and the put takes them from there.
bool keepServiceTrailerCopy(PylThreadContext& context, PylSendControl& send) {
  if (!(send.flags & PYLSEND_FORWARD_TRAILERS) || !send.serviceTrailers ||
      !send.serviceTrailerLength)
    return true;
  PylTrailerState* state = trailerStateOf(context);
  if (!state) return false;
  const char* kept = static_cast<const char*>(state->serviceTrailer);
  // Trailers already lying in the thread's buffer stay there. Copying them would give memcpy
  // overlapping source and destination, which it does not allow.
  if (kept && send.serviceTrailers >= kept &&
      send.serviceTrailers < kept + state->serviceTrailerSize)
    return true;
  if (!ensureContextBuffer(state->serviceTrailer, state->serviceTrailerSize,
                           send.serviceTrailerLength))
    return false;
  std::memcpy(state->serviceTrailer, send.serviceTrailers, send.serviceTrailerLength);
  send.serviceTrailers = static_cast<char*>(state->serviceTrailer);
  return true;
}

// Gives an empty name when the handle does not lead to a route, so callers can pass the result on
// as text without a check.
const char* routeNameOf(HSTOREQ queue) {
  const auto* route = handleBlock<PylRoute>(queue, PYL_ROUTE_SIGNATURE);
  return route ? route->routeName : "";
}

void logDelivery(const PylConnection& connection, HSTOREQ queue) {
  char text[2 * PYL_NAME_FIELD + 64];
  std::snprintf(text, sizeof text, "EMS Message from [%s] sent to queue [%s]",
                connection.elementName, routeNameOf(queue));
  pylSysLogEntry(connection.context, text, kEventLogError, nullptr);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCorePutException(HPYL handle, PylSendControl* send, const char* serviceName,
                            PYLMSG* message, PYLEXCEPTION* exception) {
  PYL_CORE_FUNCTION(fid::CorePutException, "hPyl=%X service=%s", handle,
                    serviceName ? serviceName : "");
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !send || !message || !exception) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Exception put without connection, send, message or exception");
    PYL_RETURN(0);
  }
  const SendBuffersScope buffers(*connection->context);
  if (!takeMessage(*message, *send)) PYL_RETURN(0);
  // May be null, so each later use of the theme is guarded; the exception is then put without a
  // theme identifier.
  PylTheme* theme = handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE);
  const bool raw = send->flags & PYLSEND_EMS_RAW;
  if (!raw && !send->workflow && theme && theme->responseWorkflow &&
      theme->responseWorkflow->RouteCount) {
    PYL_TRACE_NOTE("Response route present. Copying from theme");
    // Set before the target is built, which therefore takes the theme's workflow as the one to
    // give back at the end.
    send->workflow = theme->responseWorkflow;
  }
  ServiceTarget target(handle, *send);
  if (!pylCoreEMSAccess(handle, serviceName, &target.queue, &target.workflow)) PYL_RETURN(0);
  // A raw put leaves the send's workflow alone and uses the service's only for its queue.
  if (!raw && target.workflow && !target.mergeIntoSend()) PYL_RETURN(0);
  if (needsServiceTrailers(*connection, *send) &&
      !pylServiceCreateTrailer(handle, send, sendTargetLevel(*send)))
    PYL_RETURN(0);
  if (!keepServiceTrailerCopy(*connection->context, *send)) PYL_RETURN(0);
  uint32_t trailerSize = 0;
  pylCoreEMSTrailerSize(handle, exception, &trailerSize);
  if (trailerSize > PYLEMS_TRAILER_MAX) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 2, PYLETYPE_ERROR,
                          "Exception too large for the EMS trailer");
    PYL_RETURN(0);
  }
  if (!raw) {
    // The message trailer carries the theme's retry count.
    send->flags |= PYLSEND_RETRY_COUNT;
    if (theme && theme->ete.flags)
      pylEteRecordEvent(handle, theme, PYLETE_EVENT_EXCEPTION, send->msgLength, message,
                        routeNameOf(target.queue));
    if (!pylCoreSetTrailer(handle, send, message)) PYL_RETURN(0);
  }
  // Only now are the lengths final: the steps above may create service trailers and set the core
  // trailers, so computing the sum earlier could make the buffer too small.
  const uint64_t total = frontLength(*send, raw) + trailerSize;
  // Keeps the total within a signed 32-bit length and makes the casts below exact: 2147483000
  // bytes of data with 1000 of trailers would make 2147484000, over the limit of 2147483647.
  if (total > INT32_MAX) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 3, PYLETYPE_ERROR,
                          "Exception message with its trailers is too long");
    PYL_RETURN(0);
  }
  LibraryBuffer buffer(handle);
  if (!buffer.allocate(static_cast<uint32_t>(total))) PYL_RETURN(0);
  // The front ends exactly trailerSize bytes before the end of the buffer, which is the room the
  // exception trailer was measured to need.
  char* trailerAt = appendFront(buffer.data(), *send, theme, raw);
  pylCoreBuildEMSInfo(handle, exception, static_cast<uint32_t>(total), trailerAt);
  ExceptionPut put(*send, *message, theme, buffer.data(), static_cast<uint32_t>(total));
  PYL_TRACE_DUMP(&put.request, sizeof put.request, "PutCtl Message");
  if (!pylXportPutMessage(target.queue, &put.request)) PYL_RETURN(0);
  // Logged and reported only after the put has succeeded, so a failed delivery leaves neither
  // entry.
  logDelivery(*connection, target.queue);
  if (!raw && theme && (theme->ete.flags & PYLTHEME_ETE_REPORT)) pylEteReportEvent(handle, theme);
  PYL_RETURN(1);
}
