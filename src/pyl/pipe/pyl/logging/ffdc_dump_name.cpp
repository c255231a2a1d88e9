#include "logging/ffdc_dump_name.h"

#include <time.h>

#include <cstdio>

#include "oslayer/clock.h"
#include "saq/bss1.h"

namespace pyl {
namespace {

constexpr uint16_t kLastNumber = 999;

bool sameInstant(const osl::WallTime& now, const FfdcDumpStamp& stamp) {
  return now.seconds == stamp.seconds && now.milliseconds == stamp.milliseconds;
}

}  // namespace

std::string ffdcNextDumpName(FfdcDumpStamp& stamp) {
  osl::WallTime now = osl::wallClock();
  if (now.seconds != stamp.seconds) {
    stamp = FfdcDumpStamp{now.seconds, now.milliseconds, 0};
  } else if (stamp.number < kLastNumber) {
    ++stamp.number;
  } else {
    // A thousand names in this second are taken: the next one needs a new instant.
    while (sameInstant(now, stamp)) {
      BSS1_Sleep(1);
      now = osl::wallClock();
    }
    stamp = FfdcDumpStamp{now.seconds, now.milliseconds, 0};
  }
  const time_t seconds = static_cast<time_t>(stamp.seconds);
  tm utc{};
  gmtime_r(&seconds, &utc);
  char name[64];
  std::snprintf(name, sizeof name, "%03d%02d%02d%02d%02d%02d%03u%03u.FDC", utc.tm_year % 1000,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                stamp.milliseconds % 1000, static_cast<unsigned>(stamp.number));
  return name;
}

}  // namespace pyl
