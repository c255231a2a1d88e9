// Basic services: environment, time, sleep.
#pragma once

#include <cstdint>

#include "saq_export.h"

extern "C" {

// The value of the environment variable, or dflt when it is not set.
SAQ_EXPORT const char* BSS1_GetEnv(const char* name, const char* dflt);

// Seconds since the epoch, from the replaceable process clock.
SAQ_EXPORT int64_t BSS1_GetTime(void);

// Sleeps for the given milliseconds, through the process clock's sleeper
// (oslayer/clock.h), which a test may replace.
SAQ_EXPORT void BSS1_Sleep(uint32_t milliseconds);

}  // extern "C"
