#include "core/call_gate.h"

#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "errors/error_profiles.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

void refuseApi(uint32_t rc, int position, const char* text) {
  PYL_RECORD_CORE_ERROR(rc, position, PYLETYPE_API, text);
}

struct ElementRule {
  uint32_t flag;
  int32_t elementType;
  int position;
  const char* text;
};

constexpr ElementRule kElementRules[] = {
    {PYLGATE_CLIENT_ONLY, PYL_ELEMENT_CLIENT, 5, "Must be a client to issue this call"},
    {PYLGATE_SERVER_ONLY, PYL_ELEMENT_SERVER, 6, "Must be a server to issue the call"},
    {PYLGATE_BRIDGE_ONLY, PYL_ELEMENT_BRIDGE, 7, "Must be a bridge to issue this call"},
};

void markCall(PylThreadContext& context, HPYL handle, uint32_t callType) {
  context.callInProgress = handle;
  context.callType = callType;
  clearRecordedErrors(context);
}

bool ensureCallRecord(PylThreadContext& context) {
  if (!context.callRecordBlock) {
    context.callRecordBlock = static_cast<PYLCALLRECORD*>(std::calloc(1, sizeof(PYLCALLRECORD)));
    context.callRecordTouched = 1;  // zero, not yet in its reset form
  }
  return context.callRecordBlock != nullptr;
}

void resetForCall(PylThreadContext& context, uint32_t flags) {
  context.callState = 0;
  context.errorActions = 0;
  // A record no call reached since its last reset is still in its reset
  // form: clearing its 1.2 KB again would change nothing.
  if (!context.callRecordTouched) return;
  PYLCALLRECORD& record = *context.callRecordBlock;
  char queueName[PYL_PROFILE_NAME_SIZE];
  bool keepQueue = flags & PYLGATE_KEEP_QUEUE_NAME;
  if (keepQueue) std::memcpy(queueName, record.QueueName, sizeof queueName);
  resetCallRecord(record);
  if (keepQueue) std::memcpy(record.QueueName, queueName, sizeof queueName);
  // A kept queue name is no part of the reset form.
  context.callRecordTouched = keepQueue ? 1 : 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylErrorInitCall(HPYL handle, uint32_t flags, uint32_t callType, PylThreadContext** context,
                         PylConnection** connection, int32_t* marked) {
  PYL_CORE_FUNCTION(fid::ErrorInitCall, "hPyl=%X flags=%X callType=%u", handle, flags, callType);
  *context = nullptr;
  *connection = nullptr;
  *marked = 0;
  bool nested = flags & PYLGATE_NESTED;
  PylConnection* found = nullptr;
  PylThreadContext* ctx = nullptr;

  if (flags & PYLGATE_NO_HANDLE) {
    ctx = pylContextAccess();
    if (!ctx) {
      PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, errno ? errno : ENOMEM, 1,
                       PYLETYPE_ERROR, "Unable to access/allocate thread details");
      PYL_RETURN(0);
    }
    *context = ctx;
    if (!nested && ctx->callInProgress != 0) {
      refuseApi(PYLRC_CALL_IN_PROGRESS, 2, "This call is not recursive");
      PYL_RETURN(0);
    }
    markCall(*ctx, 0, callType);
  } else {
    found = resolveConnection(handle);
    if (!found || !pthread_equal(found->ownerThread, pthread_self())) {
      ctx = pylContextAccess();
      *context = ctx;
      if (ctx && !nested) clearRecordedErrors(*ctx);
      PYL_TRACE_NOTE("Invalid handle %X: block %p signature %X", handle, static_cast<void*>(found),
                     found ? found->signature : 0);
      refuseApi(PYLRC_INVALID_CONTEXT, 3, "Supplied HPYL is invalid");
      PYL_RETURN(0);
    }
    ctx = found->context;
    *context = ctx;
    if (!nested && ctx->callInProgress != 0) {
      refuseApi(PYLRC_CALL_IN_PROGRESS, 4, "Call is not recursive");
      PYL_RETURN(0);
    }
    if (nested && ctx->callInProgress != handle) {
      refuseApi(PYLRC_INVALID_CONTEXT, 8, "Cannot issue a recursive call on a different context");
      PYL_RETURN(0);
    }
    if (!(flags & PYLGATE_UNMARKED)) {
      markCall(*ctx, handle, callType);
      *marked = 1;
    }
  }

  if (!ensureCallRecord(*ctx)) {
    PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, ENOMEM, 1, PYLETYPE_ERROR,
                     "Unable to access/allocate thread details");
    PYL_RETURN(0);
  }
  for (const ElementRule& rule : kElementRules) {
    if ((flags & rule.flag) && found && found->elementType != rule.elementType) {
      refuseApi(PYLRC_NOT_SUPPORTED, rule.position, rule.text);
      PYL_RETURN(0);
    }
  }
  *connection = found;
  if (!nested) resetForCall(*ctx, flags);
  PYL_RETURN(1);
}

void pylErrorEndCall(PylThreadContext& context) {
  context.callInProgress = 0;
  context.callType = 0;
  context.callState = PYLCALLSTATE_ENDED;
}

void pylErrorFinishCall(PylThreadContext* context, int32_t result, int32_t marked) {
  if (!context) return;
  pylErrorProfileCall(context, result);
  if (marked) pylErrorEndCall(*context);
}
