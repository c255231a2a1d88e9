#include "logging/log_line.h"

#include <time.h>

#include <cstdio>

namespace pyl {

std::string logTimePrefix(const osl::WallTime& time, bool localTime) {
  const time_t seconds = static_cast<time_t>(time.seconds);
  tm parts{};
  if (localTime)
    localtime_r(&seconds, &parts);
  else
    gmtime_r(&seconds, &parts);
  char text[48];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d,%02d:%02d:%02d.%03u,", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                time.milliseconds % 1000);
  return text;
}

const char* logSeverityWord(uint32_t severity) {
  static const char* const words[] = {"Information,", "Warning,", "Error,", "Severe,"};
  return severity < std::size(words) ? words[severity] : "Unknown,";
}

}  // namespace pyl
