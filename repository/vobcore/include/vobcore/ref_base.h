// VobRefBase: the public reference between repository objects, over a
// VobRefImpl of its own. Typed references of other libraries derive from it.
#pragma once

#include <memory>
#include <string>

#include "vobcore/impl/ref_impl.h"
#include "vobcore_export.h"

class VOBCORE_EXPORT VobRefBase {
 public:
  VobRefBase();
  // Each copies the reference into an implementation of its own.
  VobRefBase(const VobRefBase& other);
  explicit VobRefBase(const VobRefImpl& impl);
  VobRefBase& operator=(const VobRefBase& other);
  virtual ~VobRefBase();

  bool operator==(const VobRefBase& other) const { return *m_impl == *other.m_impl; }
  bool operator!=(const VobRefBase& other) const { return !(*this == other); }

  bool isInline() const { return m_impl->isInline(); }
  bool isPinned() const { return m_impl->isPinned(); }
  VobObject* inlineObj() const { return m_impl->inlineObj(); }
  VobCountRef<VobObject> resolve(VobRepInterface& repository, const VobId& context) const {
    return m_impl->resolve(repository, context);
  }
  VobCountRef<VobObject> get() const { return m_impl->get(); }
  VobObject* getPtr() const { return m_impl->getPtr(); }
  // The identifier referred to (null for an inline reference).
  const VobId& idRef() const { return m_impl->id(); }
  VobRefImpl& impl() { return *m_impl; }
  const VobRefImpl& impl() const { return *m_impl; }
  VobRefImpl* implPtr() { return m_impl.get(); }
  // "VobRefBase@".
  std::string print() const { return "VobRefBase@"; }

 private:
  std::unique_ptr<VobRefImpl> m_impl;
};
