// Trace service: per-unit and per-function trace blocks, levels, trace lines.
//
// SAQ_RAS1 holds blank-separated words. A level word applies to every unit:
//   NONE   nothing
//   ERROR  error lines only                       (0x40000080)
//   FLOW   entry and exit, notes and errors       (0x400000C1)
//   DETAIL FLOW plus arguments, state and details (0x400008D1)
//   ALL    every line                             (0xFFFFFFFF)
// Bit 0x40 is entry and exit everywhere; the messaging family writes notes
// under 0x40000041 and arguments under 0x40000841, the repository family
// errors under 0x80, state under 0x10 and details under 0x01.
//   0x...  the level as a number
// A word unit=LEVEL sets the level of one unit, named by its source file's
// base name without extension or by its component name (case ignored).
// SAQ_RAS1_FILE names a file that trace lines are appended to; without it
// they go to standard error.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "oslayer/build_stamp.h"
#include "saq_export.h"

// Level bits the callers test.
inline constexpr uint32_t RAS1_LEVEL_NONE = 0;
inline constexpr uint32_t RAS1_LEVEL_ERROR = 0x40000080u;
inline constexpr uint32_t RAS1_LEVEL_FLOW = 0x400000C1u;
inline constexpr uint32_t RAS1_LEVEL_DETAIL = 0x400008D1u;
inline constexpr uint32_t RAS1_LEVEL_ALL = 0xFFFFFFFFu;
inline constexpr uint32_t RAS1_DEFAULT_FUNCTION_LEVEL = 0x40000840u;

// Event kinds of RAS1_Event.
inline constexpr int RAS1_EVENT_ENTRY = 0;
inline constexpr int RAS1_EVENT_EXIT_VALUE = 1;
inline constexpr int RAS1_EVENT_EXIT = 2;

// Static data of one traced source unit.
struct RAS1_UnitBlock {
  uint32_t size;   // 180
  uint32_t flags;  // 0x40000000
  const char* file;
  uint32_t fileLen;
  const char* compiled;  // compile date and time
  uint32_t compiledLen;
  const char* revision;
  uint32_t revisionLen;
  const char* component;
  uint32_t componentLen;
};

// Static data of one traced function. The last two words are the service's
// cache: the level and the change counter it was computed under.
struct RAS1_FunctionBlock {
  const RAS1_UnitBlock* unit;
  const char* function;
  uint32_t functionLen;
  uint32_t line;
  const std::atomic<uint32_t>* changeCounter;
  uint32_t defaultLevel;
  std::atomic<uint32_t> cachedLevel;
  std::atomic<uint32_t> cachedCounter;
};

extern "C" {

// The service's change counter; it moves whenever the configuration changes.
SAQ_EXPORT extern std::atomic<uint32_t> RAS1_changeCounter;

// Current level of the function; refreshes the block's cache.
SAQ_EXPORT uint32_t RAS1_Sync(RAS1_FunctionBlock* block);

// The cached level when still valid, else RAS1_Sync.
SAQ_EXPORT uint32_t RAS1_Level(RAS1_FunctionBlock* block);

// Entry (kind 0), exit with a value (kind 1, one uint32_t argument) or exit
// without value (kind 2).
SAQ_EXPORT void RAS1_Event(RAS1_FunctionBlock* block, int line, int kind, ...);

// One printf-style trace line.
SAQ_EXPORT void RAS1_Printf(RAS1_FunctionBlock* block, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A hex dump of length bytes, headed by the optional title.
SAQ_EXPORT void RAS1_Dump(RAS1_FunctionBlock* block, int line, const void* data, size_t length,
                          const char* title);

// Reads SAQ_RAS1 and SAQ_RAS1_FILE again and moves the change counter.
SAQ_EXPORT void RAS1_Reconfigure(void);

// Receiver of finished trace lines (without newline). Null restores the
// default destination. For tests and embedding programs.
typedef void (*RAS1_Sink)(const char* line, void* context);
SAQ_EXPORT void RAS1_SetSink(RAS1_Sink sink, void* context);

}  // extern "C"

// RAS1_Level for a block known to exist, its valid cache read in place:
// for the checks every traced function makes on entry.
inline uint32_t RAS1_BlockLevel(RAS1_FunctionBlock& block) {
  if (block.cachedCounter.load(std::memory_order_acquire) ==
      RAS1_changeCounter.load(std::memory_order_acquire))
    return block.cachedLevel.load(std::memory_order_relaxed);
  return RAS1_Sync(&block);
}

// Declares the unit block of the current source file. Its compile time is
// the binary's build stamp, so the source expands no time macro.
#define RAS1_DEFINE_UNIT(component)                                       \
  static const RAS1_UnitBlock RAS1__unit = {180,                          \
                                            0x40000000u,                  \
                                            __FILE__,                     \
                                            sizeof(__FILE__) - 1,         \
                                            vela_build_stamp,             \
                                            sizeof(vela_build_stamp) - 1, \
                                            "$Revision: 1.3 $",           \
                                            16,                           \
                                            component,                    \
                                            sizeof(component) - 1}

// Declares the function block of the enclosing function.
#define RAS1_DEFINE_FUNCTION(var) RAS1_DEFINE_NAMED_FUNCTION(var, __func__)

// Declares a function block under a name of the caller's (a string literal
// or array), such as the class-qualified name of a member.
#define RAS1_DEFINE_NAMED_FUNCTION(var, name)                               \
  static RAS1_FunctionBlock var = {&RAS1__unit,                             \
                                   name,                                    \
                                   static_cast<uint32_t>(sizeof(name) - 1), \
                                   __LINE__,                                \
                                   &RAS1_changeCounter,                     \
                                   RAS1_DEFAULT_FUNCTION_LEVEL,             \
                                   {0},                                     \
                                   {0xFFFFFFFFu}}
