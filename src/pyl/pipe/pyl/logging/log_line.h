// The parts of a log line before the text.
#pragma once

#include <cstdint>
#include <string>

#include "oslayer/clock.h"

namespace pyl {

// "year/month/day,hours:minutes:seconds.milliseconds," of the time, in UTC
// or, with localTime, in the local time zone (2004/10/09,15:24:17.005,).
std::string logTimePrefix(const osl::WallTime& time, bool localTime);

// "Information,", "Warning,", "Error,", "Severe," or "Unknown,".
const char* logSeverityWord(uint32_t severity);

}  // namespace pyl
