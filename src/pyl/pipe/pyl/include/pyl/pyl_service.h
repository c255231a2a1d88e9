// The service definition a put names (declared in the public header).
#pragma once

#include <cstdint>

#include "pyl/pyl_records.h"

inline constexpr int PYL_NAME_FIELD = 133;  // 132 characters and a terminator
