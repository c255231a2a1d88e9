// The server's trace lines, on the trace service's unit "pylx": each traced
// function has its own block; detail lines ("### Warning - ...", "Args - ...")
// go out when every bit of 0x40000041 is on for it. Passwords are never
// handed to these macros.
#pragma once

#include "saq/ras1.h"

inline constexpr uint32_t PYLX_LEVEL_DETAIL = 0x40000041u;

// Every source that traces includes this header, which declares its unit.
RAS1_DEFINE_UNIT("pylx");

#define PYLX_TRACE_LINE(...)                                                \
  do {                                                                      \
    RAS1_DEFINE_FUNCTION(pylxBlock_);                                       \
    if ((RAS1_Level(&pylxBlock_) & PYLX_LEVEL_DETAIL) == PYLX_LEVEL_DETAIL) \
      RAS1_Printf(&pylxBlock_, __LINE__, __VA_ARGS__);                      \
  } while (0)

#define PYLX_WARN(text) PYLX_TRACE_LINE("### Warning - %s\n", text)
