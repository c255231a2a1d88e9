// VobDomainScope: the view of one domain inside one namespace: the names of
// the domain's objects there, and an object by name. Namespaces make their
// scopes (VobNamespace::scope) and own them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vobcore/count_ref.h"
#include "vobcore/domain_type.h"
#include "vobcore/id.h"
#include "vobcore/object.h"
#include "vobcore_export.h"

class VobDomain;
class VobNamespaceImpl;

class VOBCORE_EXPORT VobDomainScopeImpl {
 public:
  // The holding namespace must be given (VOBRC_INTERNAL_ERROR otherwise).
  VobDomainScopeImpl(VobNamespaceImpl* parent, const VobDomain& domain);

  const VobDomain& domain() const { return *m_domain; }
  // The holding namespace's identifier.
  VobId parentId() const;
  // The names of the domain's entries in the namespace.
  std::vector<std::u16string> list() const;
  // The object of that name; a bad name raises VOBRC_INVALID_IDSTR before
  // the repository is asked.
  VobCountRef<VobObject> get(const std::u16string& name) const;

 private:
  VobId makeId(const std::u16string& name) const;

  VobNamespaceImpl* m_parent;
  const VobDomain* m_domain;
};

class VOBCORE_EXPORT VobDomainScope {
 public:
  explicit VobDomainScope(std::unique_ptr<VobDomainScopeImpl> impl);
  ~VobDomainScope();
  VobDomainScope(const VobDomainScope&) = delete;
  VobDomainScope& operator=(const VobDomainScope&) = delete;

  const VobDomain& domain() const { return m_impl->domain(); }
  VobDomainType domainType() const;
  VobDomainTypeId domainTypeId() const;
  VobId parentId() const { return m_impl->parentId(); }
  std::vector<std::u16string> list() const { return m_impl->list(); }
  VobCountRef<VobObject> get(const std::u16string& name) const { return m_impl->get(name); }

 private:
  std::unique_ptr<VobDomainScopeImpl> m_impl;
};
