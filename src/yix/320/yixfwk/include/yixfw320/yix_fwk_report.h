// Framework codes reach the process's error object through one door; a
// test may install a sink in its place.
#pragma once

#include <cstdint>
#include <functional>

#include "yixfw320_export.h"

namespace yixfwk {

using ReportSink = std::function<void(uint32_t code, const char* insert)>;

// Reports a framework code with its one insert text (may be null) as an
// event of the error object, or to the installed sink.
YIXFW320_EXPORT void reportFrameworkError(uint32_t code, const char* insert);

// Reports "Can not alloc memory" and ends the process with status 1: a
// work queue that lost a record cannot go on.
[[noreturn]] YIXFW320_EXPORT void endOnMemoryExhaustion();

// Installs the sink for the whole process; an empty function restores the
// default.
YIXFW320_EXPORT void setReportSink(ReportSink sink);

}  // namespace yixfwk
