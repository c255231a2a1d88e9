// The process clock: wall-clock time with milliseconds, and the process's
// sleep. Everything that decides behaviour by time reads or waits here, so
// tests can replace both.
#pragma once

#include <cstdint>
#include <functional>

#include "oslayer_export.h"

namespace osl {

struct WallTime {
  int64_t seconds = 0;        // since the epoch
  uint32_t milliseconds = 0;  // 0 to 999
};

// Current time, from the installed clock (the system clock by default).
OSLAYER_EXPORT WallTime wallClock();

// Milliseconds since the epoch.
OSLAYER_EXPORT int64_t wallClockMillis();

// Replaces the clock for the whole process; an empty function restores the
// system clock.
OSLAYER_EXPORT void setClockForTesting(std::function<WallTime()> clock);

// Sleeps for the given milliseconds through the installed sleeper (the
// system's by default).
OSLAYER_EXPORT void sleepMillis(uint32_t milliseconds);

// Replaces the sleeper for the whole process (a test records the waits
// instead of waiting); an empty function restores the system's.
OSLAYER_EXPORT void setSleepForTesting(std::function<void(uint32_t)> sleeper);

}  // namespace osl
