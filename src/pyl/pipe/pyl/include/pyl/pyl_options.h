// Put and get options, the sync record and the security definition of the
// function API (declared in the public header). Versions 1 and 2 of the
// option records are common prefixes of version 3.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_records.h"
#include "pyl/pyl_types.h"

static_assert(offsetof(PYLPUTOPT_2, CorrelId) == offsetof(PYLPUTOPT_1, CorrelId));
static_assert(offsetof(PYLPUTOPT, ErrorProfile) == offsetof(PYLPUTOPT_2, ErrorProfile));
static_assert(offsetof(PYLGETOPT_2, Signal) == offsetof(PYLGETOPT_1, Signal));
static_assert(offsetof(PYLGETOPT, ErrorProfile) == offsetof(PYLGETOPT_2, ErrorProfile));
