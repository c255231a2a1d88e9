// Calls into exits: every call runs inside a guard that turns an exception
// into PYLRC_EXCEPTION_CAUGHT, unless the exit's descriptor asks to be
// called directly.
#pragma once

#include <cstdint>
#include <utility>

#include "pyl/pyl_exit.h"

namespace pyl {

// The code reported for a C++ exception (the platform's code for one).
inline constexpr uint32_t PYL_CXX_EXCEPTION_CODE = 0xE06D7363;

// Traces and records the exception of an exit call.
void recordExitException(uint32_t code);

// Runs call() under the guard; its result, or 0 after an exception.
template <class Call>
[[gnu::always_inline]] inline int32_t guardedExitCall(const PYLXIT& descriptor, Call&& call) {
  if (descriptor.Options & PYLXOPT_NO_GUARD) return std::forward<Call>(call)();
  try {
    return std::forward<Call>(call)();
  } catch (...) {
    recordExitException(PYL_CXX_EXCEPTION_CODE);
    return 0;
  }
}

// Calls slot of the exit's function table, as a function of type Fn, under
// the guard. In line: every exit call of every pass takes it.
template <class Fn, class... Args>
[[gnu::always_inline]] inline int32_t callExitSlot(const PYLXIT& descriptor, uint32_t slot,
                                                   Args... args) {
  auto function = reinterpret_cast<Fn>(descriptor.FunctionTable[slot]);
  return guardedExitCall(descriptor, [&] { return function(args...); });
}

}  // namespace pyl
