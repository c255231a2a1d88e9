// Kinds of the content automaton: leaves whose transitions are equal in
// every state become one kind; wildcards lend their transitions to the
// names of the namespaces they admit.
#include "zemdom/dfa_model.h"

#include <xercesc/validators/common/ContentSpecNode.hpp>

#include <iomanip>
#include <optional>

#include "reorder/leaf_automaton.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

using XercesContentNode = xercesc::ContentSpecNode;

namespace {

using Column = std::vector<int32_t>;

// The source wins wherever it has a transition: target {1, -1} with source {-1, 3} becomes {1, 3}.
// Both columns must have one entry for each state.
void overwrite(Column& target, const Column& source) {
  for (size_t i = 0; i < target.size(); ++i)
    if (source[i] >= 0) target[i] = source[i];
}

// Only gaps are filled, and not in states where the mask has a transition: target {-1, -1, 4},
// source {2, 3, 5} and mask {-1, 7, -1} give {2, -1, 4}.
void fillFrom(Column& target, const Column& source, const Column* mask = nullptr) {
  for (size_t i = 0; i < target.size(); ++i)
    if (target[i] < 0 && source[i] >= 0 && (!mask || (*mask)[i] < 0)) target[i] = source[i];
}

void makeOrOverwrite(std::optional<Column>& target, const Column& source) {
  if (target)
    overwrite(*target, source);
  else
    target = source;
}

bool allNone(const Column& column) {
  for (int32_t entry : column)
    if (entry >= 0) return false;
  return true;
}

// Working record for one namespace: any holds the transitions of wildcards that admit it, other
// those of wildcards that admit the namespaces except this one.
struct NamespaceColumns {
  uint32_t uri;
  std::map<std::u16string, Column> names;
  std::optional<Column> any;
  std::optional<Column> other;
};

}  // namespace

// Rounds up to whole words: 32 kinds take one word, 33 take two. Bits past the last kind stay 0,
// so the word-wise operations need no mask at the end.
ZemKindSet::ZemKindSet(uint32_t kinds, bool all) : m_words((kinds + 31) / 32, 0) {
  if (all)
    for (uint32_t kind = 0; kind < kinds; ++kind) set(kind);
}

void ZemKindSet::clear() {
  for (uint32_t& word : m_words) word = 0;
}

// Both sets must be made for the same number of kinds, because the other set's words are read
// without a bounds check; the same holds for unite and intersect.
bool ZemKindSet::isSubsetOf(const ZemKindSet& other) const {
  for (size_t i = 0; i < m_words.size(); ++i)
    if (m_words[i] & ~other.m_words[i]) return false;
  return true;
}

// The result tells whether a bit was added, which is what ends the repeat loops in computeSets.
bool ZemKindSet::unite(const ZemKindSet& other) {
  bool grew = false;
  for (size_t i = 0; i < m_words.size(); ++i) {
    const uint32_t before = m_words[i];
    m_words[i] |= other.m_words[i];
    grew = grew || m_words[i] != before;
  }
  return grew;
}

bool ZemKindSet::intersect(const ZemKindSet& other) {
  bool shrank = false;
  for (size_t i = 0; i < m_words.size(); ++i) {
    const uint32_t before = m_words[i];
    m_words[i] &= other.m_words[i];
    shrank = shrank || m_words[i] != before;
  }
  return shrank;
}

// When the automaton is too complex, rc is set and the model is left without states, so callers
// must test rc before using it.
ZemDFAModel::ZemDFAModel(VobRc& rc, const XercesContentNode* contentNode,
                         const ZemXmlSchema* schema, bool isDtd)
    : m_isDtd(isDtd) {
  ZemLeafAutomaton leaves;
  if (!zemBuildLeafAutomaton(contentNode, isDtd, leaves)) {
    rc.setRc(ZEMRC_FORMAT_ERROR, "The content model of the schema is too complex.");
    return;
  }
  m_entries = std::move(leaves.entries);
  m_leafTable = std::move(leaves.table);
  m_leafFinal = std::move(leaves.final);
  // Turns the table from one row for each state into one column for each entry, because kinds are
  // found by comparing whole columns.
  std::vector<Column> columns(m_entries.size(), Column(m_leafTable.size(), kNone));
  for (size_t state = 0; state < m_leafTable.size(); ++state)
    for (size_t entry = 0; entry < m_entries.size(); ++entry)
      columns[entry][state] = m_leafTable[state][entry];
  const uint32_t emptyUri = schema && !isDtd ? schema->getNamespaceId(u"") : 0;
  buildKinds(columns, emptyUri);
  computeSets();
}

