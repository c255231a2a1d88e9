#include "frame/method_trace.h"

namespace pylo {

void printArgs(RAS1_FunctionBlock& block, VelaTraceStream& args) {
  RAS1_Printf(&block, static_cast<int>(block.line), "Args - %s", args.str());
}

void warn(const ::pyl::FunctionTrace& trace, RAS1_FunctionBlock& block, int line,
          const char* text) {
  if (trace.wants(PYLO_LEVEL_ARGS)) RAS1_Printf(&block, line, "### Warning - %s\n", text);
}

void note(const ::pyl::FunctionTrace& trace, RAS1_FunctionBlock& block, int line,
          const char* text) {
  if (trace.wants(PYLO_LEVEL_ARGS)) RAS1_Printf(&block, line, "!!! - %s\n", text);
}

void exitLine(const ::pyl::FunctionTrace& trace, RAS1_FunctionBlock& block, int line,
              const char* text) {
  if (trace.wants(PYLO_LEVEL_ARGS)) RAS1_Printf(&block, line, "Exit: %s\n", text);
}

}  // namespace pylo
