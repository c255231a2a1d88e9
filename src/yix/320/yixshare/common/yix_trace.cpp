#include "common/yix_trace.h"

#include <cstdarg>
#include <cstdio>

#include "saq/ras1.h"

RAS1_DEFINE_UNIT("YIXSHR");

namespace {

constexpr uint32_t kNoteLevel = 0x40000041u;

void writeLine(RAS1_FunctionBlock& block, uint32_t level, const char* format, va_list args) {
  if ((RAS1_Level(&block) & level) != level) return;
  char line[1024];
  std::vsnprintf(line, sizeof line, format, args);
  RAS1_Printf(&block, static_cast<int>(block.line), "%s", line);
}

}  // namespace

void yixTrace(const char* format, ...) {
  RAS1_DEFINE_FUNCTION(block);
  va_list args;
  va_start(args, format);
  writeLine(block, kNoteLevel, format, args);
  va_end(args);
}

void yixTraceError(const char* format, ...) {
  RAS1_DEFINE_FUNCTION(block);
  va_list args;
  va_start(args, format);
  writeLine(block, RAS1_LEVEL_ERROR, format, args);
  va_end(args);
}
