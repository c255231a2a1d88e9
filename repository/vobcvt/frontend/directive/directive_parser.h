// The directive parser: COPY, *INCLURE and REPLACE statements, for the
// main parser and for a REPLACING pass. It reads the rest of
// the statement from the scanner, builds the statement node, has the
// member opened and gives the scanner back the token it stopped at.
#pragma once

#include "tree/tree_nodes.h"

namespace vobcbl {

// Enters the identifiers of the functions without arguments and of the
// keyword functions; once per run, before the input is opened.
void init_directive_names();
// Parses the statement that the token (63 COPY, 13 INCLURE or 211 REPLACE)
// began; returns the token it stopped at (the statement's period). A REPLACE
// statement starts a REPLACING pass over the rest of the source. Any other token parses
// nothing and gives back the token stored by the last statement.
int parse_directive(int token);
// The statement node of the last parse_directive; NoTree when it built none.
Tree last_directive();
// The statements parsed here, newest first.
Tree directive_chain();
void set_directive_chain(Tree chain);

}  // namespace vobcbl
