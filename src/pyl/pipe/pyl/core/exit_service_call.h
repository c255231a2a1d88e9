// The frame of a core service that an exit calls back into: a nested call
// on the connection whose call is in progress, marked in the call state and
// guarded against exceptions.
#pragma once

#include <cstdint>

#include "core/call_gate.h"
#include "core/exit_guard.h"
#include "core/thread_context.h"

namespace pyl {

// Marks the context as inside an exit's service call for the scope.
class ExitServiceMark {
 public:
  explicit ExitServiceMark(PylThreadContext& context) : context_(context) {
    context_.callState |= PYLCALLSTATE_EXIT_SERVICE;
  }
  ~ExitServiceMark() { context_.callState &= ~PYLCALLSTATE_EXIT_SERVICE; }
  ExitServiceMark(const ExitServiceMark&) = delete;
  ExitServiceMark& operator=(const ExitServiceMark&) = delete;

 private:
  PylThreadContext& context_;
};

// Passes the gate for a nested call of the call type and runs
// work(context); its result, or 0 when the gate refuses or an exception is
// caught.
template <class Work>
int32_t runExitService(HPYL handle, uint32_t callType, Work&& work) {
  try {
    PylThreadContext* context = nullptr;
    PylConnection* connection = nullptr;
    int32_t marked = 0;
    if (!pylErrorInitCall(handle, PYLGATE_NESTED | PYLGATE_UNMARKED, callType, &context,
                          &connection, &marked))
      return 0;
    ExitServiceMark mark(*context);
    return work(*context);
  } catch (...) {
    recordExitException(PYL_CXX_EXCEPTION_CODE);
    return 0;
  }
}

}  // namespace pyl
