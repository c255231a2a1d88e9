// The process sleep of a pause of any length: saq's sleep takes 32-bit
// milliseconds, which a retry rate of some fifty days or more passes.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "saq/bss1.h"

inline void yixSleepWhole(std::chrono::milliseconds pause) {
  constexpr int64_t kLongest = UINT32_MAX;
  for (int64_t left = pause.count(); left > 0; left -= kLongest)
    BSS1_Sleep(static_cast<uint32_t>(std::min(left, kLongest)));
}
