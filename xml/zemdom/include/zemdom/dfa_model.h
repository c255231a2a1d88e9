// ZemDFAModel: the content automaton of a complex type, over element kinds.
// It is built from the type's content model: an automaton over
// the leaves (elements and wildcards), whose identical transition columns
// are merged into kinds, so that every element of a document has at most
// one kind. Each state knows the kinds possible on some path from it and
// the kinds required on every path to a final state.
#pragma once

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/validators/common/ContentSpecNode.hpp>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "vobutil/rc.h"
#include "zem_export.h"

class ZemXmlSchema;

// A set of kinds, one bit per kind.
class ZEM_EXPORT ZemKindSet {
 public:
  ZemKindSet() = default;
  explicit ZemKindSet(uint32_t kinds, bool all = false);
  void set(uint32_t kind) { m_words[kind / 32] |= 1u << (kind % 32); }
  void reset(uint32_t kind) { m_words[kind / 32] &= ~(1u << (kind % 32)); }
  bool test(uint32_t kind) const { return (m_words[kind / 32] >> (kind % 32)) & 1u; }
  void clear();
  bool isSubsetOf(const ZemKindSet& other) const;
  bool unite(const ZemKindSet& other);      // true when this set grew
  bool intersect(const ZemKindSet& other);  // true when this set shrank
  bool operator==(const ZemKindSet& other) const { return m_words == other.m_words; }

 private:
  std::vector<uint32_t> m_words;
};

class ZEM_EXPORT ZemDFAModel {
 public:
  static constexpr int32_t kNone = -1;

  // rc is set (ZEMRC_FORMAT_ERROR) when the model is too large to build.
  ZemDFAModel(VobRc& rc, const xercesc::ContentSpecNode* contentNode, const ZemXmlSchema* schema,
              bool isDtd);

  // The kind of an element child, or -1 when no leaf admits it.
  int32_t getElementKind(const ZemXmlSchema* schema, const xercesc::DOMElement& element) const;
  uint32_t getStartState() const { return 0; }
  uint32_t getStateCount() const { return static_cast<uint32_t>(m_states.size()); }
  uint32_t getKindCount() const { return m_kindCount; }
  int32_t getTransition(uint32_t state, uint32_t kind) const {
    return m_states[state].transitions[kind];
  }
  bool isFinal(uint32_t state) const { return m_states[state].final; }
  const ZemKindSet& getPossible(uint32_t state) const { return m_states[state].possible; }
  const ZemKindSet& getRequired(uint32_t state) const { return m_states[state].required; }

  // The leaf automaton and the automaton over kinds, for debugging.
  void dump(std::ostream& os) const;

  // Leaves of the content model.
  struct Entry {
    int type;  // 0 element, 6 any, 7 any other, 8 any of a namespace
    uint32_t uri;
    std::u16string name;
  };

 private:
  struct State {
    std::vector<int32_t> transitions;
    bool final = false;
    ZemKindSet possible;
    ZemKindSet required;
  };
  struct NamespaceKinds {
    uint32_t uri;
    std::map<std::u16string, int32_t> names;
    int32_t anyKind = kNone;
  };

  void buildKinds(const std::vector<std::vector<int32_t>>& columns, uint32_t emptyUri);
  void computeSets();

  bool m_isDtd;
  std::vector<Entry> m_entries;
  std::vector<std::vector<int32_t>> m_leafTable;  // per state, per entry
  std::vector<bool> m_leafFinal;
  std::vector<NamespaceKinds> m_namespaces;
  int32_t m_restKind = kNone;
  uint32_t m_kindCount = 0;
  std::vector<State> m_states;
};
