// The raise point of the XML core: every error of the family is built as a
// VobErrorFull, traced and thrown from here.
#pragma once

#include <cstdint>

#include "vobutil/error.h"
#include "zem_export.h"
#include "zemutil/return_codes.h"

// Builds a full error from the arguments, traces it and throws it. Declared
// with an int result so that it can stand in expressions; never returns.
[[noreturn]] ZEM_EXPORT int zemThrow(uint32_t returnCode, const char* returnCodeName,
                                     uint32_t operation, const char* operationName,
                                     const char* detail, uint32_t position, int line,
                                     const char* function, const char* revision, const char* file,
                                     const char* build, const VobError* secondary,
                                     VobError::ErrorType errorType, uint32_t reason,
                                     const char* reasonName);

// Traces the given error and throws a copy of it; never returns.
[[noreturn]] ZEM_EXPORT int zemThrow(const VobErrorFull& error);

// Raises the internal error of a failed consistency check (21020
// "ZEMRC_INTERNAL_ERROR", ZEMOP_CORE) naming the condition and its place.
[[noreturn]] ZEM_EXPORT void zemThrowCheck(const char* condition, int line, const char* file);

// The build date text of this library.
ZEM_EXPORT const char* zemBuildDate();

// Checks a condition that only a fault of the program can break.
#define ZEM_CHECK(condition, file)                               \
  do {                                                           \
    if (!(condition)) zemThrowCheck(#condition, __LINE__, file); \
  } while (false)
