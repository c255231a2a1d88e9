// What the main grammar's actions share during one parse.
#pragma once

#include <string>

#include "support/position.h"
#include "tree/tree_nodes.h"

namespace vobcbl::grammar {

struct State {
  Tree root = NoTree;
  Tree last_entry = NoTree;  // last element of the newest entry chain
  tPosition list_start;
  tIdent filler = no_ident;
  // The PICTURE string being collected: normalised and as written.
  std::string picture;
  std::string picture_written;
};

State& state();

}  // namespace vobcbl::grammar
