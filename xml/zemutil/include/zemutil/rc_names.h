// Symbolic names of the return codes of the repository and XML families.
#pragma once

#include <cstdint>

#include "zem_export.h"

// The name of the code ("VOBRC_..." or "ZEMRC_..."), or "ERROR" for a code
// without a name. The text is static.
ZEM_EXPORT const char* zemGetRcName(uint32_t returnCode);
