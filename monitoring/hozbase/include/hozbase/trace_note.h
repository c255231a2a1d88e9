// Trace notes of the base library, through the basic-services trace. Each
// call site has its own function block, so a note carries its function.
#pragma once

#include <atomic>
#include <cstdint>

#include "saq/ras1.h"

namespace hoz {

// The block's level as RAS1_Level gives it; while the configuration has not
// moved since the block last looked, its cached level without the call
// (the exit's notes sit on every record's road).
inline uint32_t blockLevel(RAS1_FunctionBlock& block) {
  if (block.cachedCounter.load(std::memory_order_acquire) ==
      block.changeCounter->load(std::memory_order_acquire))
    return block.cachedLevel.load(std::memory_order_relaxed);
  return RAS1_Level(&block);
}

inline bool traceWants(RAS1_FunctionBlock& block, uint32_t level) {
  return (blockLevel(block) & level & ~0x40000000u) != 0;
}

}  // namespace hoz

// The write itself is a cold call of its own: the notes sit on the road of
// every record, and their argument set-up would otherwise crowd the hot
// code that runs while they are off.
#define HOZ_TRACE_AT(level, ...)                              \
  do {                                                        \
    RAS1_DEFINE_FUNCTION(hozNoteBlock_);                      \
    if (::hoz::traceWants(hozNoteBlock_, level)) [[unlikely]] \
      [&]() __attribute__((cold, noinline)) {                 \
        RAS1_Printf(&hozNoteBlock_, __LINE__, __VA_ARGS__);   \
      }                                                       \
    ();                                                       \
  } while (0)

// Whether this call site's notes are traced: spares the work that only
// notes would show.
#define HOZ_NOTES_ON()                              \
  ([] {                                             \
    RAS1_DEFINE_FUNCTION(hozNoteBlock_);            \
    return ::hoz::traceWants(hozNoteBlock_, 0x10u); \
  }())

// Failures: written at the error level.
#define HOZ_ERROR_NOTE(...) HOZ_TRACE_AT(RAS1_LEVEL_ERROR, __VA_ARGS__)
// The course of an operation.
#define HOZ_NOTE(...) HOZ_TRACE_AT(0x10u, __VA_ARGS__)
