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
  // The field slots of the communication description being read (11 for
  // INPUT, 5 for OUTPUT, 6 for I-O) and the OUTPUT destination table.
  NameSlot cd_slots[11];
  int32_t cd_table = 0;
  tPosition cd_table_pos, cd_table_end;
  Tree cd_indexes = NoTree;
};

// Trial sub-grammars of the main grammar, numbered after its goal.
constexpr int kTrialRelationAfterParen = 1;
constexpr int kTrialRefModifier = 2;

State& state();

}  // namespace vobcbl::grammar
