// A trace that writes nothing, for the bodies of traced functions that a
// pass runs in line while their unit's trace is shut: the same code, without
// the trace objects' set-up on every call.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/failure_trace.h"

namespace pyl {

struct QuietTrace {
  static constexpr bool on() { return false; }
  template <class... Args>
  void note(int, const char*, Args...) {}
  template <class... Args>
  void error(int, const char*, Args...) {}
  template <class T>
  T exit(T value, int = 0) {
    return value;
  }
};

// A unit's gate once decided shut stays shut: nothing opens it again.
inline bool traceGateShut(const std::atomic<uint32_t>& gate) {
  return gate.load(std::memory_order_relaxed) == 0;
}

// Whether a core function called now writes no failure-trace record. It may
// change at any call (an exit may start the trace), so it is asked at each.
inline bool ffdcQuiet() { return !(ffdcFlags() & PYLFFDC_ON); }

}  // namespace pyl
