/*
 * Turns a content model tree into a small deterministic automaton whose symbols are the distinct
 * element and wildcard leaves of the tree. The builder walks the tree recursively and hands back
 * each subtree as a pair of state numbers, while all subtrees share one list of moves and one list
 * of entries. Sets of these states then become the numbered states of the result, and a last pass
 * merges the equivalent ones. The size limits are checked on the way, so the output is meaningful
 * only when the result is true.
 */
#include "reorder/leaf_automaton.h"

#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/util/QName.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "zemdom/schema_content.h"

using XercesContentNode = xercesc::ContentSpecNode;
using Kind = ZemContentSpecKind;

namespace {

// Input that leads from start to end matches the subtree. Both are indices into moves, so they
// survive its reallocation.
struct Fragment {
  int32_t start;
  int32_t end;
};

class NfaBuilder {
 public:
  NfaBuilder(bool isDtd, std::vector<ZemDFAModel::Entry>& entries)
      : m_isDtd(isDtd), m_entries(entries) {}

  struct Move {
    int32_t symbol;  // -1: empty move
    int32_t target;
  };
  std::vector<std::vector<Move>> moves;
  bool tooLarge = false;

  int32_t newState() {
    // The state is added even past the limit, so the returned index stays valid for link. The flag
    // is what ends the expansion and makes the build fail.
    if (moves.size() >= ZemLeafAutomaton::kMaxNfaStates) tooLarge = true;
    moves.emplace_back();
    return static_cast<int32_t>(moves.size() - 1);
  }
  void link(int32_t from, int32_t symbol, int32_t to) { moves[from].push_back({symbol, to}); }

  Fragment empty() {
    const int32_t state = newState();
    return {state, state};
  }

  Fragment build(const XercesContentNode* node, int depth) {
    // A missing node matches empty input. Nesting beyond 500 levels counts as too large, which
    // bounds the recursion.
    if (!node || tooLarge || depth > 500) {
      tooLarge = tooLarge || depth > 500;
      return empty();
    }
    const int type = node->getType();
    if (Kind::isRepetition(type)) {
      // The operators become bounds: ? gives 0 to 1, * gives 0 to -1 and + gives 1 to -1, where -1
      // means no upper bound.
      const bool optional = type != XercesContentNode::OneOrMore;
      const bool repeated = type != XercesContentNode::ZeroOrOne;
      return occur([&] { return build(node->getFirst(), depth + 1); }, optional ? 0 : 1,
                   repeated ? -1 : 1);
    }
    // DTD content expresses repetition through the operator nodes handled above, so its other
    // nodes count exactly once. Schema nodes carry their own bounds.
    return occur([&] { return buildOnce(node, depth); }, m_isDtd ? 1 : node->getMinOccurs(),
                 m_isDtd ? 1 : node->getMaxOccurs());
  }

 private:
  // The node without its own occurrence bounds.
  Fragment buildOnce(const XercesContentNode* node, int depth) {
    const int type = node->getType();
    if (type == XercesContentNode::Leaf ||
        (Kind::isWildcard(type) && type != XercesContentNode::Any_NS_Choice)) {
      const int32_t symbol = entryOf(*node);
      // Character data and nameless leaves have no symbol, so they match without consuming a
      // child.
      if (symbol < 0) return empty();
      const Fragment fragment{newState(), newState()};
      link(fragment.start, symbol, fragment.end);
      return fragment;
    }
    if (Kind::isSequence(type)) {
      const Fragment first = build(node->getFirst(), depth + 1);
      if (!node->getSecond()) return first;
      const Fragment second = build(node->getSecond(), depth + 1);
      link(first.end, -1, second.start);
      return {first.start, second.end};
    }
    if (type == XercesContentNode::All) {
      // Any order: each member any number of times, a superset of the
      // orders the group admits.
      const Fragment loop = empty();
      // Members leave from the loop state and return to it. A group of a and b thus accepts "b a",
      // but also "a a" and nothing at all.
      for (const XercesContentNode* member : {node->getFirst(), node->getSecond()}) {
        if (!member) continue;
        const Fragment inner = build(member, depth + 1);
        link(loop.start, -1, inner.start);
        link(inner.end, -1, loop.start);
      }
      return loop;
    }
    // Choice, the namespace-list choice and anything else with operands.
    const Fragment fragment{newState(), newState()};
    for (const XercesContentNode* branch : {node->getFirst(), node->getSecond()}) {
      if (!branch) continue;
      const Fragment inner = build(branch, depth + 1);
      link(fragment.start, -1, inner.start);
      link(inner.end, -1, fragment.end);
    }
    return fragment;
  }

