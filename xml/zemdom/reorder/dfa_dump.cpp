// The debug listing of a content automaton.
#include <iomanip>

#include "vobutil/text_conversion.h"
#include "zemdom/dfa_model.h"

namespace {

std::string narrow(const std::u16string& text) {
  return vobToMbcs(text.c_str(), VOB_NUL_TERMINATED, false);
}

// Both forms take three characters and the separator, so columns stay aligned for state numbers up
// to 999.
void writeTarget(std::ostream& os, int32_t target) {
  if (target < 0)
    os << "--- | ";
  else
    os << std::setw(3) << target << " | ";
}

}  // namespace

void ZemDFAModel::dump(std::ostream& os) const {
  os << "\n Initial DFA:\n\n Map of elems:\n";
  // Lines appear in entry order, so the n-th line names the n-th column of the table that follows.
  // An entry of another type would print no line and shift that match.
  for (const Entry& entry : m_entries) {
    if (entry.type == 0) os << entry.uri << ":" << narrow(entry.name) << "\n";
    if (entry.type == 6) os << "any\n";
    if (entry.type == 8) os << entry.uri << ":-any-\n";
    if (entry.type == 7) os << entry.uri << ":-other-\n";
  }
  os << "\n DFA table:\n";
  for (size_t state = 0; state < m_leafTable.size(); ++state) {
    os << "  [" << std::setw(2) << state << "]: " << (m_leafFinal[state] ? "fin  | " : "     | ");
    for (int32_t target : m_leafTable[state]) writeTarget(os, target);
    os << "\n";
  }
  os << "\n\n Optimized DFA:\n\n Map of elems:\n";
  // One line for each kind, in number order, matching the columns of the second table. Names and
  // wildcards with equal transitions share a line, so the namespaces are scanned again for each
  // kind.
  for (uint32_t kind = 0; kind < m_kindCount; ++kind) {
    for (const NamespaceKinds& entry : m_namespaces) {
      for (const auto& [name, nameKind] : entry.names)
        if (nameKind == static_cast<int32_t>(kind)) os << " " << entry.uri << ":" << narrow(name);
      if (entry.anyKind == static_cast<int32_t>(kind)) os << " " << entry.uri << ":-any-";
    }
    if (m_restKind == static_cast<int32_t>(kind)) os << " -rest-";
    os << "\n";
  }
  os << "\n DFA table:\n";
  for (size_t number = 0; number < m_states.size(); ++number) {
    const State& state = m_states[number];
    os << "  [" << std::setw(2) << number << "]: ";
    for (uint32_t kind = 0; kind < m_kindCount; ++kind) {
      const bool possible = state.possible.test(kind);
      const bool required = state.required.test(kind);
      // '!' is possible and required, '?' only possible, '-' neither. 'x' is required but not
      // possible, as in a state that cannot reach a final one, since computeSets leaves its
      // required set full.
      os << (possible ? (required ? '!' : '?') : (required ? 'x' : '-'));
    }
    os << "  " << (state.final ? "fin  | " : "     | ");
    for (int32_t target : state.transitions) writeTarget(os, target);
    os << "\n";
  }
}
