// The trace of a member of the field and message objects, over the trace
// streams of vobutil: entry with the argument line "this", then flow notes,
// detail notes and errors, and the result with the exit. A source file that
// traces declares its unit once with RAS1_DEFINE_UNIT("ZEMXHF").
#pragma once

#include <ostream>
#include <string>

#include "com/error_info.h"
#include "com/types.h"
#include "saq/ras1.h"
#include "vobutil/trace_stream.h"

namespace zemxhf {

class MemberTrace {
 public:
  MemberTrace(RAS1_EPB& block, int line, const void* self) : trace_(block, line), line_(line) {
    if (trace_.entryTraced()) trace_.os(line_) << "Args - this(" << self << ")" << std::flush;
  }
  bool on(uint32_t levelBit) const { return trace_.on(levelBit); }

  template <class... Items>
  void flow(const Items&... items) {
    write(VOB_TRACE_FLOW, "Flow - ", items...);
  }
  template <class... Items>
  void detail(const Items&... items) {
    write(VOB_TRACE_DETAIL, "Detail - ", items...);
  }
  template <class... Items>
  void error(const Items&... items) {
    write(VOB_TRACE_ERROR, "!!! Error - ", items...);
  }
  // A null result pointer: E_POINTER, nothing else done.
  HRESULT nullPointer() {
    error("Got null pointer.");
    return result(E_POINTER);
  }
  // A refusal's message from a lower layer, when it gave one.
  void refusal(const std::string& why) {
    if (!why.empty()) detail(why);
  }
  HRESULT result(HRESULT hr) {
    if (trace_.on(VOB_TRACE_FLOW)) trace_.os(line_) << "Return - " << hr << std::flush;
    return hr;
  }

 private:
  template <class... Items>
  void write(uint32_t levelBit, const char* kind, const Items&... items) {
    if (!trace_.on(levelBit)) return;
    vobtraceos& os = trace_.os(line_);
    os << kind;
    ((os << items), ...);
    os << std::flush;
  }

  VobFunctionTrace trace_;
  int line_;
};

// The trace of a member of the objects that raise error objects (field and
// message): it also clears the thread's error object, so that one an earlier
// call left untaken is never read as this call's, whichever road it came by.
class RaisingMemberTrace : public MemberTrace {
 public:
  RaisingMemberTrace(RAS1_EPB& block, int line, const void* self) : MemberTrace(block, line, self) {
    SetErrorInfo(0, nullptr);
  }
};

// The tracer the trace macros declare; the classes of raising objects name
// RaisingMemberTrace instead.
using MemberTracer = MemberTrace;

// A value getter's result: E_POINTER for a null out, else the value, traced
// as a detail note.
template <class T, class U>
HRESULT giveTraced(MemberTrace& trc, T* out, U value) {
  if (!out) return trc.nullPointer();
  *out = static_cast<T>(value);
  trc.detail("Return value: ", value);
  return trc.result(S_OK);
}

}  // namespace zemxhf

// A value getter's body, traced under the member's full name.
#define ZEMXHF_TRACED_GIVE(out, value)        \
  ZEMXHF_TRACE_OF(__PRETTY_FUNCTION__, this); \
  return ::zemxhf::giveTraced(trc, out, value)

// A setter's body, traced under the member's full name; it cannot fail.
#define ZEMXHF_TRACED_SET(statement) \
  ZEMXHF_TRACE_MEMBER();             \
  statement;                         \
  return trc.result(S_OK)

// Declares the trace block of the enclosing member under its full name.
#define ZEMXHF_TRACE_MEMBER() ZEMXHF_TRACE_OF(__PRETTY_FUNCTION__, this)

// Declares the member's trace block under `name` and its tracer `trc`,
// whose argument line names the object.
#define ZEMXHF_TRACE(name) ZEMXHF_TRACE_OF(name, this)
#define ZEMXHF_TRACE_OF(name, self)               \
  RAS1_DEFINE_NAMED_FUNCTION(zemxhfBlock_, name); \
  MemberTracer trc(zemxhfBlock_, __LINE__, self)
