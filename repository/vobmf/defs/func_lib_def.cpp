/*
 * Collects the function libraries visible from one namespace by walking outwards through its
 * enclosing scopes. The walk starts at fromScope and ends after toScope, so libraries of inner
 * scopes come first in the result. Both ends must be the root or a namespace, and each scope
 * passed on the way must exist in the repository.
 */
#include "vobmf/func_lib_def.h"

#include "mf_raise.h"
#include "vobcore/accessor_error.h"
#include "vobcore/domain_scope.h"
#include "vobcore/impl/rep_interface.h"
#include "vobcore/namespace_object.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_error_msg.h"

VOB_RTTI_DEFINE(VobFuncLibDefImpl, VobObjectImpl)
VOB_RTTI_DEFINE(VobFuncLibDef, VobObject)

const VobDomain& VobFuncLibDefImpl::domain() const { return VobFuncLibDefDomain::getInstance(); }

VobObject* VobFuncLibDefImpl::makePeer() { return new VobFuncLibDef(*this); }

namespace {

bool isNamespaceScope(const VobId& id) {
  return id.isRoot() || id.domain().type() == VOB_DOMAIN_NAMESPACE;
}

}  // namespace

std::unique_ptr<VobFuncLibDef::LibList> VobFuncLibDef::findLibs(VobRepInterface& repository,
                                                                const VobId& fromScope,
                                                                const VobId& toScope) {
  VOBMF_CHECK(isNamespaceScope(fromScope) && isNamespaceScope(toScope),
              "Internal error: ( fromScope.isRoot() || fromScope.domain().type() == "
              "VOB_DOMAIN_NAMESPACE ) && ( toScope.isRoot() || toScope.domain().type() == "
              "VOB_DOMAIN_NAMESPACE )");
  auto result = std::make_unique<LibList>();
  const VobId from = fromScope.makeAbs();
  const VobId to = toScope.makeAbs();
  // The loop below stops only on reaching `to`, so this check is what guarantees that it ends.
  if (!from.isParentScope(to))
    VOBMF_RAISE(VOBRC_BAD_PARAM,
                VobMfErrorMsg::badArgs(u"VobFuncLibDef::findLibs", u"fromScope, toScope"));
  // With A inside B inside the root, and the root as toScope, the order is A, B, root.
  for (VobId current = from;; current = current.scope()) {
    VobCountRef<VobObject> object = repository.get(current);
    VOBMF_CHECK(object.get() != nullptr, "Internal error: p != NULL");
    VobDomainScope& libraries =
        static_cast<VobNamespace&>(*object).scope(VOB_DOMAIN_FUNCTION_LIBRARY);
    for (const std::u16string& name : libraries.list()) {
      VobCountRef<VobObject> found = libraries.get(name);
      if (!found.get()) {
        // A listed name that yields no object still takes a place in the result, as an empty
        // entry, so callers must test entries before use.
        result->emplace_back();
        continue;
      }
      auto* library = vobPtrCast<VobFuncLibDef>(found.get());
      if (!library) VobAccessorError::badCast(*found, rttiClassInfo());
      result->emplace_back(library);
    }
    if (current == to) break;
  }
  return result;
}
