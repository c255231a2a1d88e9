#include "jni_trace.h"

#include <cstdarg>
#include <cstdio>

namespace pyljni {

namespace {
constexpr uint32_t kLevelNotes = 0x40000041u;
constexpr size_t kLineBuffer = 352;
constexpr size_t kLineMax = 350;
}  // namespace

void traceLine(RAS1_FunctionBlock& block, int line, TraceKind kind, const char* format, ...) {
  if ((RAS1_Level(&block) & kLevelNotes) != kLevelNotes) return;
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

}  // namespace pyljni
