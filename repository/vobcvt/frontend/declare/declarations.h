// The declarations of a data division: one decl node per described item,
// nested as the levels say, hashed by name, and the check that resolves
// every data-name reference of the tree to one of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "source/scanner.h"
#include "tree/tree_nodes.h"

namespace vobcbl {

// Empties the hash and the level stack and makes the root declaration.
void init_declarations();
// Head of the top-level chain: the root declaration (level 0) first.
Tree globals();
// Section code of the entries being declared (5 data, 9 communication,
// 10 report).
void set_section_code(uint16_t section);
uint16_t section_code();
// Turns the reports of the stage on or off (duplicates, undeclared and
// ambiguous names).
void set_declaration_reports(bool on);

// Enters an item: level as the parser gives it, its name token, its entry
// node and the end of the last token read.
Tree declare(uint16_t level, const tScanAttribute& name, Tree entry, tPosition last_end);
// The newest declaration of ident, or none; candidates() holds all found.
Tree lookup(tIdent ident);
// The declaration of ident below qualifier (direct members first, then
// depth first), or none.
Tree lookup_qualified(tIdent ident, Tree qualifier);
// Declarations found by the last lookup (at most kMaxCandidates).
std::size_t candidate_count();
Tree candidate(std::size_t i);
// Resolves every reference in the sub-tree of node.
void check_names(Tree node);

constexpr std::size_t kLevelStackSize = 52;
constexpr std::size_t kMaxCandidates = 16;
// Deepest expression nesting the check descends into.
constexpr int kMaxCheckDepth = 1000;

}  // namespace vobcbl
