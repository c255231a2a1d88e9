// The one raise point of the handle API: errors leave through zemThrow
// under operation ZEMOP_HFAPI, error type API, named by their source unit.
#pragma once

#include <cstdint>
#include <string>

namespace zemhf {

inline constexpr const char* UNIT_API = "zemchf/zemchf";
inline constexpr const char* UNIT_BUFFERS = "zemchf/zemcbuf";

[[noreturn]] void raise(uint32_t code, const std::string& detail, const char* function, int line,
                        const char* unit = UNIT_API);

}  // namespace zemhf

// Raises from the calling function, named as given.
#define ZEMHF_RAISE(code, detail, function) ::zemhf::raise((code), (detail), (function), __LINE__)
