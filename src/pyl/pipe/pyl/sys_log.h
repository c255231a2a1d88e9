// The system log (the event log of the original platform): syslog, or the
// file named by PYLSYSLOGFILE when that is set.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"

namespace pyl {
struct PylThreadContext;
}

// Environment variable naming a file that receives the entries instead of
// syslog (one line each).
inline constexpr const char PYL_SYSLOG_FILE_VARIABLE[] = "PYLSYSLOGFILE";

// Writes one entry: severity 0 information, 1 warning, any other value
// error. Binary data is not written yet.
void pylSysLogEntry(pyl::PylThreadContext* context, const char* text, int32_t severity,
                    const PYLBUFFER* data);
