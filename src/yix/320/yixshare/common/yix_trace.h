// Trace lines of the connector library, through the process's trace
// service (unit "YIXSHR"). Never given a secret.
#pragma once

// A line at the note level (SAQ_RAS1 FLOW or more).
void yixTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line at the error level (SAQ_RAS1 ERROR or more).
void yixTraceError(const char* format, ...) __attribute__((format(printf, 1, 2)));
