// Filling a report row field by field: 32-bit little-endian numbers and
// blank-padded texts at their offsets, never past the row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hozbase/time_value.h"

namespace hoz {

template <size_t RowBytes>
class RowBuilder {
 public:
  RowBuilder() {
    for (auto& byte : bytes) byte = ' ';
  }
  // The text up to its NUL or the limit, blank padded to the width.
  void Text(size_t offset, size_t width, const char* text, size_t limit = SIZE_MAX) {
    if (offset > RowBytes || width > RowBytes - offset) return;
    size_t i = 0;
    for (; text && i < width && i < limit && text[i]; ++i) bytes[offset + i] = text[i];
    for (; i < width; ++i) bytes[offset + i] = ' ';
  }
  void Number(size_t offset, int64_t value) {
    if (offset > RowBytes || 4 > RowBytes - offset) return;
    const uint32_t word = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((word >> (8 * i)) & 0xFF);
  }
  void Stamp(size_t offset, TimeValue time) {
    if (offset > RowBytes || 16 > RowBytes - offset) return;
    FormatTimeStamp16(bytes + offset, time);
  }
  void Blanks(size_t offset, size_t width) { Text(offset, width, ""); }
  const char* Data() const { return bytes; }

 private:
  char bytes[RowBytes];
};

}  // namespace hoz
