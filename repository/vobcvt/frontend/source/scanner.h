// The token scanner: turns the text of the source reader into the
// terminals of the copybook grammar. Longest match; where two rules match
// the same text the rule listed first in the scanner wins.
#pragma once

#include <cstdint>

#include "support/position.h"
#include "tree/tree_nodes.h"

namespace vobcbl {

// The attribute of a token.
struct tScanAttribute {
  tPosition Position;     // first character
  tPosition EndPosition;  // last character
  uint8_t replaced = 0;   // set by REDEFINES prefix mode
  char character = 0;     // of an illegal_character token
  uint32_t value1 = 0;    // identifier or string, by token
  uint32_t value2 = 0;
  uint16_t level_shift = 0;  // of a level_number token
  Tree lines = NoTree;       // text lines of an EXEC block
};

// The attribute of the token NextToken returned last.
extern tScanAttribute Attribute;

// Longest literal, pseudo-text, EXEC line or NOTE text kept; more is dropped.
constexpr std::size_t kMaxTokenText = 4096;

void StartScanner(bool free_format);
void StopScanner();
void ResetScanner();
// The next token code (0 at the end of input), its attribute in Attribute.
int NextToken();
// Fills the attribute of a token that the parser's repair inserts.
void DefaultAttribute(int code, tScanAttribute& attribute);

void EnterCopyStatementMode();
void LeaveCopyStatementMode();
void EnterPseudoTextMode();
void EnterRedefinesPrefixMode();
// At the end of the member that started a REPLACING pass: the next token
// is the end of the region.
void EnterEndOfMemberMode();

// The comment lines met since the list was last taken (text elements,
// newest first, ended by notext).
Tree pending_comments();
void set_pending_comments(Tree list);

}  // namespace vobcbl
