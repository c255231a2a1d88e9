// Tracing of the object API's functions, on the messaging family's trace
// switch: each traced function has a static block named after it
// ("VelaClient::connect"). Bit 0x40 gives the entry and exit events; with
// all bits of 0x40000041 the function writes its arguments ("Args - ..."),
// warnings ("### Warning - ...") and notes ("!!! - ...").
#pragma once

#include "pylo/vela_frame.h"
#include "pylxtra/pyl_trace.h"
#include "saq/ras1.h"

inline constexpr uint32_t PYLO_LEVEL_ARGS = 0x40000041u;

namespace pylo {

// Writes "Args - <text>".
void printArgs(RAS1_FunctionBlock& block, VelaTraceStream& args);
// "### Warning - <text>\n" and "!!! - <text>\n", when the level allows.
void warn(const ::pyl::FunctionTrace& trace, RAS1_FunctionBlock& block, int line, const char* text);
void note(const ::pyl::FunctionTrace& trace, RAS1_FunctionBlock& block, int line, const char* text);
// "Exit: <text>\n", when the level allows.
void exitLine(const ::pyl::FunctionTrace& trace, RAS1_FunctionBlock& block, int line,
              const char* text);

}  // namespace pylo

// The unit block; the gate stays open, so the trace follows SAQ_RAS1 as it
// is now (a test's TraceCapture included) at the cost of the block's cached
// level test.
#define PYLO_TRACE_UNIT(component) \
  RAS1_DEFINE_UNIT(component);     \
  static std::atomic<uint32_t> pylTraceGate_ { PYL_RAS_ON }

// First line of a traced function; declares pyloTrace and pyloBlock_.
#define PYLO_TRACE(name)                        \
  RAS1_DEFINE_NAMED_FUNCTION(pyloBlock_, name); \
  ::pyl::FunctionTrace pyloTrace(pylTraceGate_, pyloBlock_, PYLO_LEVEL_ARGS)

// The argument line: "this=<address>; " and what `write` adds to `args`.
#define PYLO_TRACE_ARGS(self, write)                             \
  do {                                                           \
    if (pyloTrace.wantsArgs()) {                                 \
      VelaTraceStream args;                                      \
      args << "this=" << static_cast<const void*>(self) << "; "; \
      write;                                                     \
      ::pylo::printArgs(pyloBlock_, args);                       \
    }                                                            \
  } while (0)
#define PYLO_TRACE_THIS() PYLO_TRACE_ARGS(this, (void)0)
#define PYLO_WARN(text) ::pylo::warn(pyloTrace, pyloBlock_, __LINE__, text)
#define PYLO_NOTE(text) ::pylo::note(pyloTrace, pyloBlock_, __LINE__, text)
#define PYLO_NOTE_EXIT(text) ::pylo::exitLine(pyloTrace, pyloBlock_, __LINE__, text)
