// Runs the settled actions of a failed call in their fixed order.
#include "core/call_record.h"
#include "core/core_trace.h"
#include "errors/error_actions.h"
#include "errors/error_function_ids.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

struct ActionStep {
  uint32_t bits;  // any of them runs the action
  void (*run)(HPYL, PYLCALLRECORD*);
};

constexpr ActionStep kOrder[] = {
    {PYLACTION_LOG, ErrorActionLog},
    {PYLACTION_SYSLOG, ErrorActionSysLog},
    {PYLACTION_ALERT, ErrorActionAlert},
    {PYLACTION_NOTIFY, ErrorActionNotify},
    {PYLACTION_EMS | PYLACTION_EMSRAW, ErrorActionEMS},
    {PYLACTION_RESET, ErrorActionReset},
};

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylErrorProcessActions(HPYL handle, PYLCALLRECORD* record) {
  PYL_CORE_FUNCTION(fid::ErrorProcessActions, "hPyl=%X record=%p", handle,
                    static_cast<void*>(record));
  if (!record) return;
  for (const ActionStep& step : kOrder)
    if (record->Actions & step.bits) step.run(handle, record);
}