  // Calls make once per copy, because each copy needs states of its own. For 2 to 4, two copies
  // are chained as mandatory and two optional ones follow, each with a way out to the end in front
  // of it, so input may stop after 2, 3 or 4.
  template <typename Make>
  Fragment occur(Make make, int32_t min, int32_t max) {
    if (min == 1 && max == 1) return make();
    const bool unbounded = max < 0 || max > ZemLeafAutomaton::kLargeMax;
    min = std::max(min, 0);  // a large minimum ends at the state limit
    Fragment all = empty();
    for (int32_t i = 0; i < min && !tooLarge; ++i) {
      const Fragment copy = make();
      link(all.end, -1, copy.start);
      all.end = copy.end;
    }
    // One more copy hangs as a loop on the end of the mandatory ones, so + becomes one copy
    // followed by any number of repeats.
    if (unbounded) {
      const Fragment copy = make();
      const int32_t end = newState();
      link(all.end, -1, copy.start);
      link(copy.end, -1, all.end);
      link(all.end, -1, end);
      all.end = end;
      return all;
    }
    const int32_t end = newState();
    for (int32_t i = min; i < max && !tooLarge; ++i) {
      link(all.end, -1, end);
      const Fragment copy = make();
      link(all.end, -1, copy.start);
      all.end = copy.end;
    }
    link(all.end, -1, end);
    all.end = end;
    return all;
  }

  // Returns the table column of a leaf, or -1 when there is nothing to match. Leaves that agree in
  // type, namespace and name share an entry, so the copies made by occur do not add symbols.
  int32_t entryOf(const XercesContentNode& node) {
    const xercesc::QName* element = node.getElement();
    ZemDFAModel::Entry entry;
    // The mask folds the lax and skip forms of a wildcard onto its base type, so they share one
    // symbol.
    entry.type = node.getType() == XercesContentNode::Leaf ? 0 : node.getType() & 0x0F;
    entry.uri = element ? element->getURI() : 0;
    if (entry.type == 0) {
      if (!element || entry.uri == xercesc::XMLElementDecl::fgPCDataElemId) return -1;
      const XMLCh* name = m_isDtd ? element->getRawName() : element->getLocalPart();
      entry.name = name ? name : u"";
      if (entry.name.empty()) return -1;
    }
    if (entry.type == XercesContentNode::Any) entry.uri = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
      const ZemDFAModel::Entry& known = m_entries[i];
      if (known.type == entry.type && known.uri == entry.uri && known.name == entry.name)
        return static_cast<int32_t>(i);
    }
    m_entries.push_back(entry);
    return static_cast<int32_t>(m_entries.size() - 1);
  }

  bool m_isDtd;
  std::vector<ZemDFAModel::Entry>& m_entries;
};

using StateSet = std::vector<int32_t>;

// Adds the states reachable by empty moves. The result is sorted and free of duplicates, so equal
// sets meet as one map key and the final state can be found by binary search.
StateSet closure(const NfaBuilder& nfa, StateSet states) {
  std::set<int32_t> seen(states.begin(), states.end());
  std::vector<int32_t> pending(states.begin(), states.end());
  while (!pending.empty()) {
    const int32_t state = pending.back();
    pending.pop_back();
    for (const auto& move : nfa.moves[state])
      if (move.symbol < 0 && seen.insert(move.target).second) pending.push_back(move.target);
  }
  return StateSet(seen.begin(), seen.end());
}

