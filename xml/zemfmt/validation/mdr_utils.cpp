#include "zemfmt/mdr_utils.h"

#include "vobcore/impl/rep_interface.h"

namespace {

VobUniString internalDtdText(const VobXmlDocDef& def) {
  if (!def.internalDtd().hasValue()) return VobUniString();
  return VobUniString(def.internalDtd().value()).trimSpaces();
}

}  // namespace

bool ZemMdrUtils::hasInternalDtd(const VobXmlDocDef& def) { return !internalDtdText(def).empty(); }

VobUniString ZemMdrUtils::getInternalDtd(const VobXmlDocDef& def) { return internalDtdText(def); }

VobUniString ZemMdrUtils::getMessageDescriptorName(const VobId& id, VobRepInterface& repository) {
  if (id.scope() == repository.defaultNamespace()) {
    VobId relative(id);
    relative.setScope(VobId());
    return VobUniString(relative.toString());
  }
  return VobUniString(id.toString());
}

VobUniString ZemMdrUtils::getMessageDescriptorName(const VobDataDef& def) {
  return getMessageDescriptorName(def.id(), def.repInterface());
}
