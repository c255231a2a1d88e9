#include "checks_profiles/parameter_checks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "logging/pyl_log.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

void recordInvalid(int32_t position, const char* text) {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, position, PYLETYPE_API, text);
}

}  // namespace

int32_t pylLogValidate(const PYLLOGDATA* log) {
  PYL_CORE_FUNCTION(pyl::fid::LogValidate, "log=%p", static_cast<const void*>(log));
  if (!log || log->Signature != PYLLOGDATA_SIGNATURE || log->Version != PYLLOGDATA_VERSION_1) {
    recordInvalid(1, "Invalid Signature/Version for PYLLOGDATA structure");
    PYL_RETURN(0);
  }
  if (log->Severity > PYLLOG_SEV_SEVERE) {
    recordInvalid(2, "Invalid log severity level");
    PYL_RETURN(0);
  }
  if (log->Format > PYLLOG_FMT_ALL) {
    recordInvalid(3, "Invalid log format");
    PYL_RETURN(0);
  }
  if (log->DataLen > log->DataBuf.BufLen) {
    recordInvalid(4, "Log data length > log buffer length");
    PYL_RETURN(0);
  }
  PYL_RETURN(pylVerifyBuffer(0, &log->DataBuf, 0));
}
