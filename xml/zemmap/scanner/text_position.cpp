#include "scanner/text_position.h"

ZemMpLineCol zemPosToLineCol(const char16_t* text, int32_t offset) {
  ZemMpLineCol at{1, 1};
  if (text == nullptr || offset < 0) return {-1, -1};
  for (int32_t i = 0; i < offset; ++i) {
    if (text[i] == u'\0') return {-1, -1};
    if (text[i] == u'\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}
