#include "native_entry.h"

namespace pyljni {

void traceJavaPending(RAS1_FunctionBlock& block, int line) {
  traceLine(block, line, TraceKind::Warning, "Java exception occurred");
}

void traceUnexpected(RAS1_FunctionBlock& block, int line, const char* what) {
  traceLine(block, line, TraceKind::Note, "Caught unexpected exception: %s", what);
}

}  // namespace pyljni
