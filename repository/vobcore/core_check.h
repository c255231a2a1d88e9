// Checks and raises of the object model: a broken precondition raises
// VOBRC_INTERNAL_ERROR with the condition's text; other errors are full
// errors of the repository layer, position 1, type error.
#pragma once

#include <cstdint>
#include <string>

#include "vobutil/error.h"

#define VOBCORE_CHECK(condition, text) \
  ((condition) ? (void)0 : vobCheck(__FILE__, __LINE__, text, VOB_RC(VOBRC_INTERNAL_ERROR)))

#define VOBCORE_RAISE(code, text) vobCoreRaise(VOB_RC(code), __func__, __LINE__, __FILE__, text)

[[noreturn]] void vobCoreRaise(uint32_t returnCode, const char* returnCodeName,
                               const char* function, uint32_t line, const char* file,
                               const std::string& text);
