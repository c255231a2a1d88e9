// Purging a queue to the exception-message service: every persistent
// message goes there raw, as an exception of a deleted queue; the others
// are dropped.
#include <cstring>
#include <string>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/route_names.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "exceptions/ems_delivery.h"
#include "exceptions/error_profile.h"
#include "exceptions/exception_record.h"
#include "pyl/pyl_appdef.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"
#include "routes/queue_layer.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Despite its name this value goes into the definition's Version field; the open options are in
// the next constant.
constexpr uint32_t kOpenRoute = 1;
constexpr uint32_t kOpenInputExclusive = PYLXOPEN_INPUT | PYLXOPEN_EXCLUSIVE;
constexpr uint32_t kGetAnyTheme = PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC;
constexpr uint32_t kPutUseAndCloseTheme = PYLPOPT_USETHEME | PYLPOPT_CLOSETHEME;
constexpr uint32_t kFirstBufferSize = 4096;

// The exception every purged message carries: its queue was deleted.
PYLEXCEPTION deletedQueueException(const PylThreadContext& context) {
  PYLEXCEPTION exception;
  defaultException(exception);
  // One record is prepared for the whole purge and passed again with each message; the flag marks
  // its ErrorData as filled in.
  exception.ExceptionFlags = PYLEXC_ERROR_DATA;
  PYLERROR& error = exception.ErrorData.Error;
  error.Status = PYLERRSTAT_MAIN;
  error.Main.CompCode = 2;
  error.Main.ReturnCode = PYLRC_Q_DELETED;
  error.Main.OpType = PYLOPTYPE_PYL;
  error.Main.Reason = PYLRC_Q_DELETED;
  error.Main.Position = 1;
  error.Main.ErrorType = PYLETYPE_ERROR;
  // Taken from the calling thread as the purge starts, so every purged message reports the call
  // that led to the purge.
  exception.ErrorData.CallType = static_cast<int32_t>(context.callType);
  return exception;
}

// A new theme with a new identifier for the purge, released at its end.
class PurgeTheme {
 public:
  // A constructor cannot return a result, so failure shows as handle() being 0. The purge tests
  // that before it gets its first message.
  PurgeTheme(HPYL handle, PylThreadContext& context) : context_(context) {
    PylTheme* block = nullptr;
    if (!pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &block)) return;
    theme_ = handleOf(block);
    // A theme without an identifier is of no use to the purge, so it is released at once and the
    // handle goes back to 0.
    if (!pylThemeIdCreate(handle, theme_)) release();
  }
  ~PurgeTheme() { release(); }
  // A copy would release the same theme a second time.
  PurgeTheme(const PurgeTheme&) = delete;
  PurgeTheme& operator=(const PurgeTheme&) = delete;

  HTHEME handle() const { return theme_; }
  // Looked up from the handle at each call rather than kept as a pointer.
  const PylTheme* block() const { return handleBlock<PylTheme>(theme_, PYL_THEME_SIGNATURE); }

 private:
  void release() {
    if (theme_) pylThemeRelease(&context_, theme_);
    theme_ = 0;
  }
  // Held by reference for the release, so the context has to outlive this object.
  PylThreadContext& context_;
  HTHEME theme_ = 0;
};

// The records of the purge's gets and puts. The gets start in a buffer of
// the purge's own; a larger message comes in a library buffer, which the
// next gets reuse and the purge hands back at its end.
struct PurgeRecords {
  PYLMSG message{};
  PYLGETOPT getOptions{};
  PYLPUTOPT putOptions{};
  PYLSYNC sync{};
  std::vector<char> buffer;

  explicit PurgeRecords(bool transactional) : buffer(kFirstBufferSize) {
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    // The message points into the vector's own storage, so the vector must not be resized while
    // these records are in use. Status 0 marks the buffer as not the library's; the destructor
    // relies on that difference.
    message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(buffer.size()), buffer.data()};
    getOptions.Signature = PYLGETOPT_SIGNATURE;
    getOptions.Version = PYLOPT_VERSION_3;
    getOptions.ReceiveOptions = kGetAnyTheme;
    putOptions.Signature = PYLPUTOPT_SIGNATURE;
    putOptions.Version = PYLOPT_VERSION_3;
    putOptions.Options = kPutUseAndCloseTheme;
    sync.Signature = PYLSYNC_SIGNATURE;
    sync.Version = 1;
    sync.Type = transactional ? PYLSYNC_LOCAL : PYLSYNC_NONE;
  }
  ~PurgeRecords() {
    // The get may have replaced the first buffer with one of the library's. Only that one is
    // handed back; the vector frees its own memory, which must not go to pylBufferRelease.
    if (message.MsgBuffer.Status == PYLBUFFER_LIBRARY && message.MsgBuffer.pBuffer)
      pylBufferRelease(0, message.MsgBuffer.pBuffer);
  }
  // A copy would point at the first object's vector and could release the same library buffer
  // twice.
  PurgeRecords(const PurgeRecords&) = delete;
  PurgeRecords& operator=(const PurgeRecords&) = delete;
};

enum class Got { Message, Empty, Failed };

// The next message; the get grows the buffer itself when it must.
Got getNext(HPYL handle, HSTOREQ queue, PylThreadContext& context, PurgeRecords& records) {
  // The same message record serves every get, so the length of the previous message is cleared
  // first.
  records.message.MsgLen = 0;
  if (pylQueueGet(handle, queue, &records.getOptions, nullptr, &records.message))
    return Got::Message;
  // A failed get is told apart by the return code it recorded: no message available is the normal
  // end of the purge, and any other code stops it as a failure. The code has to be read before
  // another call records its own.
  return context.errorStatus.Main.ReturnCode == PYLRC_NO_MSG_AVAILABLE ? Got::Empty : Got::Failed;
}

