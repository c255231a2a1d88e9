// Return codes of the object API as the server's HRESULTs.
#pragma once

#include <cstdint>

#include "com/server.h"

namespace zemxhf {

inline constexpr uint32_t kConversionFailed = 20202;
inline constexpr uint32_t kInvalidDateTime = 20210;
inline constexpr uint32_t kInvalidTimeZone = 20216;
inline constexpr uint32_t kOutOfMemory = 21011;

// Severity error, facility ITF: 0x80040000 | rc.
inline HRESULT hresultOfCode(uint32_t rc) { return static_cast<HRESULT>(0x80040000u | rc); }

}  // namespace zemxhf
