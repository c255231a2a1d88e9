// Checks the exported calls share: each records its error (operation type 0,
// the return code as reason, error type API) and returns false.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"

namespace pyl {

// Records a refused argument of an export at the position with the text.
bool refuseArgument(uint32_t returnCode, int32_t position, const char* text);

// An inline-service data handle of the calling thread (0 passes).
bool ilsHandleValid(HPYLILS handle);

}  // namespace pyl
