// The monitoring programs' time value and the arithmetic the kernel-object
// layer needs of it.
#pragma once

#include <cstdint>
#include <string>

namespace hoz {

struct TimeValue {
  uint32_t seconds = 0;  // since 1970 (UTC); all bits set: unset
  uint32_t millis = 0;   // 0 to 999
};

// a - b, borrowing 1000 milliseconds.
TimeValue SubtractTime(TimeValue a, TimeValue b);

// The current time of the process clock.
TimeValue CurrentTime();

// The 16-character UTC stamp: years since 1900 (3 digits), month, day,
// hour, minute, second (2 each), milliseconds (3); all zeros when the
// seconds make no calendar time.
std::string TimeStamp(TimeValue time);

}  // namespace hoz
