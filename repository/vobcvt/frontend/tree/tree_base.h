// What every node of the copybook syntax tree is made of; the kinds
// themselves are written by tree_gen from node_kinds.def.
#pragma once

#include <cstdint>

#include "support/position.h"
#include "support/string_memory.h"

namespace vobcbl {

struct Node;
using Tree = Node*;
constexpr Tree NoTree = nullptr;

// One data name that a clause of a communication description gives.
struct NameSlot {
  tIdent ident = no_ident;
  tPosition pos;
  tIdent spelling = no_ident;
  tPosition end;
};

struct Node {
  uint8_t Kind;
  uint16_t mark;
};

}  // namespace vobcbl
