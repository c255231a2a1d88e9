// The service definition a put names.
#pragma once

#include <cstdint>

inline constexpr uint32_t PYLSERVICE_SIGNATURE = 0x4F5A5356;
inline constexpr int PYL_NAME_FIELD = 133;  // 132 characters and a terminator

struct PYLSERVICE {
  uint32_t Signature;  // PYLSERVICE_SIGNATURE
  uint32_t Version;    // 1
  char Name[PYL_NAME_FIELD];
  uint32_t Options;
};
