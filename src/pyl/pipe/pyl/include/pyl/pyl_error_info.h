// The detailed error information of the calling thread's last call, as
// pylGetError hands it out.
#pragma once

#include <cstdint>

#include "pylxtra/pyl_error.h"

inline constexpr uint32_t PYLERRINFO_SIGNATURE = 0x594C4552;  // "YLER"

// Status word (PYLERRSTAT_MAIN, PYLERRSTAT_SUB) and the main and sub
// results. Their texts point into buffers of the thread context and stay
// valid until the thread records its next error.
struct PYLERRINFO_1 {
  uint32_t Signature;  // PYLERRINFO_SIGNATURE, set by the caller
  uint32_t Version;    // 1, set by the caller
  uint32_t Status;
  PYLSUBERRINFO_1 Main;
  PYLSUBERRINFO_1 Sub;
};
