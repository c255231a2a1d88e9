// The end of a call: the result the caller reads, and the profile of a
// failed call.
#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "errors/error_function_ids.h"
#include "errors/error_profiles.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kMessageWentOn = PYLACTION_NOTIFY | PYLACTION_EMS | PYLACTION_EMSRAW;
constexpr uint32_t kWarning = 1;

bool putOrGet(uint32_t callType) {
  return callType >= PYLCALLTYPE_PUTREQUEST && callType <= PYLCALLTYPE_PUTEXCEPTION;
}

void storeInfo(PylThreadContext& context, uint32_t compCode, uint32_t code, uint32_t errorType) {
  // Stored at the end of every call: its texts are measured once.
  static const ErrorInfoTexts texts = errorInfoTexts(__FILE__, nullptr, nullptr);
  pylStoreErrInfo(&context, compCode, code, PYLOPTYPE_PYL, code, 0, errorType, __LINE__, texts);
}

void reportSuccess(PylThreadContext& context) {
  PYLSUBERROR& main = context.errorStatus.Main;
  main.CompCode = 0;
  main.ReturnCode = 0;
  main.OpType = 0;
  main.Reason = 0;
  context.errorStatus.Status |= PYLERRSTAT_MAIN;
  storeInfo(context, 0, PYLRC_OK, PYLETYPE_ERROR);
}

// The failure becomes the sub result under the warning.
void reportSuppressed(PylThreadContext& context) {
  PYLERROR& status = context.errorStatus;
  status.Sub = status.Main;
  status.Main.CompCode = kWarning;
  status.Main.ReturnCode = PYLRC_MESSAGE_SUPPRESSED;
  status.Main.OpType = PYLOPTYPE_PYL;
  status.Main.Reason = PYLRC_MESSAGE_SUPPRESSED;
  status.Status = PYLERRSTAT_MAIN | PYLERRSTAT_SUB;
  storeInfo(context, kWarning, PYLRC_MESSAGE_SUPPRESSED, PYLETYPE_PUSH);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylErrorProfileCall(PylThreadContext* context, int32_t result) {
  PYL_CORE_FUNCTION(fid::ErrorProfileCall, "context=%p result=%d", static_cast<void*>(context),
                    result);
  if (!context) return;
  if (result == 1) {
    reportSuccess(*context);
    return;
  }
  if (result != 0 || context->callInProgress == 0 || context->callState != 0) return;
  pylErrorProfilePerform(context);
  const PYLCALLRECORD* record = callRecordOf(context);
  if (record && (record->PerformedActions & kMessageWentOn) && putOrGet(context->callType))
    reportSuppressed(*context);
}
