// The system log (the event log of the original platform): syslog, or the
// file named by PYLSYSLOGFILE when that is set.
#pragma once

#include <cstdint>

#include "oslayer/event_log.h"
#include "pyl/pyl_types.h"

namespace pyl {
struct PylThreadContext;
}

// Environment variable naming a file that receives the entries instead of
// syslog (one line each).
inline constexpr const char* PYL_SYSLOG_FILE_VARIABLE = osl::kEventLogFileVariable;

// Event source every entry is written under.
inline constexpr const char PYL_EVENT_SOURCE[] = "Vela";

// Writes one entry: severity 0 information, 1 warning, any other value
// error. The text is the entry's string; data, when given, is its binary
// data (BufLen bytes at pBuffer), written as upper-case hex. 1, or 0 when
// the log could not be reached (nothing recorded).
int32_t pylEventLog(const char* text, int32_t severity, const PYLBUFFER* data);

// The core's entry point for event-log entries: pylEventLog with the same
// arguments.
void pylSysLogEntry(pyl::PylThreadContext* context, const char* text, int32_t severity,
                    const PYLBUFFER* data);
