// Names of failure-trace dump files.
#pragma once

#include <string>

#include "core/failure_trace.h"

namespace pyl {

// Name of every dump while PYLFFDCCTL begins with "DEF".
inline constexpr const char PYL_FFDC_FIXED_NAME[] = "pylTrace.FDC";

// Advances the stamp to the next dump and returns its name: years since 1900
// in three digits, month, day, hours, minutes, seconds (UTC) in two, the
// milliseconds and the number within the stamp's second in three each, then
// ".FDC". A new second starts the number at 0; after number 999 the call
// waits until the clock moves on. The caller holds the ring mutex.
std::string ffdcNextDumpName(FfdcDumpStamp& stamp);

}  // namespace pyl
