// What the record and XML assignments share: codes set the data core's way
// (messages only on a return code that keeps them) and the process-wide
// stateless assignments, which references never free.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/rc.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/raw_group.h"

template <typename Build>
void zemMdrSetRc(VobRc& rc, uint32_t code, Build build) {
  if (rc.type() == VobRc::NULL_RC)
    rc.setRc(static_cast<int32_t>(code));
  else
    rc.setRc(static_cast<int32_t>(code), std::string(build()));
}

// The target as a record group, emptied, and the source as an XML element;
// false with the failure in rc when either is not one.
inline bool zemMdrGroupFromElement(VobRc& rc, const ZemDcObjectRef& target,
                                   const ZemDcObjectRef& source, ZemDcRef<ZemDcRawGroup>& group,
                                   ZemDcRef<ZemDcXmlElem>& elem) {
  group = ZemDcRef<ZemDcRawGroup>(rc, target);
  if (!group) return false;
  elem = ZemDcRef<ZemDcXmlElem>(rc, source);
  if (!elem) return false;
  group->setNothing();
  return true;
}

// The XML definition has schema types of a real schema.
bool zemMdrTypedXml(const ZemDcDefinition& xml);

// A process-wide assignment of the class, built once.
template <typename T>
ZemRef<ZemDcAssignment> zemMdrSharedAssignment() {
  static T* const shared = [] {
    auto* made = new T();
    made->setShared();
    return made;
  }();
  return ZemRef<ZemDcAssignment>(shared);
}
