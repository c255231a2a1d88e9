// Entry and exit events of an internal operation that raises to the
// exported function calling it: it catches nothing, so a raise leaves
// without the exit event, and the caller's frame reports the error.
#pragma once

#include <cstdint>
#include <exception>

#include "saq/ras1.h"

namespace zemhf {

class HelperTrace {
 public:
  HelperTrace(RAS1_FunctionBlock& block, int line)
      : block_(block),
        line_(line),
        flow_((RAS1_Level(&block) & 0x40) != 0),
        unwinding_(std::uncaught_exceptions()) {
    if (flow_) RAS1_Event(&block_, line_, RAS1_EVENT_ENTRY);
  }
  ~HelperTrace() {
    if (flow_ && std::uncaught_exceptions() == unwinding_)
      RAS1_Event(&block_, line_, RAS1_EVENT_EXIT);
  }
  HelperTrace(const HelperTrace&) = delete;
  HelperTrace& operator=(const HelperTrace&) = delete;

 private:
  RAS1_FunctionBlock& block_;
  int line_;
  bool flow_;
  int unwinding_;
};

}  // namespace zemhf

// The trace block and events of the enclosing internal operation.
#define ZEMHF_HELPER_TRACE          \
  RAS1_DEFINE_FUNCTION(RAS1__EPB_); \
  const ::zemhf::HelperTrace helperTrace(RAS1__EPB_, __LINE__)
