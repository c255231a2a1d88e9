// Time stamps of the routing caches.
#include "oslayer/clock.h"
#include "pylldci/routing/pyl_time_stamp.h"

namespace {

constexpr uint32_t kUnset = 0xFFFFFFFFu;

// Both fields must hold the marker; one alone does not make a stamp unset.
bool isUnset(const pylTimeStamp& stamp) {
  return stamp.seconds == kUnset && stamp.milliseconds == kUnset;
}

}  // namespace

pylTimeStamp pylNow() {
  osl::WallTime now = osl::wallClock();
  return {static_cast<uint32_t>(now.seconds), now.milliseconds};
}

pylTimeStamp pylElapsed(const pylTimeStamp& from, const pylTimeStamp& now) {
  // Ruling out a later start also keeps the unsigned subtraction below from wrapping.
  if (isUnset(from) || isUnset(now) || now < from) return {kUnset, kUnset};
  pylTimeStamp elapsed{now.seconds - from.seconds, 0};
  if (now.milliseconds < from.milliseconds) {
    // Borrows one second: from 1000000 s 500 ms to 1000900 s 499 ms is 900 - 1 = 899 s and 499 +
    // 1000 - 500 = 999 ms.
    --elapsed.seconds;
    elapsed.milliseconds = now.milliseconds + 1000 - from.milliseconds;
  } else {
    elapsed.milliseconds = now.milliseconds - from.milliseconds;
  }
  return elapsed;
}