// Merges equivalent states (Moore's refinement), keeping the start state 0.
void minimize(ZemLeafAutomaton& automaton) {
  const size_t states = automaton.table.size();
  std::vector<int32_t> block(states);
  for (size_t s = 0; s < states; ++s) block[s] = automaton.final[s] ? 1 : 0;
  // Each pass splits blocks by where their moves lead. The old block is part of the signature, so
  // split blocks never rejoin and an unchanged count means the partition is stable. For a | b, the
  // states after a and after b are both final and have no moves, so three states become two.
  for (size_t blocks = 0;;) {
    std::map<std::pair<int32_t, std::vector<int32_t>>, int32_t> signatures;
    std::vector<int32_t> refined(states);
    for (size_t s = 0; s < states; ++s) {
      std::vector<int32_t> targets;
      for (int32_t target : automaton.table[s]) targets.push_back(target < 0 ? -1 : block[target]);
      auto [it, added] = signatures.emplace(std::make_pair(block[s], std::move(targets)),
                                            static_cast<int32_t>(signatures.size()));
      refined[s] = it->second;
    }
    block = std::move(refined);
    if (signatures.size() == blocks) break;
    blocks = signatures.size();
  }
  // Number the blocks in order of first state, so the start stays 0.
  std::map<int32_t, int32_t> number;
  for (size_t s = 0; s < states; ++s) number.emplace(block[s], static_cast<int32_t>(number.size()));
  std::vector<std::vector<int32_t>> table(number.size());
  std::vector<bool> final(number.size());
  for (size_t s = 0; s < states; ++s) {
    const int32_t merged = number[block[s]];
    std::vector<int32_t> row;
    for (int32_t target : automaton.table[s])
      row.push_back(target < 0 ? -1 : number[block[target]]);
    // States of one block have equal rows and flags by now, so overwriting changes nothing.
    table[merged] = std::move(row);
    final[merged] = automaton.final[s];
  }
  automaton.table = std::move(table);
  automaton.final = std::move(final);
}

}  // namespace

bool zemBuildLeafAutomaton(const XercesContentNode* contentNode, bool isDtd,
                           ZemLeafAutomaton& automaton) {
  NfaBuilder nfa(isDtd, automaton.entries);
  const Fragment whole = contentNode ? nfa.build(contentNode, 0) : nfa.empty();
  if (nfa.tooLarge) return false;
  const size_t symbols = automaton.entries.size();
  std::map<StateSet, int32_t> known;
  std::vector<StateSet> pending;
  const StateSet start = closure(nfa, {whole.start});
  known[start] = 0;
  pending.push_back(start);
  automaton.table.clear();
  automaton.final.clear();
  // pending grows inside the loop, hence the index and the copied set. A set's position here
  // equals its number in known, so the rows are appended in state order.
  for (size_t next = 0; next < pending.size(); ++next) {
    const StateSet current = pending[next];
    std::vector<int32_t> row(symbols, -1);
    for (size_t symbol = 0; symbol < symbols; ++symbol) {
      StateSet targets;
      for (int32_t state : current)
        for (const auto& move : nfa.moves[state])
          if (move.symbol == static_cast<int32_t>(symbol)) targets.push_back(move.target);
      if (targets.empty()) continue;
      const StateSet target = closure(nfa, targets);
      auto [it, added] = known.emplace(target, static_cast<int32_t>(known.size()));
      if (added) {
        // The number of subsets can far exceed the number of builder states, so they have a limit
        // of their own.
        if (known.size() > ZemLeafAutomaton::kMaxStates) return false;
        pending.push_back(target);
      }
      row[symbol] = it->second;
    }
    automaton.table.push_back(std::move(row));
    automaton.final.push_back(std::binary_search(current.begin(), current.end(), whole.end));
  }
  minimize(automaton);
  return true;
}
