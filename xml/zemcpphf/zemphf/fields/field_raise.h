// The raise helpers of the field implementation's unit.
#pragma once

#include <string>

#include "core/raise.h"
#include "vobutil/uni_string.h"

namespace zemphf {

// code with text, ERROR type, from the field implementation's unit.
[[noreturn]] inline void raiseField(uint32_t code, const std::string& text, const char* function,
                                    int line, VobError::ErrorType type = VobError::ERROR) {
  raise(code, text, function, UNIT_FIELD_IMPL, type, line);
}

// The text followed by a path suffix.
inline std::string withPath(const char* text, const VobUniString& path) {
  return std::string(text ? text : "") + path.toString();
}

}  // namespace zemphf
