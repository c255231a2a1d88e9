// VobId: the identifier of a repository object — a name, the identifier of
// the scope that holds it and the domain (object type) it belongs to. A
// small value: copies share one counted implementation and every change
// first makes it unshared (copy-on-write). A default identifier is the null
// identifier; scope chains of absolute identifiers end in the root.
//
// External forms: the text form (toString, read back by the domain's
// parseId), the DN of the directory entry (entryDn, ending in a comma) and
// the LDAP key (makeLdapKey, read back by the domain's parseLdapKey).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "vobcore_export.h"

class VobBaseIdImpl;
class VobDomain;
class VobIdImpl;
class VobNamedIdImpl;
class VobObjectImpl;

// First: the name and the domain's key separator; second: the scope's text
// (":" for the root, empty for the null scope).
using VobLdapKey = std::pair<std::u16string, std::u16string>;

class VOBCORE_EXPORT VobId {
 public:
  // The null identifier.
  VobId();
  VobId(const VobId& other);
  VobId& operator=(const VobId& other);
  ~VobId();

  const VobDomain& domain() const;
  VobId scope() const;
  std::u16string name() const;
  std::u16string toString() const;
  // The text form in the process code page; "{RootId}" and "{NullId}" for
  // the system identifiers.
  std::string print() const;
  std::u16string entryDn() const;
  uint32_t hash() const;
  int refCount() const;
  // The outermost identifier of the scope chain (the root when absolute).
  VobId parent() const;
  VobId context() const;

  bool isNull() const;
  bool isRoot() const;
  bool isSystem() const { return isNull() || isRoot(); }
  bool isRelative() const;
  bool operator==(const VobId& other) const;
  bool operator!=(const VobId& other) const { return !(*this == other); }
  // Both share one implementation, so they are equal without comparing
  // (a change to either first makes its own).
  bool sharesWith(const VobId& other) const { return m_impl == other.m_impl; }
  // The suspect is this identifier or one of its enclosing scopes.
  bool isParentScope(const VobId& suspect) const;
  // 1 when this identifier's name orders before the other's (see the
  // implementations' compareWith rules); pairs without a rule raise.
  int compare(const VobId& other) const;

  VobId& setName(const std::u16string& name);
  VobId& setScope(const VobId& scope);
  // With checkName the domain validates the name first (raising
  // VOBRC_INVALID_IDSTR and leaving the identifier unchanged).
  VobId& set(const std::u16string& name, const VobId& scope, bool checkName);

  // This identifier with its innermost null scope replaced by the context.
  VobId compose(const VobId& context) const;
  // This identifier relative to the context; null when the context does not
  // enclose it.
  VobId getRelative(const VobId& context) const;
  VobId makeAbs() const;
  VobId makeRel() const;
  VobLdapKey makeLdapKey() const;

  static const VobId& root();
  static const VobId& null();

 protected:
  // Takes the other identifier's implementation.
  void reset(const VobId& other);

 private:
  friend class VobIdImpl;
  explicit VobId(VobIdImpl* impl);
  // Makes the implementation unshared and returns it.
  VobIdImpl* copyOnWrite();

  VobIdImpl* m_impl;
};

// The shared implementation of an identifier.
class VOBCORE_EXPORT VobIdImpl {
 public:
  virtual const VobDomain& domain() const = 0;
  virtual VobId scope() const = 0;
  virtual void setScope(const VobId& scope) = 0;
  virtual std::u16string name() const = 0;
  virtual void setName(const std::u16string& name) = 0;
  // `self` is the identifier over this implementation.
  virtual VobId parent(const VobId& self) const = 0;
  virtual std::u16string toString() const = 0;
  virtual std::string print() const = 0;
  virtual uint32_t hash() const = 0;
  virtual VobId compose(const VobId& context) const = 0;
  virtual VobId getRelative(const VobId& context) const = 0;
  virtual VobId getContext() const = 0;
  virtual std::u16string entryDn() const = 0;
  virtual bool equals(const VobId& other) const = 0;
  // Name comparisons without a copy where the name is stored; the defaults
  // go through name().
  virtual bool nameIs(std::u16string_view text) const { return name() == text; }
  virtual bool sameNameAs(const VobIdImpl& other) const { return other.nameIs(name()); }
  virtual bool scopeEquals(const VobId& other) const { return scope() == other; }
  virtual bool isInline() const { return false; }
  // A new, unshared copy (count 0).
  virtual VobIdImpl* clone() const = 0;
  // The implementation to change: a clone when shared, else this one.
  virtual VobIdImpl* copyOnWrite() = 0;
  virtual int refCount() const = 0;
  virtual void delRef() = 0;
  virtual void addRef() = 0;
  // Resolves the identifier against its owning object: the owner itself.
  virtual VobObjectImpl* select(VobObjectImpl* owner) const = 0;
  // Double dispatch: asks `other` for the compareWith rule of this kind.
  virtual int compare(const VobId& other) const;
  // Every pairing without a rule raises "Internal error: 0".
  virtual int compareWithAnyId(const VobIdImpl& other) const;
  virtual int compareWithNamedId(const VobNamedIdImpl& other) const;
  virtual int compareWithInlineId(const VobBaseIdImpl& other) const;
  virtual int compareWithNullId(const VobIdImpl& other) const;
  virtual int compareWithRootId(const VobIdImpl& other) const;
  virtual ~VobIdImpl() = default;

  // An identifier sharing this implementation.
  operator VobId() const;  // NOLINT: identifiers are made from implementations
  static VobIdImpl* get(const VobId& id) { return id.m_impl; }

 protected:
  VobIdImpl() = default;
  VobIdImpl(const VobIdImpl&) = default;
  VobIdImpl& operator=(const VobIdImpl&) = default;
  // An identifier over the implementation, taking a reference.
  static VobId wrap(VobIdImpl* impl) { return VobId(impl); }
};
