// The error profile in force for a call until a named one is found.
#pragma once

#include "pyl/pyl_error_profile.h"

namespace pyl {

// Version 1, no actions of its own, every exception part (all five flag
// words set), no service or API profile names, no limit on the message data.
const PYLERRPROFILE& builtInErrorProfile();

}  // namespace pyl
