// The row sizes and the server status rule of the three element tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hoz {

inline constexpr size_t kSvrStatusRowBytes = 1400;
inline constexpr size_t kEteStatusRowBytes = 292;
inline constexpr size_t kInstancesRowBytes = 920;

// The STATUS column from the active, minimum and maximum process counts.
int32_t ServerStatus(int32_t active, int32_t minimum, int32_t maximum);

// The node name rows show without a reference: PYLNODENAME, else "NA".
const char* DefaultNodeName();

}  // namespace hoz
