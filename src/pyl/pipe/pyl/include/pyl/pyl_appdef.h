// The application definition the initialise calls take. Versions are told
// apart by the version word; version 1 is a common prefix of the current
// layout, version 2 differs from version 3 only in the inline-service data
// handles, which it does not hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_types.h"

struct PYLSECDEF;

inline constexpr uint32_t PYLAPPDEF_SIGNATURE = 0x4F5A4144;  // "OZAD"
inline constexpr uint32_t PYLAPPDEF_VERSION_1 = 1;
inline constexpr uint32_t PYLAPPDEF_VERSION_2 = 2;
inline constexpr uint32_t PYLAPPDEF_VERSION_3 = 3;

// Application options.
inline constexpr uint32_t PYLAPPOPT_EXCLUSIVE = 0x01;
inline constexpr uint32_t PYLAPPOPT_NONTRANSACTIONAL = 0x02;
inline constexpr uint32_t PYLAPPOPT_MQ_TRANSACTION = 0x04;
inline constexpr uint32_t PYLAPPOPT_FASTPATH = 0x08;
inline constexpr uint32_t PYLAPPOPT_ROLLBACK_AT_END = 0x10;
inline constexpr uint32_t PYLAPPOPT_FROM_PROFILE = 0x40000000;

// Element type that the initialisation profile decides.
inline constexpr int32_t PYL_ELEMENT_FROM_PROFILE = 6;

struct PYLAPPDEF_1 {
  uint32_t Signature;  // PYLAPPDEF_SIGNATURE
  uint32_t Version;    // 1
  char Name[PYL_TEXT_FIELD];
  PYLSECDEF* pSecurity;
  uint32_t Options;  // PYLAPPOPT_...
};

// The current application definition, version 3 (version 2 ends after
// InitProfile).
struct PYLAPPDEF {
  uint32_t Signature;
  uint32_t Version;
  char Name[PYL_TEXT_FIELD];
  PYLSECDEF* pSecurity;
  uint32_t Options;
  char ModelQ[PYL_TEXT_FIELD];
  char InitProfile[PYL_TEXT_FIELD];
  HPYLILS hToILS;
  HPYLILS hFromILS;  // out
};
using PYLAPPDEF_3 = PYLAPPDEF;

static_assert(offsetof(PYLAPPDEF, Options) == offsetof(PYLAPPDEF_1, Options));
