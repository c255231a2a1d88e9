// The counted identifier implementations: VobBaseIdImpl holds the scope and
// gives the text form, entry DN, hash, equality and copy-on-write;
// VobNamedIdImpl adds the name; VobDomainNamedIdImpl answers one domain
// instance and is what the domains of this library make. Names are kept
// unquoted and unescaped and are never validated here.
#pragma once

#include "vobcore/id.h"
#include "vobcore/impl/count_base.h"

class VOBCORE_EXPORT VobBaseIdImpl : public VobIdImpl, public VobCountBase {
 public:
  VobId scope() const override { return m_scope; }
  void setScope(const VobId& scope) override { m_scope = scope; }
  VobId parent(const VobId& self) const override;
  // The scope's text and the domain's delimiter (skipped for generic
  // domains), then the name, quoted where the domain quotes.
  std::u16string toString() const override;
  std::string print() const override;
  uint32_t hash() const override;
  VobId compose(const VobId& context) const override;
  VobId getRelative(const VobId& context) const override;
  VobId getContext() const override;
  // "cn=", the escaped name, ",", the domain's connector, the scope's DN.
  std::u16string entryDn() const override;
  bool equals(const VobId& other) const override;
  bool scopeEquals(const VobId& other) const override { return m_scope == other; }
  bool nameIs(std::u16string_view text) const override;
  bool sameNameAs(const VobIdImpl& other) const override;
  VobIdImpl* copyOnWrite() override;
  int refCount() const override { return VobCountBase::refCount(); }
  void delRef() override { VobCountBase::delRef(); }
  void addRef() override { VobCountBase::addRef(); }
  VobObjectImpl* select(VobObjectImpl* owner) const override { return owner; }

 protected:
  // The null scope.
  VobBaseIdImpl() = default;
  VobBaseIdImpl(const VobBaseIdImpl&) = default;
  // The name as held by the identifier, so that hashing and comparing need
  // no copy; null where name() computes it.
  virtual const std::u16string* storedName() const { return nullptr; }

 private:
  // A clone of this identifier with another scope.
  VobId withScope(const VobId& scope) const;

  VobId m_scope;
};

class VOBCORE_EXPORT VobNamedIdImpl : public VobBaseIdImpl {
 public:
  std::u16string name() const override { return m_name; }
  void setName(const std::u16string& name) override { m_name = name; }
  int compare(const VobId& other) const override;
  // 1 when this name orders before the other's, else 0.
  int compareWithNamedId(const VobNamedIdImpl& other) const override;

 protected:
  VobNamedIdImpl() = default;
  VobNamedIdImpl(const VobNamedIdImpl&) = default;
  const std::u16string* storedName() const override { return &m_name; }

 private:
  std::u16string m_name;
};

// An identifier of one domain instance (which outlives every identifier).
class VOBCORE_EXPORT VobDomainNamedIdImpl : public VobNamedIdImpl {
 public:
  explicit VobDomainNamedIdImpl(const VobDomain& domain) : m_domain(&domain) {}
  // A new identifier of the domain: empty name, null scope.
  static VobId create(const VobDomain& domain) { return wrap(new VobDomainNamedIdImpl(domain)); }
  const VobDomain& domain() const override { return *m_domain; }
  VobIdImpl* clone() const override { return new VobDomainNamedIdImpl(*this); }

 protected:
  VobDomainNamedIdImpl(const VobDomainNamedIdImpl&) = default;

 private:
  const VobDomain* m_domain;
};
