// Qualified names as lists, matched against the declarations.
#pragma once

#include "tree/tree_nodes.h"

namespace vobcbl {

// A name or a qualification (A OF B OF C) as the identifier list A, B, C;
// anything else is a fatal failure of the tree transformation.
Tree qualification2list(Tree reference);
// Matches a list with the outermost qualifier first against the chain of
// declarations from decl on; the declaration matched, object_mark() for an
// empty list, or none. Each matched list element gets its declaration.
Tree MatchQualifierList(Tree list, Tree decl);

}  // namespace vobcbl
