// Trace lines of the connector framework through the process's trace
// service. A source file declares its unit with RAS1_DEFINE_UNIT("YIXFWK")
// before it writes any. Never given a secret.
#pragma once

#include <cstdint>

#include "saq/ras1.h"

namespace yixfwk {

// Lines are written when the function's level has the flow bits.
inline constexpr uint32_t kTraceFlow = 0x40000041u;

inline bool traceOn(RAS1_FunctionBlock& block) {
  return (RAS1_Level(&block) & kTraceFlow) == kTraceFlow;
}

}  // namespace yixfwk

// One printf-style line under the function name given (a string literal).
#define YIXFWK_TRACE(function, ...)                           \
  do {                                                        \
    RAS1_DEFINE_NAMED_FUNCTION(yixfwkTraceBlock_, function);  \
    if (yixfwk::traceOn(yixfwkTraceBlock_))                   \
      RAS1_Printf(&yixfwkTraceBlock_, __LINE__, __VA_ARGS__); \
  } while (0)
