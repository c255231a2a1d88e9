// The actions that hand the log data on: user log, event log, alert.
#include "core/call_record.h"
#include "core/core_trace.h"
#include "errors/action_target.h"
#include "errors/error_actions.h"
#include "errors/error_function_ids.h"
#include "errors/saved_error_status.h"
#include "ete/ete_reporting.h"
#include "logging/pyl_log.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr int kToUserLog = 1;
constexpr int kToEventLog = 0;

// Runs write with the context when there is log data, and adds the bit to
// the performed actions when it succeeded. The error status stays as it was.
template <class Write>
void handOn(HPYL handle, PYLCALLRECORD* record, PYLLOGDATA* logData, uint32_t bit, Write write) {
  ActionTarget target(handle);
  if (!target || !record || !logData) return;
  SavedErrorStatus saved(*target.context);
  if (write(*target.context, logData)) record->PerformedActions |= bit;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void ErrorActionLog(HPYL handle, PYLCALLRECORD* record) {
  PYL_CORE_FUNCTION(fid::ErrorActionLog, "hPyl=%X record=%p", handle, static_cast<void*>(record));
  handOn(handle, record, record ? record->UserLogData : nullptr, PYLACTION_LOG,
         [](PylThreadContext& context, const PYLLOGDATA* log) {
           return pylDoWriteLog(&context, log, kToUserLog);
         });
}

void ErrorActionSysLog(HPYL handle, PYLCALLRECORD* record) {
  PYL_CORE_FUNCTION(fid::ErrorActionSysLog, "hPyl=%X record=%p", handle,
                    static_cast<void*>(record));
  handOn(handle, record, record ? record->SystemLogData : nullptr, PYLACTION_SYSLOG,
         [](PylThreadContext& context, const PYLLOGDATA* log) {
           return pylDoWriteLog(&context, log, kToEventLog);
         });
}

void ErrorActionAlert(HPYL handle, PYLCALLRECORD* record) {
  PYL_CORE_FUNCTION(fid::ErrorActionAlert, "hPyl=%X record=%p", handle, static_cast<void*>(record));
  handOn(handle, record, record ? record->AlertData : nullptr, PYLACTION_ALERT,
         [](PylThreadContext& context, const PYLLOGDATA* alert) {
           return pylEteReportAlert(&context, alert);
         });
}
