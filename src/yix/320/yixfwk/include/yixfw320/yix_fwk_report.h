// Framework codes reach the process's error object through one door; a
// test may install a sink in its place.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "yixfw320_export.h"

namespace yixfwk {

// A report's inserts by position (%1 to %4); an unused one is null.
using ReportInsertTexts = std::array<const char*, 4>;
using ReportSink = std::function<void(uint32_t code, const ReportInsertTexts& inserts)>;

// Reports a framework code with up to four inserts (each may be null) as
// an event of the error object, or to the installed sink.
YIXFW320_EXPORT void reportFrameworkError(uint32_t code, const char* insert1,
                                          const char* insert2 = nullptr,
                                          const char* insert3 = nullptr,
                                          const char* insert4 = nullptr);

// Reports "Can not alloc memory" and ends the process with status 1: a
// work queue that lost a record cannot go on.
[[noreturn]] YIXFW320_EXPORT void endOnMemoryExhaustion();

// Installs the sink for the whole process; an empty function restores the
// default.
YIXFW320_EXPORT void setReportSink(ReportSink sink);

}  // namespace yixfwk
