// The process-wide root and null domains and identifiers, built together
// on first use: the root domain registers under id 1, the null domain under
// the next free id.
#include "core_check.h"
#include "process_locks.h"
#include "vobcore/impl/system_domains.h"
#include "vobcore/stanza/free_form.h"

// The order of the members is the order of construction: the root domain registers before the null
// domain, and each identifier comes after the implementation it is made from.
struct VobSystemObjects {
  VobRootDomain rootDomain;
  VobNullDomain nullDomain;
  VobRootId rootImpl;
  VobNullId nullImpl;
  VobId rootId = rootImpl;
  VobId nullId = nullImpl;
};

namespace {

const VobSystemObjects& systemObjects() {
  // One control for the whole set, so asking for any of the four builds them all.
  static VobPoolCtrl ctrl;
  return vobCoreSingleton<VobSystemObjects>(ctrl, [] { return new VobSystemObjects; });
}

}  // namespace

const VobDomain& VobDomain::root() { return systemObjects().rootDomain; }
const VobDomain& VobDomain::null() { return systemObjects().nullDomain; }
const VobId& VobId::root() { return systemObjects().rootId; }
const VobId& VobId::null() { return systemObjects().nullId; }

// Does not return, which is why the functions below need no return statement. The text names the
// class and the operation.
void VobSystemName::raise(const char* operation) const {
  const std::string text = std::string(className()) + "::" + operation;
  vobCheck(__FILE__, __LINE__, text.c_str(), VOB_RC(VOBRC_INTERNAL_ERROR));
}

// These operations have no default for a system domain, so a call is an internal error unless a
// derived domain overrides it.
char16_t VobSystemDomain::parentDelim(const VobDomain&) const { raise("parentDelim"); }
VobId VobSystemDomain::createId(VobIdParser&) const { raise("createId"); }
std::unique_ptr<VobFreeFormAdapter> VobSystemDomain::createFreeForm() const {
  raise("createFreeForm");
}
std::unique_ptr<VobStanza> VobSystemDomain::createStanza(const VobId&, const char*) const {
  raise("createStanza");
}

// Root does have a free form, with the object class Namespace, where the base version would raise.
std::unique_ptr<VobFreeFormAdapter> VobRootDomain::createFreeForm() const {
  auto form = std::make_unique<VobFreeFormAdapter>(VobAttrMap{{"objectclass", {"Namespace"}}});
  form->setObjectclass("Namespace");
  return form;
}
