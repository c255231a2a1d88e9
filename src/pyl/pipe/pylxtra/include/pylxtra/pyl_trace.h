// Tracing for the messaging family: the process-wide trace switch, the
// per-unit gate and one-line tracing of a function.
//
// In a source file:
//     PYL_TRACE_UNIT("PYLPIPE");
//     int32_t pylDoThing(int32_t a, const char* b) {
//       PYL_TRACE_FUNCTION("a=%d b=%s", a, b);   // entry and "Args - ..."
//       PYL_TRACE_NOTE("cache miss for %s", b);  // "!!! - ..."
//       return pylTrace.exit(result);             // exit with the value
//     }
// A function left without exit() records its exit without value. With
// SAQ_RAS1 unset the cost is one test of the unit's gate word.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "pylxtra_export.h"
#include "saq/ras1.h"

// Trace switch values: 2 undecided (at load), 1 on, 0 off.
inline constexpr uint32_t PYL_RAS_UNDECIDED = 2;
inline constexpr uint32_t PYL_RAS_ON = 1;

// Level masks of the gate.
inline constexpr uint32_t PYL_LEVEL_FLOW = 0x40;
inline constexpr uint32_t PYL_LEVEL_ARGS = 0x40000841;
inline constexpr uint32_t PYL_LEVEL_API_ARGS = 0x40000241;  // exported API functions
inline constexpr uint32_t PYL_LEVEL_NOTE = 0x40000041;

extern "C" {

// The process-wide trace switch.
PYLXTRA_EXPORT extern std::atomic<uint32_t> pylOptRasCtrl;

// Decides pylOptRasCtrl from SAQ_RAS1: on when set, not empty and not
// beginning with a blank.
PYLXTRA_EXPORT void pylInitOptRasCtrl(void);

// printf into a text allocated here; free it with pylFreeFormatMem. Null
// when the allocation fails.
PYLXTRA_EXPORT char* pylFormatArgs(const char* format, ...) __attribute__((format(printf, 1, 2)));
PYLXTRA_EXPORT void pylFreeFormatMem(char* text);

// Writes the function name of a failure-trace function id (at most 42
// characters and a terminator), or "Unknown(<hex id>)".
PYLXTRA_EXPORT void pylLookUpFunctionName(uint32_t id, char* buffer);

}  // extern "C"

namespace pyl {

// Decides a unit's gate word once, from the process-wide switch.
PYLXTRA_EXPORT uint32_t decideTraceGate(std::atomic<uint32_t>& gate);

// The trace of one function call: entry on construction, exit on exit()
// or, without value, on destruction.
class PYLXTRA_EXPORT FunctionTrace {
 public:
  // With the gate shut (0) a load and a branch: the object does not leave
  // the caller before its fields are set, so its tests fold away.
  FunctionTrace(std::atomic<uint32_t>& gate, RAS1_FunctionBlock& block,
                uint32_t argsMask = PYL_LEVEL_ARGS) noexcept
      : block_(block) {
    if (gate.load(std::memory_order_relaxed) != 0) [[unlikely]] {
      const Entry entry = enter(gate, block, argsMask);
      level_ = entry.level;
      entered_ = entry.entered;
      wantsArgs_ = entry.wantsArgs;
    }
  }
  ~FunctionTrace() {
    if (entered_ && !exited_) RAS1_Event(&block_, static_cast<int>(block_.line), RAS1_EVENT_EXIT);
  }
  FunctionTrace(const FunctionTrace&) = delete;
  FunctionTrace& operator=(const FunctionTrace&) = delete;

  bool on() const { return level_ != 0; }
  bool wantsArgs() const { return wantsArgs_; }
  bool wants(uint32_t mask) const { return (level_ & mask) == mask; }

  // Writes "Args - <text>" and frees the text of pylFormatArgs.
  void writeArgs(char* text);
  // "!!! - <text>" and "### Error - <text>" lines, when the level allows.
  void note(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void error(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

  template <class T>
  T exit(T value, int line = 0) {
    if (entered_) {
      unsigned word;
      if constexpr (std::is_pointer_v<T>)
        word = static_cast<unsigned>(reinterpret_cast<uintptr_t>(value));
      else
        word = static_cast<unsigned>(value);
      RAS1_Event(&block_, line, RAS1_EVENT_EXIT_VALUE, word);
      exited_ = true;
    }
    return value;
  }

 private:
  struct Entry {
    uint32_t level;
    bool entered;
    bool wantsArgs;
  };
  // Decides an undecided gate and, when it is open, takes the function's
  // level and writes the entry when the level has flow.
  static Entry enter(std::atomic<uint32_t>& gate, RAS1_FunctionBlock& block, uint32_t argsMask);

  RAS1_FunctionBlock& block_;
  uint32_t level_ = 0;
  bool entered_ = false;
  bool exited_ = false;
  bool wantsArgs_ = false;
};

}  // namespace pyl

// Once per source file: the unit block and the unit's gate word.
#define PYL_TRACE_UNIT(component) \
  RAS1_DEFINE_UNIT(component);    \
  static std::atomic<uint32_t> pylTraceGate_ { PYL_RAS_UNDECIDED }

// First line of a traced function; declares the trace object `pylTrace`.
#define PYL_TRACE_FUNCTION(...) PYL_TRACE_FUNCTION_MASK(PYL_LEVEL_ARGS, __VA_ARGS__)
#define PYL_TRACE_API_FUNCTION(...) PYL_TRACE_FUNCTION_MASK(PYL_LEVEL_API_ARGS, __VA_ARGS__)
#define PYL_TRACE_FUNCTION_MASK(mask, ...)                            \
  RAS1_DEFINE_FUNCTION(pylTraceBlock_);                               \
  ::pyl::FunctionTrace pylTrace(pylTraceGate_, pylTraceBlock_, mask); \
  if (pylTrace.wantsArgs()) pylTrace.writeArgs(pylFormatArgs(__VA_ARGS__))
// For a function without arguments worth a line: entry and exit only.
#define PYL_TRACE_FUNCTION_NO_ARGS()    \
  RAS1_DEFINE_FUNCTION(pylTraceBlock_); \
  ::pyl::FunctionTrace pylTrace(pylTraceGate_, pylTraceBlock_)
#define PYL_TRACE_NOTE(...)                                  \
  do {                                                       \
    if (pylTrace.on()) pylTrace.note(__LINE__, __VA_ARGS__); \
  } while (0)
#define PYL_TRACE_ERROR(...)                                  \
  do {                                                        \
    if (pylTrace.on()) pylTrace.error(__LINE__, __VA_ARGS__); \
  } while (0)
