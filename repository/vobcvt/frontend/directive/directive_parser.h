// The directive parser: COPY and *INCLURE statements met inside a
// REPLACING pass, which the main parser must not see. It reads the rest of
// the statement from the scanner, builds the statement node, has the
// member opened and gives the scanner back the token it stopped at.
#pragma once

#include "tree/tree_nodes.h"

namespace vobcbl {

// Enters the identifiers of the functions without arguments and of the
// keyword functions; once per run, before the input is opened.
void init_directive_names();
// Parses the statement that the token (63 COPY or 13 INCLURE) began; returns
// the token it stopped at (the statement's period). Any other token parses
// nothing and gives back the token stored by the last statement.
int parse_directive(int token);
// The statements parsed here, newest first.
Tree directive_chain();
void set_directive_chain(Tree chain);

}  // namespace vobcbl
