// What the open-addressed tables of block addresses share: the marks of an
// entry that holds no address, and where the probe for an address starts
// (blocks are at least 16 bytes apart, so the low bits say nothing).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pyl {

inline constexpr uintptr_t kEmptyEntry = 0;
inline constexpr uintptr_t kRemovedEntry = 1;  // no block starts at address 1

inline size_t addressProbeStart(uintptr_t address, size_t mask) {
  return static_cast<size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace pyl
