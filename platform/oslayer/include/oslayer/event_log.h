// The event log of the system's programs (the event log of the original
// platform): syslog, or the file named by PYLSYSLOGFILE when that is set.
// Every writer of events (the messaging core, the connector reporter) goes
// through here.
#pragma once

#include <cstdint>
#include <string_view>

#include "oslayer_export.h"

namespace osl {

// Environment variable naming a file that receives the entries instead of
// syslog (one line each: source, blank, event type, comma, text).
inline constexpr char kEventLogFileVariable[] = "PYLSYSLOGFILE";

// Writes one entry under source: severity 0 information, 1 warning, any
// other value error. A trailing line end of text is dropped. True, or false
// when the file could not be written.
OSLAYER_EXPORT bool writeEventLog(std::string_view source, int32_t severity, std::string_view text);

}  // namespace osl
