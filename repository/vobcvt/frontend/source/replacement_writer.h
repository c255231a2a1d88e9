// Operands written back as source text into the REPLACING file, with the
// output line and column kept as the text goes out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "tree/tree_nodes.h"

namespace vobcbl {

struct ReplacementOutput {
  std::FILE* out = nullptr;
  uint32_t line = 1;
  uint16_t column = 1;
  // Writes text; a line end moves to column 1 of the next line.
  void write(std::string_view text);
};

// Writes an operand (a name, literal, qualification, expression, subscript,
// function call, reference modifier or pseudo-text) as source text. Blanks
// stand between subscripts, arguments and around operators, so the text
// scans back as the same tokens.
void WriteReplacementText(ReplacementOutput& output, Tree operand);

}  // namespace vobcbl
