// What the directive parser's actions and decisions share.
#pragma once

#include "support/position.h"
#include "tree/tree_nodes.h"

namespace vobcbl::directive {

struct State {
  tIdent argcount = 0, current_date = 0, when_compiled = 0, length = 0, random = 0;
  tPosition start;      // of the COPY or INCLURE token
  Tree chain = NoTree;  // the statements parsed here, newest first
  int give_back = 0;
};

State& state();

// Trial sub-grammars, numbered after the two goals.
constexpr int kTrialOfInName = 2;
constexpr int kTrialOfInQualifier = 3;
constexpr int kTrialRefMod = 4;

}  // namespace vobcbl::directive
