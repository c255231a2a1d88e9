/*
 * Turns a bad argument into a raised error that names the calling function, which the call frame
 * then stores as the last error.
 */
#include "frame/arg_checks.h"

#include <string>

#include "core/raise.h"
#include "zemutil/return_codes.h"

namespace zemhf {

void checkReserved(const void* reserved, const char* function) {
  if (reserved) ZEMHF_RAISE(ZEMRC_INVALID_PARAM, "Reserved argument must be set to 0.", function);
}

void checkPointer(const void* pointer, uint32_t code, const char* text, const char* function) {
  if (!pointer) ZEMHF_RAISE(code, text, function);
}

void checkLength(int32_t length, uint32_t code, const char* function) {
  // -1 passes, as callers use it for a text to be measured.
  if (length < -1)
    ZEMHF_RAISE(code, "Invalid string length of " + std::to_string(length), function);
}

}  // namespace zemhf
