#include "core/core_trace.h"
#include "core/function_ids.h"
#include "logging/pyl_log.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {
constexpr uint32_t kEventTextSize = 400;
}

int32_t pylLogEvent(pyl::PylThreadContext* /*context*/, const PYLSUBERROR* error) {
  PYL_CORE_FUNCTION(pyl::fid::LogEvent, "error=%p", static_cast<const void*>(error));
  if (!error) PYL_RETURN(0);
  char text[kEventTextSize];
  uint32_t size = sizeof text;
  pylDoFormatError(error, PYLFMT_DATA, text, &size);
  PYL_RETURN(pylEventLog(text, static_cast<int32_t>(error->ErrorType), nullptr));
}
