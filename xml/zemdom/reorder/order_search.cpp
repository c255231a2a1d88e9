/*
 * Searches depth first, with backtracking, for a sequence of the collected children that the
 * automaton accepts. The caller adds the children in document order, then calls run once, and
 * rebuild only after REORDERED. Unplaced children form a linked list inside m_items, while m_stack
 * holds the placed ones with the state before each.
 */
#include "reorder/order_search.h"

ZemOrderSearch::ZemOrderSearch(const ZemDFAModel& dfa)
    : m_dfa(dfa), m_counts(dfa.getKindCount(), 0), m_present(dfa.getKindCount()) {}

void ZemOrderSearch::addOther(xercesc::DOMNode* node) {
  if (m_items.empty())
    m_leading.push_back(node);
  else
    m_items.back().trailing.push_back(node);
}

void ZemOrderSearch::addElement(xercesc::DOMNode* element, uint32_t kind) {
  const auto position = static_cast<uint32_t>(m_items.size());
  m_items.push_back({kind, element, position, {}, 0, 0});
  ++m_counts[kind];
  m_present.set(kind);
}

// The taken child keeps its own two links, which putBack uses to reinsert it. Children must
// therefore be put back in the reverse order of taking.
void ZemOrderSearch::take(size_t item) {
  Item& taken = m_items[item];
  m_items[taken.previous].next = taken.next;
  m_items[taken.next].previous = taken.previous;
  if (--m_counts[taken.kind] == 0) m_present.reset(taken.kind);
}

void ZemOrderSearch::putBack(size_t item) {
  Item& back = m_items[item];
  m_items[back.previous].next = item;
  m_items[back.next].previous = item;
  ++m_counts[back.kind];
  m_present.set(back.kind);
}

// A state is worth entering only if the kinds it still needs are among the unplaced children and
// the unplaced kinds can still occur from it. Quantities are not compared, so a feasible state may
// still fail later.
bool ZemOrderSearch::feasible(uint32_t state) const {
  return m_dfa.getRequired(state).isSubsetOf(m_present) &&
         m_present.isSubsetOf(m_dfa.getPossible(state));
}

bool ZemOrderSearch::inDocumentOrder() const {
  uint32_t state = m_dfa.getStartState();
  for (const Item& item : m_items) {
    const int32_t next = m_dfa.getTransition(state, item.kind);
    if (next == ZemDFAModel::kNone) return false;
    state = static_cast<uint32_t>(next);
  }
  return m_dfa.isFinal(state);
}

ZemOrderSearch::Result ZemOrderSearch::run(std::ostream* debug) {
  // Children already in an order the automaton takes cost one pass and
  // stay as they are, however many a table makes them: the bound on
  // iterations is for the search, not for the size of an element.
  if (inDocumentOrder()) {
    if (debug) *debug << "\nIterations: 0\n";
    return IN_ORDER;
  }
  const size_t count = m_items.size();
  // The sentinels sit behind the children, at 3 and 4 for three children, and spare take and
  // putBack any check for the list ends.
  m_head = count;
  m_tail = count + 1;
  m_items.push_back({0, nullptr, 0, {}, m_head, 0});
  m_items.push_back({0, nullptr, 0, {}, 0, m_tail});
  for (size_t i = 0; i < count; ++i) {
    m_items[i].previous = i == 0 ? m_head : i - 1;
    m_items[i].next = i + 1 == count ? m_tail : i + 1;
  }
  m_items[m_head].next = count == 0 ? m_tail : 0;
  m_items[m_tail].previous = count == 0 ? m_head : count - 1;

  const uint32_t kinds = m_dfa.getKindCount();
  std::vector<ZemKindSet> tried(count + 1, ZemKindSet(kinds));
  uint32_t state = m_dfa.getStartState();
  if (count == 0 && m_dfa.isFinal(state)) return IN_ORDER;
  uint32_t iterations = 0;
  size_t candidate = m_items[m_head].next;
  for (;;) {
    if (candidate == m_tail) {
      if (m_items[m_head].next == m_tail && m_dfa.isFinal(state)) {
        if (debug) *debug << "\nIterations: " << iterations << "\n";
        for (size_t k = 0; k < m_stack.size(); ++k)
          if (m_items[m_stack[k].item].position != k) return REORDERED;
        return IN_ORDER;
      }
      // No unplaced child fits here, so the last placement is undone and the search resumes with
      // the child after it. With an empty stack, the first place has run out of choices.
      if (m_stack.empty()) return NO_ORDER;
      const Entry top = m_stack.back();
      m_stack.pop_back();
      putBack(top.item);
      state = top.stateBefore;
      candidate = m_items[top.item].next;
      if (++iterations >= kMaxIterations) return TOO_COMPLEX;
      continue;
    }
    const Item& item = m_items[candidate];
    const int32_t next = m_dfa.getTransition(state, item.kind);
    const size_t depth = m_stack.size();
    // Children of one kind lead to the same state, so one attempt per kind and depth is enough.
    // Taking the first one keeps their document order.
    if (next == ZemDFAModel::kNone || tried[depth].test(item.kind)) {
      candidate = item.next;
      if (candidate == m_tail && ++iterations >= kMaxIterations) return TOO_COMPLEX;
      continue;
    }
    tried[depth].set(item.kind);
    m_stack.push_back({candidate, state});
    tried[depth + 1].clear();
    take(candidate);
    if (!feasible(static_cast<uint32_t>(next))) {
      // The candidate stays the same, but its kind is now marked as tried, so the next round moves
      // past it.
      putBack(candidate);
      m_stack.pop_back();
      continue;
    }
    state = static_cast<uint32_t>(next);
    candidate = m_items[m_head].next;
    if (++iterations >= kMaxIterations) return TOO_COMPLEX;
  }
}

// Detached nodes still belong to the document, so the collected pointers stay valid. After the
// early IN_ORDER m_stack is empty, and a call would leave only the leading nodes.
void ZemOrderSearch::rebuild(xercesc::DOMElement& parent) const {
  while (xercesc::DOMNode* child = parent.getFirstChild()) parent.removeChild(child);
  for (xercesc::DOMNode* node : m_leading) parent.appendChild(node);
  for (const Entry& entry : m_stack) {
    const Item& item = m_items[entry.item];
    parent.appendChild(item.element);
    for (xercesc::DOMNode* node : item.trailing) parent.appendChild(node);
  }
}
