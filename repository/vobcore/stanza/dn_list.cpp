/*
 * Sorts the DNs of a search result by their endings, so that entries below one base lie next to
 * each other and can be found by binary search. The constructor builds the sorted list, select
 * cuts out the stretch that ends with a scope's base, and the Range it returns hands out, one call
 * at a time, the elements at most one level below that base. A Range holds pointers into the list,
 * so the list must outlive it unchanged.
 */
#include "vobcore/stanza/dn_list.h"

#include <algorithm>

#include "core_check.h"
#include "vobcore/id.h"
#include "vobcore/impl/domain.h"
#include "vobcore/stanza/dn_compare.h"
#include "vobcore/stanza/search_set.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {

// Going through unsigned char keeps bytes above 0x7F from being sign-extended: 0xC3 becomes
// 0x00C3, not 0xFFC3.
char16_t unit(char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); }

// How many characters the two texts share at their ends, ASCII case folded.
size_t commonEnding(const std::string& a, const std::string& b) {
  // For cn=a,o=X and cn=b,o=x the count is 4: ",o=x" matches and a against b ends it.
  size_t n = 0;
  while (n < a.size() && n < b.size() &&
         VobDnCharLess::compare(unit(a[a.size() - 1 - n]), unit(b[b.size() - 1 - n])) == 0)
    ++n;
  return n;
}

bool endsWith(const std::string& dn, const std::string& base) {
  return commonEnding(dn, base) == base.size();
}

}  // namespace

int VobDnList::compareReversed(const std::string& a, const std::string& b) {
  return vobCompareReversedDn(a, b);
}

VobDnList::VobDnList(const VobSearchSetList& results) {
  m_elements.reserve(results.size());
  // The index ties a sorted element back to its place in results; the stable sort keeps DNs that
  // compare equal in that order.
  for (size_t i = 0; i < results.size(); ++i) m_elements.push_back({results[i].getDn(), i});
  std::stable_sort(m_elements.begin(), m_elements.end(), [](const Element& a, const Element& b) {
    return compareReversed(a.dn, b.dn) < 0;
  });
}

VobDnList::Range VobDnList::select(const VobId& scope, const VobDomain& domain,
                                   const std::u16string& rootDn) const {
  VOB_TRACE_ENTRY(<< "scope(" << scope.print() << ") ");
  std::string base =
      vobToLdapString(domain.parentConnectorDn(scope.domain()) + scope.entryDn() + rootDn);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - base(" << base << ")" << std::flush;
  // Every DN ending with the base sorts at or after the base itself, and
  // before any DN that differs from it within the base's length.
  const auto first = std::lower_bound(m_elements.begin(), m_elements.end(), base,
                                      [](const Element& e, const std::string& b) {
                                        return !endsWith(e.dn, b) && compareReversed(e.dn, b) < 0;
                                      });
  auto last = first;
  while (last != m_elements.end() && endsWith(last->dn, base)) ++last;
  const Element* data = m_elements.data();
  return Range(data + (first - m_elements.begin()), data + (last - m_elements.begin()),
               std::move(base));
}

VobDnList::ComplexValue VobDnList::Range::nextElement() {
  VOB_TRACE_ENTRY(<< "base(" << m_base << ") ");
  while (m_current != m_end) {
    const Element& element = *m_current++;
    VOBCORE_CHECK(endsWith(element.dn, m_base), "Internal error: basePos.first == m_base.rend()");
    std::string relative = element.dn.substr(0, element.dn.size() - m_base.size());
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Detail - s(" << relative << ")" << std::flush;
    // With base o=x, the DN cn=a,cn=b,o=x leaves "cn=a,cn=b,", and the cut drops the comma that
    // joined it to the base.
    const size_t pos = relative.rfind(',');
    if (pos != std::string::npos) {
      VOBCORE_CHECK(pos > 0, "Internal error: pos > 0");
      relative.resize(pos);
    }
    size_t pos2 = std::string::npos;
    // A separator still left means a deeper level, so cn=a,cn=b is passed over, while the escaped
    // comma in cn=a\,b does not count.
    for (size_t i = 0; i < relative.size(); ++i) {
      if (relative[i] == '\\') {
        ++i;
        continue;
      }
      if (relative[i] == ',') {
        pos2 = i;
        break;
      }
    }
    if (pos2 == std::string::npos) return {true, element};
    VOBCORE_CHECK(pos2 != 0, "Internal error: pos2");
    if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Detail - pos2(" << pos2 << ")" << std::flush;
  }
  return {};
}
