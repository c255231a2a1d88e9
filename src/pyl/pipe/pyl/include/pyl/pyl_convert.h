// String conversion between the local code page (850) and EBCDIC (500),
// exported for applications and offered to exits.
#pragma once

#include <cstdint>

#include "pyl_export.h"

extern "C" {

// Converts length bytes from 850 to 500 (direction 0) or from 500 to 850
// (any other direction). Failures are recorded in the thread's error status.
PYL_EXPORT void pylConvertString(const char* source, char* target, uint32_t length,
                                 uint32_t direction);

}  // extern "C"
