// The one raise point of the object API: every error of the library leaves
// through zemThrow under operation ZEMOP_HFAPI, named by its source unit.
#pragma once

#include <cstdint>
#include <string>

#include "vobutil/error.h"

namespace zemphf {

// Source unit names that errors carry.
inline constexpr const char* UNIT_FIELD_IMPL = "zemcpphf/zempfldi";
inline constexpr const char* UNIT_FIELD = "zemcpphf/zempfld";
inline constexpr const char* UNIT_TYPED = "zemcpphf/zemfldp";
inline constexpr const char* UNIT_DATE = "zemcpphf/zemflddt";
inline constexpr const char* UNIT_STR = "zemcpphf/zemstr";
inline constexpr const char* UNIT_OPTIONS = "zemcpphf/zemmopti";
inline constexpr const char* UNIT_MESSAGE = "zemcpphf/zemmsg";
inline constexpr const char* UNIT_MSG_IMPL = "zemcpphf/zempmsgi";
inline constexpr const char* UNIT_NULL_IMPL = "zemcpphf/zempnuli";

// Raises code (named by zemGetRcName) with the detail text.
[[noreturn]] void raise(uint32_t code, const std::string& detail, const char* function,
                        const char* unit, VobError::ErrorType type, int line);

// Raises the DOM failure 21301 "Unexpected DOM exception. <text>".
[[noreturn]] void raiseDomError(const std::string& domText, const char* function, const char* unit,
                                int line);

}  // namespace zemphf
