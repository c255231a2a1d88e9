#include "jni_trace.h"

#include <cstdarg>
#include <cstdio>

namespace pyljni {

namespace {
constexpr uint32_t kLevelNotes = 0x40000041u;
constexpr uint32_t kLevelArgs = 0x40000841u;

bool levelHolds(RAS1_FunctionBlock& block, uint32_t level) {
  return (RAS1_Level(&block) & level) == level;
}
constexpr size_t kLineBuffer = 352;
constexpr size_t kLineMax = 350;
}  // namespace

void traceLine(RAS1_FunctionBlock& block, int line, TraceKind kind, const char* format, ...) {
  if (!levelHolds(block, kind == TraceKind::Args ? kLevelArgs : kLevelNotes)) return;
  char text[kLineBuffer];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(text, kLineMax + 1, format, args);
  va_end(args);
  if (written < 0) return;
  if (static_cast<size_t>(written) > kLineMax) {
    text[kLineMax - 1] = '+';
    text[kLineMax] = '\0';
  }
  switch (kind) {
    case TraceKind::Args:
      RAS1_Printf(&block, line, "Args - %s", text);
      break;
    case TraceKind::Note:
      RAS1_Printf(&block, line, "!!! - %s\n", text);
      break;
    case TraceKind::Warning:
      RAS1_Printf(&block, line, "### Warning - %s\n", text);
      break;
    case TraceKind::Exit:
      RAS1_Printf(&block, line, "Exit: %s\n", text);
      break;
  }
}

void traceDump(RAS1_FunctionBlock& block, int line, const char* title, const void* data,
               size_t length, size_t limit) {
  if (!data || !levelHolds(block, kLevelArgs)) return;
  RAS1_Dump(&block, line, data, length < limit ? length : limit, title);
}

}  // namespace pyljni