// Builds a new put control and send for each message, since pylCorePutException changes the send
// it is given. The send starts without a workflow and is marked raw, so the message's bytes are
// followed directly by the exception trailer.
bool sendToService(HPYL handle, const std::string& service, const PurgeTheme& theme,
                   PurgeRecords& records, PYLEXCEPTION& exception) {
  pylBuildDefaultException(handle, &builtInErrorProfile(), theme.block(), &exception);
  PYLPUTCTL control{};
  control.pMessage = &records.message;
  control.pPutOptions = &records.putOptions;
  control.pSync = &records.sync;
  control.hTheme = theme.handle();
  PylSendControl send;
  pylBuildSendCtl(handle, nullptr, &control, theme.handle(), PYLSEND_EMS_RAW, &send);
  return pylCorePutException(handle, &send, service.c_str(), &records.message, &exception) != 0;
}

}  // namespace

// Returns 1 without touching anything when the input queue was not generated or the transport is
// TIB.
int32_t purgeGeneratedInputQueue(HPYL handle, const PylConnection& connection) {
  if (!connection.routeCache.dynamicInputQueue || connection.transportType == PYL_TRANSPORT_TIB)
    return 1;
  const std::string_view route = routeNameText(connection.exits.details.InputQueue);
  // Keeps what stands before the first @: REPLY.1@QM1@NET gives REPLY.1. A name without @ is taken
  // whole, as substr then runs to the end.
  const std::string queue(route.substr(0, route.find('@')));
  // The connection's own input route reads the queue while it is open: a
  // transport may hold what a rollback gave back for that route, out of a
  // second route's sight.
  const HSTOREQ input = connection.routeCache.inputRoute;
  if (!input) return pylCorePurgeQToEMS(handle, queue.c_str());
  // A purge that stopped early leaves messages behind, so the queue is not deleted then. The input
  // route stays open here; closing it is left to the caller.
  if (!pylCorePurgeMsgsToEMS(handle, input)) return 0;
  return pylQueueDelete(handle, routeOnOwnQueueManager(connection, queue).c_str(),
                        PYLQDEL_LEAVE_DISABLED);
}

}  // namespace pyl

using namespace pyl;

// Open, move, close and delete follow in this order. The result is 1 only if the queue was emptied
// and the deletion succeeded as well.
int32_t pylCorePurgeQToEMS(HPYL handle, const char* queueName) {
  PYL_CORE_FUNCTION(fid::CorePurgeQToEMS, "hPyl=%X queue=%s", handle, queueName ? queueName : "");
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !queueName) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR, "Q Name pointer is NULL");
    PYL_RETURN(0);
  }
  PYLROUTEDEF definition{};
  definition.Version = kOpenRoute;
  definition.Options = kOpenInputExclusive;
  copyField(definition.QueueName, queueName);
  HSTOREQ queue = 0;
  if (!pylQueueOpen(handle, &definition, &queue)) PYL_RETURN(0);
  const int32_t moved = pylCorePurgeMsgsToEMS(handle, queue);
  // Closed before the result is looked at, so a failed purge does not leave the queue open
  // exclusively.
  pylQueueClose(handle, &queue);
  if (!moved) PYL_RETURN(0);
  const std::string route = routeOnOwnQueueManager(*connection, definition.QueueName);
  PYL_RETURN(pylQueueDelete(handle, route.c_str(), PYLQDEL_LEAVE_DISABLED));
}

// Gets and forwards one message at a time until a get finds the queue empty. That is the only way
// to a result of 1; a failed get or put ends the loop with moved still false.
int32_t pylCorePurgeMsgsToEMS(HPYL handle, HSTOREQ queue) {
  PYL_CORE_FUNCTION(fid::CorePurgeMsgsToEMS, "hPyl=%X queue=%X", handle, queue);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
    PYL_RETURN(0);
  }
  PylThreadContext& context = *connection->context;
  const bool transactional = !(connection->appDef.Options & PYLAPPOPT_NONTRANSACTIONAL);
  PYLEXCEPTION exception = deletedQueueException(context);
  PurgeRecords records(transactional);
  PurgeTheme theme(handle, context);
  // Checked before the first get, so that no message is taken off the queue when there is no theme
  // to send it with.
  if (!theme.handle()) PYL_RETURN(0);
  const std::string service = exceptionServiceName(*connection);
  bool moved = false;
  for (;;) {
    const Got got = getNext(handle, queue, context, records);
    if (got == Got::Empty) {
      // The last get recorded its finding of an empty queue as an error; a successful purge must
      // not leave that in the context.
      clearRecordedErrors(context);
      moved = true;
      break;
    }
    if (got == Got::Failed) break;
    // Already taken by the get, the message is dropped simply by not being put anywhere.
    if (records.message.Persistence == 0) {
      PYL_TRACE_NOTE("Ignoring non-persistent message");
      continue;
    }
    PYL_TRACE_NOTE("Putting persistent message to EMS");
    if (!sendToService(handle, service, theme, records, exception)) break;
  }
  if (!transactional)
    pylQueueSyncpoint(handle, moved ? PYLSYNCTYPE_COMMIT : PYLSYNCTYPE_ROLLBACK, &records.sync);
  PYL_RETURN(moved ? 1 : 0);
}
