// The trace of one function call once its unit's gate is open.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "pylxtra/pyl_trace.h"

namespace pyl {
namespace {

// One trace line: lineFormat with "%s" standing for the formatted text.
void writeFormatted(RAS1_FunctionBlock& block, int line, const char* lineFormat, const char* format,
                    va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
  if (needed > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  RAS1_Printf(&block, line, lineFormat, text.c_str());
}

}  // namespace

FunctionTrace::Entry FunctionTrace::enter(std::atomic<uint32_t>& gate, RAS1_FunctionBlock& block,
                                          uint32_t argsMask) {
  uint32_t g = gate.load(std::memory_order_relaxed);
  if (g & PYL_RAS_UNDECIDED) g = decideTraceGate(gate);
  if (!(g & PYL_RAS_ON)) return Entry{0, false, false};
  const uint32_t level = RAS1_Level(&block);
  if (!(level & PYL_LEVEL_FLOW)) return Entry{level, false, false};
  RAS1_Event(&block, static_cast<int>(block.line), RAS1_EVENT_ENTRY);
  return Entry{level, true, (level & argsMask) == argsMask};
}

void FunctionTrace::writeArgs(char* text) {
  if (text) RAS1_Printf(&block_, static_cast<int>(block_.line), "Args - %s", text);
  pylFreeFormatMem(text);
}

void FunctionTrace::note(int line, const char* format, ...) {
  if (!format || !wants(PYL_LEVEL_NOTE)) return;
  va_list args;
  va_start(args, format);
  writeFormatted(block_, line, "!!! - %s", format, args);
  va_end(args);
}

void FunctionTrace::error(int line, const char* format, ...) {
  if (!format || !wants(PYL_LEVEL_NOTE)) return;
  va_list args;
  va_start(args, format);
  writeFormatted(block_, line, "### Error - %s\n", format, args);
  va_end(args);
}

}  // namespace pyl
