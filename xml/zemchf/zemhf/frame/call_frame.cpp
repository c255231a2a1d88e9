#include "frame/call_frame.h"

#include <string>

#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

namespace zemhf {

CallFrame::CallFrame(RAS1_FunctionBlock& block, int line, const char* function)
    : block_(block), line_(line), function_(function), level_(RAS1_Level(&block)) {
  if (on(TRACE_FLOW)) RAS1_Event(&block_, line_, 0);
}

void CallFrame::exit(int result) noexcept {
  if (on(TRACE_FLOW)) RAS1_Event(&block_, line_, 1, static_cast<uint32_t>(result));
}

void setUnknownError(const char* function) noexcept {
  try {
    const VobErrorFull error(ZEMRC_INTERNAL_ERROR, zemGetRcName(ZEMRC_INTERNAL_ERROR), ZEMOP_HFAPI,
                             "ZEMOP_HFAPI", 0, nullptr, 0, VobError::CRITICAL, 0, function,
                             "$Revision: 1.1 $", "zemchf/zemchf", zemBuildDate(),
                             std::string("Unknown exception caught in ") + function + ".", nullptr);
    zemHfSetError(error);
  } catch (...) {
    zemHfSetBadAllocError();
  }
}

}  // namespace zemhf
