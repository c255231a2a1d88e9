// Namespaces as repository objects: VobNamespaceImpl holds the scopes of
// the domains whose objects live in the namespace, one per domain type,
// each made on first request; VobNamespace is its public side. The
// repository implementation is the root namespace.
#pragma once

#include <atomic>
#include <memory>

#include "vobcore/domain_type.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/object.h"

class VobDomainScope;

class VOBCORE_EXPORT VobNamespaceImpl : public VobObjectImpl {
 public:
  VobNamespaceImpl();
  // A copy with scopes of its own, made on first use.
  VobNamespaceImpl(const VobNamespaceImpl& other);
  // Deletes the scopes.
  ~VobNamespaceImpl() override;

  // The namespace domain.
  const VobDomain& domain() const override;
  // The domain's scope in this namespace, made once; a domain whose
  // objects cannot live in a namespace raises VOBRC_API_ERROR.
  VobDomainScope& scope(const VobDomain& domain);
  // The scope of the namespaces below this one.
  VobDomainScope& childScope();

 private:
  VobObjectImpl* makeClone() const override;
  VobObject* makePeer() override;

  int32_t m_scopeCount;
  // One slot per domain type index; read without a lock once set.
  std::unique_ptr<std::atomic<VobDomainScope*>[]> m_scopes;
};

class VOBCORE_EXPORT VobNamespace : public VobObject {
 public:
  // The scope of the registered domain of that type.
  VobDomainScope& scope(VobDomainType type);
  VobDomainScope& childScope();

 protected:
  friend class VobNamespaceImpl;
  explicit VobNamespace(VobNamespaceImpl& impl) : VobObject(impl) {}

 private:
  VobNamespaceImpl& namespaceImpl() { return static_cast<VobNamespaceImpl&>(impl()); }
};
