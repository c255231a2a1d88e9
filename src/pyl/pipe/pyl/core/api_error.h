// Recording a caller's mistake found by the checks of the API records.
#pragma once

#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"

// Operation type 0, the return code as reason, error type PYLETYPE_API.
#define PYL_RECORD_API_ERROR(rc, position, text) \
  PYL_RECORD_CORE_ERROR((rc), (position), PYLETYPE_API, (text))
