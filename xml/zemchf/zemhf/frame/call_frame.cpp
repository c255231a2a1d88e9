/*
 * Writes the trace of a call and stores the error for exceptions of unknown type. The trace level
 * is read once when the frame is built, and each record checks its own level bit against it, so
 * one call is traced consistently from entry to exit.
 */
#include "frame/call_frame.h"

#include <string>

#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

namespace zemhf {

CallFrame::CallFrame(RAS1_FunctionBlock& block, int line, const char* function)
    : block_(block), line_(line), function_(function), level_(RAS1_Level(&block)) {
  if (!on(TRACE_FLOW)) return;
  RAS1_Event(&block_, line_, RAS1_EVENT_ENTRY);
  RAS1_Printf(&block_, line_, "Args - ");
}

void CallFrame::exit(int result) noexcept {
  if (on(TRACE_FLOW)) RAS1_Event(&block_, line_, 1, static_cast<uint32_t>(result));
}

TraceRecords::TraceRecords(CallFrame& frame, uint32_t level)
    : frame_(frame), on_(frame.on(level)) {}

vobtraceos& TraceRecords::stream() { return frame_.os(frame_.line_); }

TraceRecords& TraceRecords::text(const char* label, const char* text) {
  if (on_) stream() << label << '=' << (text ? text : "NULL") << std::flush;
  return *this;
}

TraceRecords& TraceRecords::text(const char* label, const char16_t* text) {
  if (on_) stream() << label << '=' << (text ? vobTraceStr(text) : "NULL") << std::flush;
  return *this;
}

TraceRecords& TraceRecords::bytes(const char* label, const void* data, size_t length) {
  // Null data writes no record at all, whereas a null text is written as NULL.
  if (on_ && data) RAS1_Dump(&frame_.block_, frame_.line_, data, length, label);
  return *this;
}

void setUnknownError(const char* function) noexcept {
  // Building the error allocates strings and may itself throw. Nothing may leave a noexcept
  // function, so the out-of-memory error is stored instead.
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
