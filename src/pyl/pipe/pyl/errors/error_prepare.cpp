// The detail an error-analysis exit receives.
#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "errors/error_analysis.h"
#include "errors/error_function_ids.h"
#include "exceptions/exception_trace.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The workflow of the call's theme: the request's for a put of a request,
// else the response's; null when the theme does not verify.
PYLWFLOW_5* themeWorkflow(HPYL handle, const PYLCALLRECORD& record, uint32_t callType) {
  const PylTheme* theme = handleBlock<PylTheme>(record.Theme, PYL_THEME_SIGNATURE);
  if (!theme || !pylThemeVerify(handle, theme)) return nullptr;
  return callType == PYLCALLTYPE_PUTREQUEST ? theme->requestWorkflow : theme->responseWorkflow;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylErrorPrepare(HPYL handle, PYLCALLRECORD* record, PYLERRPROFILE* profile,
                        PYLERRDETAIL* detail) {
  PYL_CORE_FUNCTION(fid::ErrorPrepare, "hPyl=%X record=%p", handle, static_cast<void*>(record));
  const PylConnection* connection = resolveConnection(handle);
  *detail = PYLERRDETAIL{};
  detail->Version = PYLERRDETAIL_VERSION_1;
  detail->Disallowed = record->DisallowedActions;
  detail->pException = record->Exception;
  detail->pProfile = profile;
  detail->pMsgData = &record->MessageData;
  detail->pServiceAction = record->ServiceAction;
  if (connection) detail->pWorkflow = themeWorkflow(handle, *record, connection->context->callType);
  PYL_TRACE_DUMP(detail, sizeof *detail, "Exception Detail data");
  PYL_RETURN(1);
}
