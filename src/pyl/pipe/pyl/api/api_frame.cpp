#include "api/api_frame.h"

#include "core/record_error.h"
#include "core/thread_context.h"
#include "errors/error_profiles.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {

void recordCaughtException(const char* what) {
  PYL_TRACE_FUNCTION("what=%s", what ? what : "");
  pylRecordError(PYLRC_EXCEPTION_CAUGHT, PYLOPTYPE_PYL, PYLRC_EXCEPTION_CAUGHT, 1000,
                 PYLETYPE_ERROR, __LINE__, nullptr, nullptr, __FILE__, what);
}

bool refusedAsBusy(const PylThreadContext* context) {
  return context && (context->errorStatus.Status & PYLERRSTAT_MAIN) &&
         context->errorStatus.Main.ReturnCode == PYLRC_CALL_IN_PROGRESS;
}

void finishApiCall(const ApiCallTraits& traits, ApiCall& call, int32_t result, bool refusedBusy) {
  if (!call.context || refusedBusy) return;
  if (traits.profile)
    pylErrorFinishCall(call.context, result, call.marked);
  else if (call.marked)
    pylErrorEndCall(*call.context);
  call.marked = 0;
}

void abandonApiCall(ApiCall& call) {
  if (call.context && call.marked) pylErrorEndCall(*call.context);
  call.marked = 0;
}

}  // namespace pyl
