// One-line tracing of a core function: the trace service's entry, argument
// and exit lines and the failure trace's entry and exit records.
//
//     int32_t pylDoThing(HPYL hPyl, int32_t n) {
//       PYL_CORE_FUNCTION(fid::DoThing, "hPyl=%X n=%d", hPyl, n);
//       ...
//       PYL_RETURN(result);   // or fall off the end of a void function
//     }
//
// A step that only ever runs inside another traced call of the core (a
// check, a profile's part, a handle look-up, filling a control record)
// takes PYL_CORE_STEP instead: the trace service's lines, but no
// failure-trace records of its own. The call it belongs to writes those,
// and an error it records writes its own (pylRecordError), so a dump still
// shows the road down to the failure.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/failure_trace.h"
#include "pylxtra/pyl_trace.h"

namespace pyl {

// The failure-trace records of one call: entry on construction, exit with
// the value on exit() or without one on destruction.
class FfdcScope {
 public:
  template <class... Args>
  FfdcScope(uint32_t functionId, const char* format, Args... args) : id_(functionId) {
    const uint32_t flags = ffdcFlags();
    if (!(flags & PYLFFDC_ON)) return;
    state_ = kActive;
    // Without arguments in the trace (the default) none are captured.
    if (flags & PYLFFDC_NO_ARGS)
      ffdcWriteEntryMark(id_);
    else
      pylFfdcRecord(id_, PYLFFDC_ENTRY, pylFfdcCaptureArgs(format, args...), 0);
  }
  ~FfdcScope() {
    if (state_ == kActive) ffdcWriteMark(id_, PYLFFDC_EXIT);
  }
  FfdcScope(const FfdcScope&) = delete;
  FfdcScope& operator=(const FfdcScope&) = delete;

  template <class T>
  T exit(T value) {
    if (state_ != kOff) {
      uint32_t word;
      if constexpr (std::is_pointer_v<T>)
        word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
      else
        word = static_cast<uint32_t>(value);
      ffdcWriteValue(id_, PYLFFDC_EXIT_VALUE, word);
      state_ = kExited;
    }
    return value;
  }

 private:
  // One byte the exit tests: off, or the entry written, or the exit too.
  enum : uint8_t { kOff, kActive, kExited };
  uint32_t id_;
  uint8_t state_ = kOff;
};

// The stand-in for FfdcScope in a step: PYL_RETURN passes the value on.
struct NoFfdcScope {
  template <class T>
  T exit(T value) {
    return value;
  }
};

}  // namespace pyl

#define PYL_CORE_FUNCTION(functionId, ...) \
  PYL_TRACE_FUNCTION(__VA_ARGS__);         \
  ::pyl::FfdcScope pylFfdc((functionId), __VA_ARGS__)

#define PYL_RETURN(value) return pylFfdc.exit(pylTrace.exit(value, __LINE__))

#define PYL_CORE_STEP(functionId, ...) \
  PYL_TRACE_FUNCTION(__VA_ARGS__);     \
  [[maybe_unused]] ::pyl::NoFfdcScope pylFfdc
