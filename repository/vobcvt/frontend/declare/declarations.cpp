/*
 * Builds the declaration tree of a COBOL data division from items that arrive in source order, and
 * finds names in it. One static state holds a level stack, in which each slot stands for a chain
 * of siblings; declare picks the slot from the level number, links the node there and enters it in
 * the name hash. init_declarations must run first, as it makes the root and slot 0. lookup leaves
 * its matches in the same state, where candidate_count and candidate read them.
 */
#include "declare/declarations.h"

#include <array>

#include "names/keyword_table.h"
#include "support/idents.h"
#include "support/messages.h"

namespace vobcbl {
namespace {

// An open chain: the level of its items and the newest node on it. With NoTree as last, the next
// node becomes the first child of the item one slot up.
struct LevelEntry {
  int level = 0;
  Tree last = NoTree;
};

struct State {
  Tree root = NoTree;
  std::array<LevelEntry, kLevelStackSize> stack{};
  // Index of the slot in use; the parent of its items is stack[depth - 1].last.
  std::size_t depth = 0;
  int last_level = 1;
  std::array<Tree, kMaxCandidates> candidates{};
  std::size_t candidate_count = 0;
  tIdent filler = no_ident;
  std::array<tIdent, 3> rms{};  // RMS-STS, RMS-STV, RMS-FILENAME
  uint16_t section = 0;
  bool reports = false;
};

State& state() {
  static State s;
  return s;
}

n_decl* as_decl(Tree t) { return as<n_decl>(t, k_decl); }

// The first declaration named ident in the chain from first on.
Tree find_sibling(Tree first, tIdent ident) {
  for (Tree d = first; d != NoTree; d = as_decl(d)->next)
    if (as_decl(d)->ident == ident) return d;
  return NoTree;
}

void report_duplicate(n_decl* decl, Tree previous) {
  if (!state().reports) return;
  report_text("name multiply declared", kError, decl->pos, MessageInfo::of_ident(decl->ident));
  report_text("previous declaration", kInformation, decl->pos,
              MessageInfo::of_position(as_decl(previous)->pos));
}

// Moves the level stack for an ordinary level L.
void place_level(int level) {
  State& s = state();
  // An equal level changes nothing, so the item joins the current chain.
  if (level < s.last_level) {
    if (s.depth > 0) --s.depth;
    while (s.depth > 0 && level < s.stack[s.depth].level) --s.depth;
    // The level lies between two open ones. Only the level of the deeper slot is changed and its
    // last node stays: after 05 A and 10 B, an item 07 C pops to slot 1, returns to slot 2 and
    // follows B.
    if (level > s.stack[s.depth].level && s.depth + 1 < kLevelStackSize) {
      ++s.depth;
      s.stack[s.depth].level = level;
    }
    s.last_level = level;
  } else if (level > s.last_level) {
    // Deeper than the stack holds: the entry stays a sibling of the last.
    if (s.depth + 1 < kLevelStackSize) {
      ++s.depth;
      s.stack[s.depth] = LevelEntry{level, NoTree};
    } else {
      s.stack[s.depth].level = level;
    }
    s.last_level = level;
  }
}

}  // namespace

void init_declarations() {
  State& s = state();
  clear_decl_hash();
  s.stack.fill(LevelEntry{});
  s.filler = make_ident("FILLER");
  s.rms = {make_ident("RMS-STS"), make_ident("RMS-STV"), make_ident("RMS-FILENAME")};
  s.root = make_decl(NoTree, no_ident, no_position, no_position, no_position, 0, NoTree, NoTree,
                     NoTree, NoTree, 0);
  // With the root as last node, the first 01 item is chained behind it and does not become its
  // child.
  s.stack[0] = LevelEntry{1, s.root};
  s.depth = 0;
  s.last_level = 1;
  s.candidate_count = 0;
  s.section = 0;
}

Tree globals() { return state().root; }
void set_section_code(uint16_t section) { state().section = section; }
uint16_t section_code() { return state().section; }
void set_declaration_reports(bool on) { state().reports = on; }

Tree declare(uint16_t level, const tScanAttribute& name, Tree entry, tPosition last_end) {
  State& s = state();
  Tree node = make_decl(NoTree, name.value1, name.Position, name.EndPosition, last_end, level,
                        NoTree, NoTree, entry, NoTree, s.section);
  n_decl* decl = as_decl(node);
  insert_decl(node);
  // Implicit declarations go in front of the top-level chain and leave the level stack alone, so
  // they can be added at any time.
  if (level == 0) {
    decl->next = s.root;
    s.root = node;
    return node;
  }
  bool has_parent = true;
  if (level == 1) {
    // In the communication section an 01 record belongs below the last top-level entry, hence slot
    // 1; a fresh chain starts only when coming from slot 0.
    if (s.section == 9) {
      if (s.depth == 0) s.stack[1] = LevelEntry{1, NoTree};
      s.depth = 1;
    } else {
      s.depth = 0;
    }
    s.last_level = 1;
  } else if (level == 66) {
    // A 66 item joins the direct members of the record, however deep the item before it was.
    if (s.depth == 0) s.stack[1] = LevelEntry{66, NoTree};
    s.depth = 1;
  } else if (level == 77 || level == 78) {
    s.depth = 0;
    s.last_level = 1;
    has_parent = false;
  } else if (level == 95 || level == 96) {
    s.depth = 0;
    has_parent = false;
  } else {
    place_level(level);
  }
  if (has_parent && s.depth > 0) decl->parent = s.stack[s.depth - 1].last;
  LevelEntry& here = s.stack[s.depth];
  if (here.last == NoTree) {
    Tree above = s.depth > 0 ? s.stack[s.depth - 1].last : NoTree;
    if (above != NoTree) as_decl(above)->children = node;
    here.last = node;
    return node;
  }
  // The node is not linked yet, so the search cannot find the node itself. A duplicate is reported
  // but still linked.
  if (decl->ident != no_ident && decl->ident != s.filler) {
    Tree first = s.depth > 0 && decl->parent != NoTree ? as_decl(decl->parent)->children : s.root;
    if (Tree previous = find_sibling(first, decl->ident)) report_duplicate(decl, previous);
  }
  as_decl(here.last)->next = node;
  here.last = node;
  return node;
}

Tree lookup(tIdent ident) {
  State& s = state();
  if (ident == no_ident) return NoTree;
  s.candidate_count = 0;
  for (Tree d = decl_bucket(ident); d != NoTree && s.candidate_count < kMaxCandidates;
       d = as_decl(d)->hash_next)
    if (as_decl(d)->ident == ident) s.candidates[s.candidate_count++] = d;
  return s.candidate_count > 0 ? s.candidates[0] : NoTree;
}

std::size_t candidate_count() { return state().candidate_count; }
Tree candidate(std::size_t i) {
  return i < state().candidate_count ? state().candidates[i] : NoTree;
}

namespace {

// Depth first below d: each member, then its own members.
Tree search_below(Tree d, tIdent ident, int depth) {
  // Ends the descent beyond depth 104, twice the stack size.
  if (depth > static_cast<int>(kLevelStackSize) * 2) return NoTree;
  for (Tree m = as_decl(d)->children; m != NoTree; m = as_decl(m)->next) {
    if (as_decl(m)->ident == ident) return m;
    if (Tree found = search_below(m, ident, depth + 1)) return found;
  }
  return NoTree;
}

}  // namespace

Tree lookup_qualified(tIdent ident, Tree qualifier) {
  n_decl* q = as_decl(qualifier);
  if (!q || ident == no_ident) return NoTree;
  // Without this step, a deeper match below an earlier member would win over a direct member.
  if (Tree direct = find_sibling(q->children, ident)) return direct;
  if (Tree below = search_below(qualifier, ident, 0)) return below;
  // The file status fields of the dialects that have them qualify as
  // members of any file.
  const State& s = state();
  const bool rms = ident == s.rms[0] || ident == s.rms[1] || ident == s.rms[2];
  // The qualifier is ignored for these names, and the candidates are overwritten as by any lookup.
  if (rms && (dialect_set() & kDialectRmsFields) != 0) return lookup(ident);
  return NoTree;
}

}  // namespace vobcbl
