// Trace levels of the file-transfer routines and the exit line every traced
// routine writes.
#pragma once

#include <cstdint>

#include "saq/ras1.h"
#include "wub_status.h"

inline constexpr uint32_t WUB_TRACE_FLOW = 0x40;
inline constexpr uint32_t WUB_TRACE_DETAIL = 0x10;
inline constexpr uint32_t WUB_TRACE_ERROR = 0x80;
inline constexpr uint32_t WUB_TRACE_DUMP = 0x01;

// Writes "Exit Status: <name>" under flow tracing and hands the status back.
inline WUB_Status WUB_TraceExit(RAS1_FunctionBlock* block, int line, WUB_Status status) {
  if (RAS1_Level(block) & WUB_TRACE_FLOW) {
    RAS1_Printf(block, line, "Exit Status: %s\n", WUB_GetStatusText(status));
  }
  return status;
}
