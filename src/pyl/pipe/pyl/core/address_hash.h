// Where the open-addressed tables of block addresses start probing for an
// address: blocks are at least 16 bytes apart, so the low bits say nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pyl {

inline size_t addressProbeStart(uintptr_t address, size_t mask) {
  return static_cast<size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace pyl
