// The thread context whose themes a call works on.
#pragma once

#include "pyl/pyl_types.h"

namespace pyl {
struct PylThreadContext;

// The context of the connection the handle leads to, else the calling
// thread's context (null when it has none).
PylThreadContext* themeContext(HPYL handle);
}  // namespace pyl
