// The application definition the initialise calls take. Versions are told
// apart by the version word; version 1 is a common prefix of the current
// layout, version 2 differs from version 3 only in the inline-service data
// handles, which it does not hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_records.h"
#include "pyl/pyl_types.h"

inline constexpr uint32_t PYLAPPDEF_VERSION_1 = 1;
inline constexpr uint32_t PYLAPPDEF_VERSION_2 = 2;
inline constexpr uint32_t PYLAPPDEF_VERSION_3 = 3;
inline constexpr uint32_t PYLAPPOPT_FROM_PROFILE = 0x40000000;

// Element type that the initialisation profile decides.
inline constexpr int32_t PYL_ELEMENT_FROM_PROFILE = PYL_APPTYPE_UNKNOWN;

static_assert(offsetof(PYLAPPDEF, Options) == offsetof(PYLAPPDEF_1, Options));
