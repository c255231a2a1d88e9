// A theme id as three integers, ordered as its bytes are: maps keyed by
// theme compare words instead of calling memcmp at every step.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>

#include "hozbase/text_fields.h"

namespace hoz {

struct ThemeKey {
  uint64_t high = 0;
  uint64_t middle = 0;
  uint64_t low = 0;
  auto operator<=>(const ThemeKey&) const = default;

  static ThemeKey Of(const unsigned char* theme) {
    return ThemeKey{wordAt(theme), wordAt(theme + 8), wordAt(theme + 16)};
  }
  // Above every key of real bytes' order (all bytes 0xFF) or equal to it.
  static ThemeKey Highest() { return ThemeKey{UINT64_MAX, UINT64_MAX, UINT64_MAX}; }

 private:
  // Most significant byte first, so the integers sort as the bytes do.
  static uint64_t wordAt(const unsigned char* at) {
    uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
  }
};
static_assert(kThemeIdBytes == 24, "a theme id is three words");

}  // namespace hoz
