// The exception record: one exception with its time, element, system,
// error and user data. Applications fill one to report an error or put an
// exception message and get one back from an interpreted exception
// message; an exception message carries it as text in its exception
// trailer. In-memory record: field order and widths as the API gives them,
// the user data buffer's pointer native.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_types.h"
#include "pylxtra/pyl_error.h"

// EnvironmentType: family in the high byte, system in the next one.
inline constexpr uint32_t PYLENV_INTEL_WINDOWS_NT = 0x01010000;

static_assert(sizeof(PYLVELACONFDATA) == 600);
static_assert(sizeof(PYLSYSCONFDATA) == 412);
static_assert(sizeof(PYLERRORDATA) == 592);
