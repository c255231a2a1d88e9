/*
 * Lists and fetches the objects of one domain within one namespace. Both requests go to the
 * repository of the parent namespace, whose identifier is asked for on each call instead of being
 * kept here.
 */
#include "vobcore/domain_scope.h"

#include "core_check.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/rep_interface.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/namespace_object.h"
#include "vobcore/object.h"

// Only the address of the domain is kept, so the domain must outlive the scope.
VobDomainScopeImpl::VobDomainScopeImpl(VobNamespaceImpl* parent, const VobDomain& domain)
    : m_parent(parent), m_domain(&domain) {
  VOBCORE_CHECK(m_parent != nullptr, "Null pointer assignment: m_parent");
}

VobId VobDomainScopeImpl::parentId() const { return m_parent->id(); }

std::vector<std::u16string> VobDomainScopeImpl::list() const {
  return m_parent->repImpl().listDomain(parentId(), *m_domain);
}

VobCountRef<VobObject> VobDomainScopeImpl::get(const std::u16string& name) const {
  const VobId id = makeId(name);
  return m_parent->repInterface().get(id);
}

// A new identifier of the domain receives the name and, as its scope, the namespace's identifier;
// get relies on this to look only inside the parent.
VobId VobDomainScopeImpl::makeId(const std::u16string& name) const {
  VobId id = m_domain->newId();
  return id.set(name, parentId(), true);
}

VobDomainScope::VobDomainScope(std::unique_ptr<VobDomainScopeImpl> impl)
    : m_impl(std::move(impl)) {}

VobDomainScope::~VobDomainScope() = default;

VobDomainType VobDomainScope::domainType() const { return domain().type(); }

VobDomainTypeId VobDomainScope::domainTypeId() const { return domain().typeId(); }
