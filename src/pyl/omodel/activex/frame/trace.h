// The server's trace lines, on the trace service's unit "pylx": each traced
// function has its own block; detail lines ("### Warning - ...", "Args - ...")
// go out when every bit of 0x40000041 is on for it. Passwords are never
// handed to these macros.
#pragma once

#include "com/error_info.h"
#include "pylo/vela_frame.h"
#include "saq/ras1.h"

inline constexpr uint32_t PYLX_LEVEL_DETAIL = 0x40000041u;

// Every source that traces includes this header, which declares its unit.
RAS1_DEFINE_UNIT("pylx");

#define PYLX_TRACE_LINE(...)                                                \
  do {                                                                      \
    RAS1_DEFINE_FUNCTION(pylxBlock_);                                       \
    if ((RAS1_Level(&pylxBlock_) & PYLX_LEVEL_DETAIL) == PYLX_LEVEL_DETAIL) \
      RAS1_Printf(&pylxBlock_, __LINE__, __VA_ARGS__);                      \
  } while (0)

#define PYLX_WARN(text) PYLX_TRACE_LINE("### Warning - %s\n", text)

namespace pylx {

inline bool wantsArgs(RAS1_FunctionBlock& block) {
  return (RAS1_Level(&block) & PYLX_LEVEL_DETAIL) == PYLX_LEVEL_DETAIL;
}

// Entry and exit events of one call, when bit 0x40 of its block's level is on.
class FunctionTrace {
 public:
  explicit FunctionTrace(RAS1_FunctionBlock& block) : block_(block) {
    if (RAS1_Level(&block_) & 0x40u) {
      entered_ = true;
      RAS1_Event(&block_, static_cast<int>(block_.line), RAS1_EVENT_ENTRY);
    }
  }
  ~FunctionTrace() {
    if (entered_) RAS1_Event(&block_, static_cast<int>(block_.line), RAS1_EVENT_EXIT);
  }
  FunctionTrace(const FunctionTrace&) = delete;
  FunctionTrace& operator=(const FunctionTrace&) = delete;

 private:
  RAS1_FunctionBlock& block_;
  bool entered_ = false;
};

}  // namespace pylx

// First line of a traced member: a block named after it ("CVelaRoute::Clone").
#define PYLX_TRACE_FUNCTION(name)                       \
  RAS1_DEFINE_NAMED_FUNCTION(pylxFunctionBlock_, name); \
  ::pylx::FunctionTrace pylxFunctionTrace_(pylxFunctionBlock_)

// The argument line of the traced function, "Args - " and what `write` puts
// into the bounded stream `args` (each argument as name=value; ).
#define PYLX_TRACE_ARGS(write)                                                                 \
  do {                                                                                         \
    if (::pylx::wantsArgs(pylxFunctionBlock_)) {                                               \
      VelaTraceStream args;                                                                    \
      write;                                                                                   \
      RAS1_Printf(&pylxFunctionBlock_, static_cast<int>(pylxFunctionBlock_.line), "Args - %s", \
                  args.str());                                                                 \
    }                                                                                          \
  } while (0)

// One number (or a VARIANT's type number) of the argument line: "name=value; ".
#define PYLX_ARG(name, value) args << name "=" << static_cast<int>(value) << "; "

namespace pylx {

// A member starts without the thread's error object: one an earlier call
// left untaken is not this call's, and a client that binds early (no
// Invoke in between) would read it as this call's failure. A member that
// fails raises its own or leaves none; one that succeeds leaves none.
inline void beginMemberCall() { SetErrorInfo(0, nullptr); }

}  // namespace pylx

// First line of a member that traces no argument line: the thread's error
// object cleared, then its block.
#define PYLX_BEGIN_MEMBER(name) \
  ::pylx::beginMemberCall();    \
  PYLX_TRACE_FUNCTION(name)

// First line of a member: PYLX_BEGIN_MEMBER, then the argument line with the
// object's address and what `write` adds.
#define PYLX_TRACE_MEMBER(name, write) \
  PYLX_BEGIN_MEMBER(name);             \
  PYLX_TRACE_ARGS(args << "this=" << static_cast<const void*>(this) << "; "; write)
#define PYLX_TRACE_THIS(name) PYLX_TRACE_MEMBER(name, (void)0)
