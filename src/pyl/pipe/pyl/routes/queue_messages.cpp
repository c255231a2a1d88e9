// Putting messages to and getting them from the routes of the queue layer.
#include <cstring>
#include <optional>

#include "conversion/message_delivery.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr int kMaxTruncatedRetries = 3;  // a transport that keeps asking for more is refused

// The identifier the options choose (put and get options share the two
// bits): the correlation identifier before the
// message identifier; zeros when they choose none.
template <class Options>
void chosenIdentifier(const Options& options, uint32_t optionWord, uint8_t (&target)[PYLXPORT_ID]) {
  if (optionWord & PYLPOPT_CORRELID)
    std::memcpy(target, options.CorrelId, PYLXPORT_ID);
  else if (optionWord & PYLPOPT_MSGID)
    std::memcpy(target, options.MsgId, PYLXPORT_ID);
  else
    std::memset(target, 0, PYLXPORT_ID);
}

bool messageFitsBuffer(const PYLMSG& message) {
  if (message.MsgLen >= 0 && static_cast<uint32_t>(message.MsgLen) <= message.MsgBuffer.BufLen &&
      (message.MsgLen == 0 || message.MsgBuffer.pBuffer))
    return true;
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_MESSAGE, 2, PYLETYPE_ERROR,
                        "Message length exceeds its buffer");
  return false;
}

void takeReceived(const PYLXGETREC& answer, PYLMSG& message) {
  message.MsgBuffer.pBuffer = answer.Buffer;
  message.MsgBuffer.BufLen = answer.BufferSize;
  message.MsgLen = static_cast<int32_t>(answer.DataLength);
  message.MsgType = answer.MsgType;
  message.Priority = answer.Priority;
  message.Persistence = answer.Persistence;
  message.Format = answer.Format;
  message.Feedback = answer.Feedback;
  message.Expiry = answer.Expiry;
  std::memcpy(message.MsgId, answer.MsgId, PYL_ID_SIZE);
  std::memcpy(message.CorrelId, answer.CorrelId, PYL_ID_SIZE);
  message.TimeStamp = {answer.PutSeconds, answer.PutMillis};
  size_t length = strnlen(answer.FormatName, PYL_TEXT_FIELD - 1);
  std::memset(message.FormatName, 0, sizeof message.FormatName);
  std::memcpy(message.FormatName, answer.FormatName, length);
}

// The transport get, asked again into a library buffer of the size it
// needs when the caller lets the library allocate (the option, or a buffer
// that is already the library's). The caller's descriptor names every
// buffer handed out on the way, so a get that fails later loses nothing.
// A refusal answered by the larger buffer is no failure: it is logged and
// dumped only when the get gives up.
int32_t getIntoLibraryRoom(HPYL handle, HSTOREQ queue, PYLXGETREQ& request, PYLMSG& message) {
  const bool mayAllocate = (request.GetOptions->ReceiveOptions & PYLGOPT_AUTOALLOC) ||
                           message.MsgBuffer.Status == PYLBUFFER_LIBRARY;
  std::optional<PylExpectedError> tooSmall;
  if (mayAllocate) tooSmall.emplace(PYLRC_BUFFER_TOO_SMALL);
  PylGetBuffer room{-1, request.record.Buffer, nullptr, 0};
  for (int retries = 0;; ++retries) {
    if (pylXportGetMessage(queue, &request)) return 1;
    if (!mayAllocate || mainReturnCode() != PYLRC_BUFFER_TOO_SMALL ||
        retries >= kMaxTruncatedRetries || request.record.DataLength <= request.record.BufferSize ||
        !pylCoreHandleTruncated(handle, &room, request.record.DataLength,
                                request.record.MessageLength))
      break;
    message.MsgBuffer = PYLBUFFER{PYLBUFFER_LIBRARY, room.size, room.buffer};
    request.record.Buffer = room.buffer;
    request.record.BufferSize = room.size;
    request.record.Retry = 1;
    if (PylThreadContext* context = pylContextAccess()) clearRecordedErrors(*context);
  }
  if (tooSmall) tooSmall->report();
  return 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylQueuePut(HPYL handle, HSTOREQ queue, PYLPUTOPT* options, PYLSECDEF* security,
                    PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::QueuePut, "hPyl=%X queue=%X", handle, queue);
  if (!options || !message) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Put options or message pointer is NULL");
    PYL_RETURN(0);
  }
  if (!messageFitsBuffer(*message)) PYL_RETURN(0);
  PYLXPUTREQ request{};
  request.record.Data = message->MsgBuffer.pBuffer;
  request.record.DataLength = static_cast<uint32_t>(message->MsgLen);
  request.record.UserDataLength = request.record.DataLength;
  request.record.Expiry = message->Expiry;
  request.record.Priority = message->Priority;
  request.record.Persistence = message->Persistence;
  request.record.Format = message->Format;
  std::memcpy(request.record.FormatName, message->FormatName, PYLXPORT_NAME);
  chosenIdentifier(*options, options->Options, request.record.Identifier);
  request.PutOptions = options;
  request.Security = security;
  if (!pylXportPutMessage(queue, &request)) PYL_RETURN(0);
  std::memcpy(message->MsgId, request.record.MsgId, PYL_ID_SIZE);
  std::memcpy(message->CorrelId, request.record.CorrelId, PYL_ID_SIZE);
  PYL_RETURN(1);
}

int32_t pylQueueGet(HPYL handle, HSTOREQ queue, PYLGETOPT* options, PYLSECDEF* security,
                    PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::QueueGet, "hPyl=%X queue=%X", handle, queue);
  if (!options || !message) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Get options or message pointer is NULL");
    PYL_RETURN(0);
  }
  PYLXGETREQ request{};
  request.record.BufferSize = message->MsgBuffer.BufLen;
  request.record.Buffer = message->MsgBuffer.pBuffer;
  if (!request.record.Buffer) request.record.BufferSize = 0;
  request.GetOptions = options;
  request.Security = security;
  chosenIdentifier(*options, options->ReceiveOptions, request.record.Selector);
  if (getIntoLibraryRoom(handle, queue, request, *message)) {
    takeReceived(request.record, *message);
    PYL_RETURN(1);
  }
  if (mainReturnCode() == PYLRC_BUFFER_TOO_SMALL)
    message->MsgLen = static_cast<int32_t>(request.record.MessageLength & INT32_MAX);
  PYL_RETURN(0);
}
