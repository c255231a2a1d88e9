// Little-endian words of the records other programs read byte for byte:
// written and read one by one, never through a structure laid over
// caller bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pyl {

inline uint32_t loadWord(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

inline void storeWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

constexpr uint64_t roundUp4(uint64_t value) { return (value + 3) & ~uint64_t{3}; }

}  // namespace pyl
