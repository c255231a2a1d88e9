// What the directive parser's actions and decisions share.
#pragma once

#include "support/position.h"
#include "tree/tree_nodes.h"

namespace vobcbl::directive {

struct State {
  tIdent argcount = 0, current_date = 0, when_compiled = 0, length = 0, random = 0;
  tPosition start;      // of the COPY or INCLURE token
  Tree chain = NoTree;  // the statements parsed here, newest first
  Tree last = NoTree;   // the statement parsed last
  int give_back = 0;
};

State& state();

// Trial sub-grammars, numbered after the three goals.
constexpr int kTrialOfInName = 3;
constexpr int kTrialOfInQualifier = 4;
constexpr int kTrialRefMod = 5;

}  // namespace vobcbl::directive
