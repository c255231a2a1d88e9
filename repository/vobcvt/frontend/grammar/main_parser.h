// The main parser: reads a copybook (a bare list of data description
// entries with the directing statements between them) into the syntax tree
// and declares every entry as it is reduced.
#pragma once

#include "tree/tree_nodes.h"

namespace vobcbl {

// Makes the predeclared identifiers, the empty pending comment list and the
// empty statement node; forgets the tree of an earlier parse.
void BeginParser();
// Parses the source that the scanner reads up to its end; the number of
// syntax errors. The run sequence passes start symbol 2, the entry list;
// other start symbols are refused as a fatal parser error.
int Parse(int start_symbol = 2);
// The data_division node the last parse built, or NoTree.
Tree tree_root();

}  // namespace vobcbl
