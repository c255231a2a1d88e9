// Trace dumps of the exception records and trailers, in the unit's trace.
#pragma once

#include "core/core_trace.h"

#define PYL_TRACE_DUMP(data, length, title)                                             \
  do {                                                                                  \
    if (pylTrace.on()) RAS1_Dump(&pylTraceBlock_, __LINE__, (data), (length), (title)); \
  } while (0)

// The whole exception record, as every routine that fills one shows it.
#define PYL_TRACE_EXCEPTION(exception) \
  PYL_TRACE_DUMP((exception), sizeof(PYLEXCEPTION), "Exception Definition")
