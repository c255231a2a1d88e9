// The depth-first search for an order of an element's children that the
// content automaton accepts. Children of one kind keep their document
// order; every other node travels with the element child before it.
#pragma once

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <cstdint>
#include <ostream>
#include <vector>

#include "zemdom/dfa_model.h"

class ZemOrderSearch {
 public:
  enum Result { IN_ORDER, REORDERED, NO_ORDER, TOO_COMPLEX };
  static constexpr uint32_t kMaxIterations = 10000;

  explicit ZemOrderSearch(const ZemDFAModel& dfa);
  void addOther(xercesc::DOMNode* node);
  void addElement(xercesc::DOMNode* element, uint32_t kind);
  Result run(std::ostream* debug);
  // Puts the children of `parent` into the order found.
  void rebuild(xercesc::DOMElement& parent) const;

 private:
  struct Item {
    uint32_t kind;
    xercesc::DOMNode* element;
    uint32_t position;
    std::vector<xercesc::DOMNode*> trailing;
    size_t previous;
    size_t next;
  };
  struct Entry {
    size_t item;
    uint32_t stateBefore;
  };

  void take(size_t item);
  void putBack(size_t item);
  bool feasible(uint32_t state) const;
  // The automaton takes the children as the document holds them.
  bool inDocumentOrder() const;

  const ZemDFAModel& m_dfa;
  std::vector<xercesc::DOMNode*> m_leading;
  std::vector<Item> m_items;  // the two last are the head and tail sentinels once running
  size_t m_head = 0;
  size_t m_tail = 0;
  std::vector<uint32_t> m_counts;
  ZemKindSet m_present;
  std::vector<Entry> m_stack;
};
