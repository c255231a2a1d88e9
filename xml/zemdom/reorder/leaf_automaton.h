// The deterministic automaton of a content model over its leaves
// (elements and wildcards): an automaton with empty moves built from the
// tree, then made deterministic by subsets. Maximum occurrences above
// kLargeMax count as unbounded.
#pragma once

#include <xercesc/validators/common/ContentSpecNode.hpp>

#include <cstdint>
#include <vector>

#include "zemdom/dfa_model.h"

struct ZemLeafAutomaton {
  static constexpr int32_t kLargeMax = 64;
  static constexpr size_t kMaxNfaStates = 20000;
  static constexpr size_t kMaxStates = 2000;

  std::vector<ZemDFAModel::Entry> entries;
  std::vector<std::vector<int32_t>> table;  // per state, per entry: next state or -1
  std::vector<bool> final;
};

// False when the content model is too large for the limits above.
bool zemBuildLeafAutomaton(const xercesc::ContentSpecNode* contentNode, bool isDtd,
                           ZemLeafAutomaton& automaton);
