// Operands of REPLACING clauses as word lists: the words of an operand in
// source order, each an expression_word over a name, integer, real, string
// or pseudo_text node, and the marks of the white space between them.
#pragma once

#include "tree/tree_nodes.h"

namespace vobcbl {

// The mark of a word that white space precedes in the source.
constexpr uint16_t kWhiteSpaceMark = 490;

// Makes the identifiers and texts of the words this module inserts.
void StartTrafo();
// The words of an operand (an expression tree, an expression list or a
// pseudo-text), in source order, ended by noexpression_l.
Tree ReplacingOperandWords(Tree operand);
// Marks every word that does not follow the word before it directly.
void compute_white_space(Tree words);

}  // namespace vobcbl
