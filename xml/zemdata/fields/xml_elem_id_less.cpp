#include "zemdata/xml_elem_id_less.h"

#include "zemdata/value.h"
#include "zemdata/xml_name.h"

namespace {
// ZemDcXmlName::fastCompare follows the left-hand name's qualified bit
// alone, which gives a different answer for the two orders of a plain and a
// qualified name. A map needs one answer: plain names (an absent filter's
// empty name among them) go before qualified ones.
int compareNames(const ZemDcXmlName& a, const ZemDcXmlName& b) {
  if (a.isQName() != b.isQName()) return a.isQName() ? 1 : -1;
  return a.fastCompare(b);
}
}  // namespace

bool ZemDcXmlElemIdLess::operator()(const ZemDcXmlId* a, const ZemDcXmlId* b) const {
  if (a->getType() != b->getType()) return a->getType() < b->getType();
  if (int order = compareNames(a->getName(), b->getName()); order != 0) return order < 0;
  if (int order = compareNames(a->getFilterName(), b->getFilterName()); order != 0)
    return order < 0;
  const ZemDcObjectRef av = a->getFilterValue();
  const ZemDcObjectRef bv = b->getFilterValue();
  switch (ZemDcComparable::compare(av, bv, nullptr)) {
    case ZemDcComparable::CMP_LESS:
      return true;
    case ZemDcComparable::CMP_NOT_COMPARABLE:
      // Values of different classes still need a fixed place in the map.
      return av && bv && av->getClassId() < bv->getClassId();
    default:
      return false;
  }
}
