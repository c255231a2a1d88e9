// Running the error profile of a failed call or of an application's error
// report.
#include <cstring>
#include <string>

#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "errors/error_actions.h"
#include "errors/error_analysis.h"
#include "errors/error_function_ids.h"
#include "errors/error_profiles.h"
#include "exceptions/error_profile.h"
#include "exceptions/exception_record.h"
#include "logging/pyl_log.h"
#include "pyl/pyl_workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// What one run of a profile owns: the profile in force, the default
// exception and the default log data with its text and data block.
struct ProfileRun {
  PYLERRPROFILE profile = builtInErrorProfile();
  PYLEXCEPTION exception{};
  PYLLOGDATA logData{};
  std::string logText;

  ProfileRun() {
    logData.Signature = PYLLOGDATA_SIGNATURE;
    logData.Version = PYLLOGDATA_VERSION_1;
    logData.Severity = PYLLOG_SEV_INFORMATION;
    logData.Format = PYLLOG_FMT_HEX;
  }
  ~ProfileRun() {
    if (logData.DataBuf.pBuffer) pylBufferRelease(0, logData.DataBuf.pBuffer);
  }
  ProfileRun(const ProfileRun&) = delete;
  ProfileRun& operator=(const ProfileRun&) = delete;

  // The call record refers to nothing of the run once it has ended.
  void detach(PYLCALLRECORD& record) {
    if (record.Exception == &exception) record.Exception = nullptr;
    for (PYLLOGDATA** field : {&record.UserLogData, &record.SystemLogData, &record.AlertData})
      if (*field == &logData) *field = nullptr;
  }
};

bool returnsToClient(const PYLWFLOW_5* workflow) {
  if (!workflow || workflow->RouteCount == 0) return false;
  const int32_t last = pylWorkflowRoute(workflow, workflow->RouteCount - 1)->Type;
  return last == PYL_APPTYPE_CLIENT || last == PYL_APPTYPE_NATIVE_CLIENT;
}

std::string_view textOf(const char* field, size_t size) { return {field, strnlen(field, size)}; }

// The restrictions that follow from the connection and the call.
void restrictActions(const PylConnection& connection, PYLCALLRECORD& record) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  if (!returnsToClient(record.Workflow)) {
    record.DisallowedActions |= PYLDISALLOW_NOTIFY;
    PYL_TRACE_NOTE("NOTIFY action disallowed - no client");
  }
  if (!(connection.exits.flags & PYLXFLAG_SYSMGMT_METHOD1)) {
    record.DisallowedActions |= PYLDISALLOW_ALERT;
    PYL_TRACE_NOTE("ALERT action disallowed - no SysMgmt");
  }
  if (connection.routeCache.routesDisabled) {
    record.DisallowedActions |= PYLDISALLOW_NOTIFY | PYLDISALLOW_EMS;
    PYL_TRACE_NOTE("Notify/EMS action disallowed - no transport");
  }
}

// The error of the thread, its call type and queue in the exception, which
// is then completed with every part the built-in profile knows.
void describeError(HPYL handle, const PylThreadContext& context, PYLCALLRECORD& record,
                   const PylTheme* theme) {
  PYLEXCEPTION& exception = *record.Exception;
  exception.ExceptionFlags |= PYLEXC_ERROR_DATA;
  exception.ErrorData.Error = context.errorStatus;
  exception.ErrorData.CallType = static_cast<int32_t>(context.callType);
  copyField(exception.ErrorData.QueueName, record.QueueName);
  pylBuildDefaultException(handle, &builtInErrorProfile(), theme, &exception);
}

std::string logText(const PylThreadContext& context) {
  const PylSystemConfig& config = context.sysConfig;
  std::string text(textOf(config.programName, sizeof config.programName));
  text += ':';
  text += textOf(config.domainName, sizeof config.domainName);
  text += ':';
  text += textOf(config.nodeName, sizeof config.nodeName);
  return text;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylErrorProfilePerform(PylThreadContext* context) {
  PYL_CORE_FUNCTION(fid::ErrorProfilePerform, "context=%p", static_cast<void*>(context));
  if (!context || !callRecordOf(context)) return;
  const HPYL handle = context->callInProgress;
  const PylConnection* connection = resolveConnection(handle);
  if (!connection) return;
  PYLCALLRECORD& record = *callRecordOf(context);
  const PylTheme* theme = handleBlock<PylTheme>(record.Theme, PYL_THEME_SIGNATURE);
  ProfileRun run;
  if (!record.ReportInProgress || !record.Exception) {
    defaultException(run.exception);
    record.Exception = &run.exception;
  }
  describeError(handle, *context, record, theme);
  restrictActions(*connection, record);
  PYLERRMSGDATA& data = record.MessageData;
  data.pEmsMsg = data.pNotifyMsg;
  data.EmsMsgLen = data.NotifyMsgLen;
  data.pEmsTag = data.pNotifyTag;
  data.EmsTagLen = data.NotifyTagLen;
  const bool profiling = connection->exits.flags & PYLXFLAG_ANALYSIS;
  if (profiling)
    pylErrorGetProfile(context, &run.profile);
  else
    PYL_TRACE_NOTE("Error Profiling disabled - use default action");
  if (context->errorActions && context->callType == PYLCALLTYPE_REPORTERROR &&
      record.ReportInProgress)
    run.profile.ActionFlags = context->errorActions;
  if ((context->errorActions & PYLACTION_EMSRAW) && (run.profile.ActionFlags & PYLACTION_EMS))
    run.profile.ActionFlags = (run.profile.ActionFlags & ~PYLACTION_EMS) | PYLACTION_EMSRAW;
  run.logText = logText(*context);
  run.logData.pUserText = run.logText.data();
  run.logData.Severity = PYLLOG_SEV_ERROR;
  pylErrorDefaultLogData(context, &run.logData, &run.profile);
  if (profiling && !(record.DisallowedActions & PYLDISALLOW_ANALYSIS))
    pylErrorAnalyse(handle, &run.profile, &record);
  pylErrorBuildActions(handle, &record, &run.profile);
  context->callState |= PYLCALLSTATE_PROFILE_ACTIONS;
  pylErrorProcessActions(handle, &record);
  run.detach(record);
}
