// Offsets in a map text as lines and columns, both from 1.
#pragma once
#include <cstdint>

struct ZemMpLineCol {
  int32_t line;
  int32_t column;
};

// Walks the first `offset` units: U+000A starts a new line, every other unit
// is one column. A text that ends (U+0000) before the offset gives -1, -1.
ZemMpLineCol zemPosToLineCol(const char16_t* text, int32_t offset);