void ZemDFAModel::buildKinds(const std::vector<Column>& columns, uint32_t emptyUri) {
  const size_t states = m_leafTable.size();
  std::vector<NamespaceColumns> records;
  // The reference is valid only until the next new record, since push_back may move the vector.
  // Each use below ends before record is called again.
  auto record = [&](uint32_t uri) -> NamespaceColumns& {
    for (NamespaceColumns& known : records)
      if (known.uri == uri) return known;
    records.push_back({uri, {}, std::nullopt, std::nullopt});
    return records.back();
  };
  std::optional<Column> anyColumn;
  bool otherSeen = false;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& entry = m_entries[i];
    switch (entry.type) {
      case XercesContentNode::Leaf: {
        // A DTD has no namespaces, so its names all go under id 0, and getElementKind can take the
        // first record.
        auto& names = record(m_isDtd ? 0 : entry.uri).names;
        auto found = names.find(entry.name);
        if (found == names.end())
          names.emplace(entry.name, columns[i]);
        else
          overwrite(found->second, columns[i]);
        break;
      }
      case XercesContentNode::Any_NS:
        makeOrOverwrite(record(entry.uri).any, columns[i]);
        break;
      case XercesContentNode::Any_Other:
        makeOrOverwrite(record(entry.uri).other, columns[i]);
        otherSeen = true;
        break;
      case XercesContentNode::Any:
        makeOrOverwrite(anyColumn, columns[i]);
        break;
      default:
        zemThrowCheck("\"Wrong type of leaf.\"", 53, "zemdom/zemxordm");
    }
  }
  // The rest: namespaces without a record, admitted by ##any or ##other.
  std::optional<Column> rest = anyColumn;
  if (otherSeen) {
    if (!rest) rest = Column(states, kNone);
    for (const NamespaceColumns& known : records)
      if (known.other) fillFrom(*rest, *known.other);
  }
  // No namespace is never admitted by ##other: it gets a record of its own.
  if (!m_isDtd && rest) record(emptyUri);
  for (NamespaceColumns& known : records) {
    // The empty namespace borrows only from ##any; other namespaces also borrow what ##other
    // admits.
    const std::optional<Column>& lender = known.uri == emptyUri && !m_isDtd ? anyColumn : rest;
    if (lender) {
      if (!known.any) known.any = Column(states, kNone);
      // The mask keeps a namespace from getting back, through the rest, the transitions of the
      // ##other that excludes it. If other goes to 2 in state 0, any stays empty there even though
      // the rest holds 2.
      fillFrom(*known.any, *lender, known.other ? &*known.other : nullptr);
      if (allNone(*known.any)) known.any.reset();
    }
    // Done once any is complete: a name keeps its own transitions and takes the wildcard's only in
    // states where it has none.
    if (known.any)
      for (auto& [name, column] : known.names) fillFrom(column, *known.any);
  }
  // Equal columns share a kind, numbered in order of first occurrence.
  std::map<Column, int32_t> kinds;
  // The pointers lead to the map's keys, which std::map does not move on later insertions.
  std::vector<const Column*> kindColumns;
  auto kindOf = [&](const Column& column) {
    auto [it, added] = kinds.emplace(column, static_cast<int32_t>(kinds.size()));
    if (added) kindColumns.push_back(&it->first);
    return it->second;
  };
  for (const NamespaceColumns& known : records) {
    NamespaceKinds& entry = m_namespaces.emplace_back();
    entry.uri = known.uri;
    // Columns {1, -1}, {2, -1}, {1, -1} get the kinds 0, 1, 0.
    for (const auto& [name, column] : known.names) entry.names[name] = kindOf(column);
    if (known.any) entry.anyKind = kindOf(*known.any);
  }
  if (rest && !allNone(*rest)) m_restKind = kindOf(*rest);
  // Taken after the last kindOf call, because the sets and transition rows below are sized by it.
  m_kindCount = static_cast<uint32_t>(kinds.size());
  m_states.resize(states);
  for (size_t state = 0; state < states; ++state) {
    m_states[state].final = m_leafFinal[state];
    m_states[state].transitions.resize(m_kindCount, kNone);
    for (uint32_t kind = 0; kind < m_kindCount; ++kind)
      m_states[state].transitions[kind] = (*kindColumns[kind])[state];
  }
}

