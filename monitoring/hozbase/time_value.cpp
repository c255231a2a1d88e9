#include "hozbase/time_value.h"

#include <cstdio>
#include <ctime>

#include "oslayer/clock.h"

namespace hoz {

TimeValue SubtractTime(TimeValue a, TimeValue b) {
  TimeValue result;
  uint32_t borrow = 0;
  if (a.millis < b.millis) {
    result.millis = a.millis + 1000 - b.millis;
    borrow = 1;
  } else {
    result.millis = a.millis - b.millis;
  }
  result.seconds = a.seconds - b.seconds - borrow;
  return result;
}

TimeValue CurrentTime() {
  const osl::WallTime now = osl::wallClock();
  return TimeValue{static_cast<uint32_t>(now.seconds), now.milliseconds};
}

std::string TimeStamp(TimeValue time) {
  const time_t seconds = static_cast<time_t>(time.seconds);
  tm calendar{};
  if (time.seconds == UINT32_MAX || !gmtime_r(&seconds, &calendar)) return std::string(16, '0');
  char text[40];
  std::snprintf(text, sizeof text, "%03d%02d%02d%02d%02d%02d%03u", calendar.tm_year % 1000,
                calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour, calendar.tm_min,
                calendar.tm_sec, time.millis % 1000);
  return text;
}

}  // namespace hoz
