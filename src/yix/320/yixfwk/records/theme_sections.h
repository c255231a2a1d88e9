// Walks a stored theme (a theme-query result: a 16-byte header whose third
// word counts the sections, then sections of a 16-byte header and data
// padded to 4 bytes) without reading past its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace yixfwk {

struct ThemeSection {
  uint32_t type = 0;
  const uint8_t* data = nullptr;
  uint32_t length = 0;
};

// True when every section the header counts lies within the bytes; an
// empty theme is well formed.
bool themeIsWellFormed(const uint8_t* bytes, size_t size);

// The first section of the type, among those the header counts.
std::optional<ThemeSection> findThemeSection(const uint8_t* bytes, size_t size, uint32_t type);

}  // namespace yixfwk
