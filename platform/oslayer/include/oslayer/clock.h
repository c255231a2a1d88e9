// The process clock: wall-clock time with milliseconds. Everything that
// decides behaviour by time reads it here, so tests can replace it.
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

}  // namespace osl
