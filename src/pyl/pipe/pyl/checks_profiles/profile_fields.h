// Field-mask bits of the profile records: one bit for each attribute the
// profile entry holds.
#pragma once

#include <cstdint>

#include "pyl/pyl_profiles.h"

// Put profile.
inline constexpr uint32_t PYLPUTPROF_OPTIONS = 0x1;
inline constexpr uint32_t PYLPUTPROF_PRIORITY = 0x2;
inline constexpr uint32_t PYLPUTPROF_PERSISTENCE = 0x4;
inline constexpr uint32_t PYLPUTPROF_FORMAT = 0x8;
inline constexpr uint32_t PYLPUTPROF_FORMAT_NAME = 0x10;
inline constexpr uint32_t PYLPUTPROF_FEEDBACK = 0x20;
inline constexpr uint32_t PYLPUTPROF_EXPIRY = 0x40;
inline constexpr uint32_t PYLPUTPROF_CODEPAGE = 0x80;
inline constexpr uint32_t PYLPUTPROF_ENCODING = 0x100;
inline constexpr uint32_t PYLPUTPROF_TRANSTYPE = 0x200;
inline constexpr uint32_t PYLPUTPROF_ERROR_PROFILE = 0x400;
inline constexpr uint32_t PYLPUTPROF_MSG_DATA = 0x800;
inline constexpr uint32_t PYLPUTPROF_TAG_DATA = 0x1000;
inline constexpr uint32_t PYLPUTPROF_PSOPTIONS = 0x2000;
inline constexpr uint32_t PYLPUTPROF_SUBJECT_STYLE = 0x4000;
inline constexpr uint32_t PYLPUTPROF_SUBJECT = 0x8000;

// Get profile.
inline constexpr uint32_t PYLGETPROF_OPTIONS = 0x1;
inline constexpr uint32_t PYLGETPROF_WAITLEN = 0x2;
inline constexpr uint32_t PYLGETPROF_TRANSTYPE = 0x4;
inline constexpr uint32_t PYLGETPROF_ERROR_PROFILE = 0x8;
inline constexpr uint32_t PYLGETPROF_SUBJECT_STYLE = 0x4000;

// Initialisation profile; the profile names' bits are 0x20 << their index.
inline constexpr uint32_t PYLINITMASK_OPTIONS = 0x1;
inline constexpr uint32_t PYLINITMASK_OPTIONS_MASK = 0x2;
inline constexpr uint32_t PYLINITMASK_ELEMENT_TYPE = 0x4;
inline constexpr uint32_t PYLINITMASK_ELEMENT_NAME = 0x8;
inline constexpr uint32_t PYLINITMASK_MODEL_QUEUE = 0x10;

// The initialisation profile's default profile name of that index, or
// null when its mask bit is clear.
inline const char* initProfileName(const PYLINITPROFILE& profile, uint32_t index) {
  return (profile.FieldMask & (0x20u << index)) ? profile.ProfileNames[index] : nullptr;
}
