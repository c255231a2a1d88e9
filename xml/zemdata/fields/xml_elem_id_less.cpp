#include "zemdata/xml_elem_id_less.h"

#include "zemdata/value.h"
#include "zemdata/xml_name.h"

bool ZemDcXmlElemIdLess::operator()(const ZemDcXmlId* a, const ZemDcXmlId* b) const {
  if (a->getType() != b->getType()) return a->getType() < b->getType();
  if (int order = a->getName().fastCompare(b->getName()); order != 0) return order < 0;
  if (int order = a->getFilterName().fastCompare(b->getFilterName()); order != 0) return order < 0;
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