// Finds for each state the kinds that may still come (possible) and those that must come before a
// final state (required). With 0 -a-> 1 -b-> 2 and 2 final, state 0 requires a and b; a further
// transition 0 -c-> 2 leaves it requiring nothing, as the ways {a, b} and {c} share no kind.
void ZemDFAModel::computeSets() {
  for (State& state : m_states) {
    state.possible = ZemKindSet(m_kindCount);
    // A final state starts empty because the content may end there; the others start full and are
    // only narrowed.
    state.required = ZemKindSet(m_kindCount, !state.final);
    for (uint32_t kind = 0; kind < m_kindCount; ++kind)
      if (state.transitions[kind] != kNone) state.possible.set(kind);
  }
  // Repeats until no set grows, which must happen because bits are only added. unite stands left
  // of || so that it runs even when changed is already true.
  for (bool changed = true; changed;) {
    changed = false;
    for (State& state : m_states)
      for (uint32_t kind = 0; kind < m_kindCount; ++kind)
        if (state.transitions[kind] != kNone)
          changed = state.possible.unite(m_states[state.transitions[kind]].possible) || changed;
  }
  // Greatest fixed point: a state that reaches a final state requires the
  // kinds common to all its ways there.
  std::vector<bool> reachesFinal(m_states.size());
  for (size_t i = 0; i < m_states.size(); ++i) reachesFinal[i] = m_states[i].final;
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < m_states.size(); ++i)
      for (uint32_t kind = 0; kind < m_kindCount && !reachesFinal[i]; ++kind) {
        const int32_t target = m_states[i].transitions[kind];
        if (target != kNone && reachesFinal[target]) changed = reachesFinal[i] = true;
      }
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < m_states.size(); ++i) {
      State& state = m_states[i];
      // Final states already require nothing, and states that cannot reach a final one keep the
      // full set.
      if (state.final || !reachesFinal[i]) continue;
      ZemKindSet common(m_kindCount, true);
      for (uint32_t kind = 0; kind < m_kindCount; ++kind) {
        const int32_t target = state.transitions[kind];
        if (target == kNone || !reachesFinal[target]) continue;
        // A copy, since the kind of this step is added for this way only and must not enter the
        // target's own set.
        ZemKindSet way = m_states[target].required;
        way.set(kind);
        common.intersect(way);
      }
      changed = state.required.intersect(common) || changed;
    }
  }
}

// Returns the kind that selects the element's transition, or a negative value when the model has
// no place for it. DTD elements are looked up by full node name, others by namespace id and local
// name.
int32_t ZemDFAModel::getElementKind(const ZemXmlSchema* schema,
                                    const xercesc::DOMElement& element) const {
  const NamespaceKinds* entry = nullptr;
  const XMLCh* name = nullptr;
  if (m_isDtd) {
    name = element.getNodeName();
    if (!m_namespaces.empty()) entry = &m_namespaces.front();
  } else {
    const XMLCh* uri = element.getNamespaceURI();
    const uint32_t id = schema ? schema->getNamespaceId(uri ? uri : u"") : 0;
    name = element.getLocalName() ? element.getLocalName() : element.getNodeName();
    for (const NamespaceKinds& known : m_namespaces)
      if (known.uri == id) entry = &known;
    // A namespace the model does not mention can be admitted only by the rest. In a known
    // namespace an unlisted name falls back to that namespace's wildcard below.
    if (!entry) return m_restKind;
  }
  if (!entry) return kNone;
  const auto found = entry->names.find(name ? name : u"");
  return found != entry->names.end() ? found->second : entry->anyKind;
}
