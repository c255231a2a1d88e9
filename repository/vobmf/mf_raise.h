// Raises of this library: full errors of the repository layer, position 1,
// type error; a broken internal condition raises VOBRC_INTERNAL_ERROR with
// the condition's text.
#pragma once

#include <cstdint>
#include <string>

#include "vobutil/error.h"
#include "vobutil/return_codes.h"

#define VOBMF_CHECK(condition, text) \
  ((condition) ? (void)0 : vobCheck(__FILE__, __LINE__, text, VOB_RC(VOBRC_INTERNAL_ERROR)))

#define VOBMF_RAISE(code, text) vobMfRaise(VOB_RC(code), __func__, __LINE__, __FILE__, text)

[[noreturn]] void vobMfRaise(uint32_t returnCode, const char* returnCodeName, const char* function,
                             uint32_t line, const char* file, const std::string& text);
