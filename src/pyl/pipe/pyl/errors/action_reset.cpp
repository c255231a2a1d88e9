// RESET: the thread's error status becomes the exception's error data.
#include "core/call_record.h"
#include "core/core_trace.h"
#include "errors/action_target.h"
#include "errors/error_actions.h"
#include "errors/error_function_ids.h"
#include "pyl/pyl_exception.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kFullText = PYLFMT_DATA;
constexpr uint32_t kTraceTextSize = 400;

void takeNumbers(PYLSUBERRINFO_1& info, const PYLSUBERROR& result) {
  info.LastCompCode = result.CompCode;
  info.LastReturnCode = result.ReturnCode;
  info.LastOpType = result.OpType;
  info.LastReason = result.Reason;
  info.LastPosition = result.Position;
  info.LastErrorType = result.ErrorType;
}

void traceResult(const char* note, const PYLSUBERROR& result) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  PYL_TRACE_NOTE("%s", note);
  char text[kTraceTextSize];
  uint32_t size = sizeof text;
  pylDoFormatError(&result, kFullText, text, &size);
  PYL_TRACE_NOTE("### Error - %s\n", text);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void ErrorActionReset(HPYL handle, PYLCALLRECORD* record) {
  PYL_CORE_FUNCTION(fid::ErrorActionReset, "hPyl=%X record=%p", handle, static_cast<void*>(record));
  ActionTarget target(handle);
  if (!target || !record || !record->Exception) return;
  const PYLERROR& error = record->Exception->ErrorData.Error;
  PylThreadContext& context = *target.context;
  context.errorStatus = error;
  context.errorInfo.Status = error.Status;
  takeNumbers(context.errorInfo.Main, error.Main);
  takeNumbers(context.errorInfo.Sub, error.Sub);
  traceResult("Resetting Main Error", error.Main);
  if (error.Status & PYLERRSTAT_SUB) traceResult("Resetting Sub Error", error.Sub);
  record->PerformedActions |= PYLACTION_RESET;
}
