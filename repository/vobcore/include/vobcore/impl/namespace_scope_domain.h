// The base of every domain whose objects live in a namespace (message
// formats, maps, function libraries and, through VobUriBasedDomain, XML
// entities and schemas). Object text: name, ":name" or "::name" (in the
// root), or a namespace text, ':' or '.', and the name.
#pragma once

#include "vobcore/impl/domain.h"

class VOBCORE_EXPORT VobNamespaceScopeDomain : public VobDomain {
  VOB_RTTI_DECLARE(VobNamespaceScopeDomain);

 public:
  bool hasParent(const VobDomain& scopeDomain) const override;
  // 0 for the null domain, else ':'.
  char16_t parentDelim(const VobDomain& scopeDomain) const override;
  VobId createId(VobIdParser& parser) const override;

 protected:
  explicit VobNamespaceScopeDomain(VobDomainType type) : VobDomain(type) {}
  VobNamespaceScopeDomain(const VobNamespaceScopeDomain&) = default;
  VobNamespaceScopeDomain& operator=(const VobNamespaceScopeDomain&) = default;
  VobId createScopeId(VobIdParser& parser) const;
};
