// TEV_DEBUG and the library's own trace lines.
#pragma once

namespace tevbkld {

// Reads TEV_DEBUG: its decimal value becomes the client's BER and LDAP
// debug levels, and bit 0x2000 switches this library's trace lines on.
void applyDebugSetting();

// Writes one trace line to standard error while bit 0x2000 is on. Lines
// never hold credentials.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tevbkld
