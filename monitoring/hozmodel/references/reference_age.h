// How long an ended reference has been ended, as its ageing counts it.
#pragma once

#include <cstdint>

#include "hozbase/anchor_ref.h"

namespace hoz {

// An ended reference that report requests still read goes after a day.
inline constexpr uint32_t kSamplesRetainSeconds = 86400;

// Whole seconds from the reference's end to now; 0 when it ended later.
uint32_t EndedSeconds(const AnchorRef& ref, TimeValue now);

}  // namespace hoz
