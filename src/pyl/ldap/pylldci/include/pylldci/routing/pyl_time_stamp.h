// Time stamps of the routing caches: seconds and milliseconds of the
// process clock, and the elapsed time between two of them.
#pragma once

#include <cstdint>

#include "pylldci_export.h"

struct pylTimeStamp {
  uint32_t seconds = 0;
  uint32_t milliseconds = 0;
};

// Now, from the process clock (which tests may replace).
PYLLDCI_EXPORT pylTimeStamp pylNow();

// now - from, borrowing a second for the milliseconds; all bits set in both
// parts when now lies before from or either is the unset marker.
PYLLDCI_EXPORT pylTimeStamp pylElapsed(const pylTimeStamp& from, const pylTimeStamp& now);

// Seconds first, then milliseconds.
inline bool operator<(const pylTimeStamp& a, const pylTimeStamp& b) {
  return a.seconds != b.seconds ? a.seconds < b.seconds : a.milliseconds < b.milliseconds;
}
