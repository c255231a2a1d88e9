// VobDnList: an index over a list of search results, sorted so that all
// DNs with one ending lie together; `select` finds the results in one
// domain's container of a scope and `nextElement` walks its direct
// children. The caller keeps the result list; elements carry indexes into
// it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vobcore/stanza/dir_interface_adapter.h"
#include "vobcore_export.h"

class VobDomain;
class VobId;

class VOBCORE_EXPORT VobDnList {
 public:
  struct Element {
    std::string dn;
    size_t index = 0;
  };

  struct ComplexValue {
    bool found = false;
    Element element;
  };

  class VOBCORE_EXPORT Range {
   public:
    Range() = default;
    // The next element lying directly below the base; (false) at the end.
    ComplexValue nextElement();
    const std::string& base() const { return m_base; }

   private:
    friend class VobDnList;
    Range(const Element* current, const Element* end, std::string base)
        : m_current(current), m_end(end), m_base(std::move(base)) {}

    const Element* m_current = nullptr;
    const Element* m_end = nullptr;
    std::string m_base;
  };

  // One element per result, in reversed-DN order.
  explicit VobDnList(const VobSearchSetList& results);

  // The elements ending with the domain's container DN of the scope below
  // the root DN.
  Range select(const VobId& scope, const VobDomain& domain, const std::u16string& rootDn) const;
  const std::vector<Element>& elements() const { return m_elements; }

  // Reversed-DN order: compared from the end, ASCII capitals folded; a DN
  // sorts before the longer DNs that end with it.
  static int compareReversed(const std::string& a, const std::string& b);

 private:
  std::vector<Element> m_elements;
};
