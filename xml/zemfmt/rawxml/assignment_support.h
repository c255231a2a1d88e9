// What the record and XML assignments share: codes set the data core's way
// (messages only on a return code that keeps them) and the process-wide
// stateless assignments, which references never free.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/rc.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"

template <typename Build>
void zemMdrSetRc(VobRc& rc, uint32_t code, Build build) {
  if (rc.type() == VobRc::NULL_RC)
    rc.setRc(static_cast<int32_t>(code));
  else
    rc.setRc(static_cast<int32_t>(code), std::string(build()));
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
