// The two identifiers that close every scope chain, each with its domain:
// the root (above all namespaces; empty text and DN) and the null
// identifier (no identifier: the default value and the scope of relative
// identifiers). Process-wide, built on first use and never counted or
// freed. Operations that make no sense for them raise VOBRC_INTERNAL_ERROR
// with "<class>::<operation>".
#pragma once

#include "vobcore/id.h"
#include "vobcore/impl/domain.h"

class VOBCORE_EXPORT VobSystemName {
 public:
  virtual const char* className() const = 0;

 protected:
  ~VobSystemName() = default;
  // VOBRC_INTERNAL_ERROR "<className>::<operation>".
  [[noreturn]] void raise(const char* operation) const;
};

class VOBCORE_EXPORT VobSystemDomain : public VobDomain, public VobSystemName {
 public:
  bool hasParent(const VobDomain&) const override { return false; }
  char16_t parentDelim(const VobDomain& scopeDomain) const override;
  VobId createId(VobIdParser& parser) const override;
  std::unique_ptr<VobFreeFormAdapter> createFreeForm() const override;
  std::unique_ptr<VobStanza> createStanza(const VobId& id, const char* version) const override;

 protected:
  explicit VobSystemDomain(VobDomainType type) : VobDomain(type) {}
};

class VOBCORE_EXPORT VobRootDomain : public VobSystemDomain {
 public:
  const char* className() const override { return "VobRootDomain"; }
  VobId newId() const override { return VobId::root(); }
  // Object class "Namespace".
  std::unique_ptr<VobFreeFormAdapter> createFreeForm() const override;

 private:
  friend struct VobSystemObjects;
  VobRootDomain() : VobSystemDomain(VOB_DOMAIN_ROOT) {}
};

class VOBCORE_EXPORT VobNullDomain : public VobSystemDomain {
 public:
  const char* className() const override { return "VobNullDomain"; }
  VobId newId() const override { return VobId::null(); }

 private:
  friend struct VobSystemObjects;
  VobNullDomain() : VobSystemDomain(VOB_DOMAIN_NULL) {}
};

class VOBCORE_EXPORT VobSystemId : public VobIdImpl, public VobSystemName {
 public:
  VobId scope() const override { raise("scope"); }
  void setScope(const VobId&) override { raise("setScope"); }
  std::u16string name() const override { raise("name"); }
  void setName(const std::u16string&) override { raise("setName"); }
  VobId parent(const VobId&) const override { raise("parent"); }
  std::u16string toString() const override { raise("toString"); }
  uint32_t hash() const override { return 0; }
  VobId compose(const VobId&) const override { raise("compose"); }
  VobId getRelative(const VobId&) const override { return VobId::null(); }
  VobId getContext() const override { raise("getContext"); }
  std::u16string entryDn() const override { raise("entryDn"); }
  bool equals(const VobId& other) const override { return get(other) == this; }
  VobIdImpl* clone() const override { return const_cast<VobSystemId*>(this); }
  VobIdImpl* copyOnWrite() override { raise("copyOnWrite"); }
  int refCount() const override { return 0; }
  void delRef() override {}
  void addRef() override {}
  VobObjectImpl* select(VobObjectImpl* owner) const override { return owner; }
  int compareWithRootId(const VobIdImpl&) const override { return -1; }

 protected:
  VobSystemId() = default;
  ~VobSystemId() override = default;
};

class VOBCORE_EXPORT VobRootId : public VobSystemId {
 public:
  const char* className() const override { return "VobRootId"; }
  const VobDomain& domain() const override { return VobDomain::root(); }
  std::string print() const override { return "{RootId}"; }
  VobId parent(const VobId&) const override { return VobId::root(); }
  std::u16string toString() const override { return {}; }
  VobId getContext() const override { return VobId::root(); }
  std::u16string entryDn() const override { return {}; }
  int compareWithNamedId(const VobNamedIdImpl&) const override { return -1; }
  int compareWithNullId(const VobIdImpl&) const override { return -1; }

 private:
  friend struct VobSystemObjects;
  VobRootId() = default;
};

class VOBCORE_EXPORT VobNullId : public VobSystemId {
 public:
  const char* className() const override { return "VobNullId"; }
  const VobDomain& domain() const override { return VobDomain::null(); }
  std::string print() const override { return "{NullId}"; }
  int compareWithNamedId(const VobNamedIdImpl&) const override { return -1; }
  int compareWithNullId(const VobIdImpl&) const override { return -1; }
  int compareWithRootId(const VobIdImpl&) const override { return 1; }

 private:
  friend struct VobSystemObjects;
  VobNullId() = default;
};
