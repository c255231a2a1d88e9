// Objects of a generic domain (VobGenDomain): plain attribute-value entries
// whose data is nothing but the attribute values of their stanza.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vobcore/impl/object_impl.h"
#include "vobcore/object.h"
#include "vobcore/stanza/stanza.h"

class VOBCORE_EXPORT VobGenObjectImpl : public VobObjectImpl {
 public:
  // Takes the stanza over; its identifier must be of a generic domain
  // (VOBRC_INTERNAL_ERROR otherwise).
  explicit VobGenObjectImpl(std::unique_ptr<VobStanza> stanza);
  // Takes the stanza over from the source, which keeps none.
  VobGenObjectImpl(VobGenObjectImpl& source);
  ~VobGenObjectImpl() override;

  // The generic domain of the stanza's identifier.
  const VobDomain& domain() const override { return *m_domain; }
  // Null once detached.
  const VobStanza* stanza() const { return m_stanza.get(); }
  // Hands the stanza over and keeps none.
  std::unique_ptr<VobStanza> detachStanza() { return std::move(m_stanza); }

 private:
  VobObject* makePeer() override;

  std::unique_ptr<VobStanza> m_stanza;
  const VobDomain* m_domain;
};

class VOBCORE_EXPORT VobGenObject : public VobObject {
 public:
  // The attribute's values (UTF-16); empty when the entry does not have
  // the attribute or the stanza was detached.
  std::vector<std::u16string> attrValueList(const char* name) const;
  // Replaces the attribute's values; false for an attribute the entry does
  // not know. Without a stanza (detached) raises VOBRC_INTERNAL_ERROR.
  bool setAttrValueList(const char* name, const std::vector<std::u16string>& values);
  // Null once detached.
  const VobStanza* getStanza() const { return genImpl().stanza(); }
  // The stanza, now the caller's.
  std::unique_ptr<VobStanza> detachStanza() { return genImpl().detachStanza(); }

 private:
  friend class VobGenObjectImpl;
  explicit VobGenObject(VobGenObjectImpl& impl) : VobObject(impl) {}
  VobGenObjectImpl& genImpl() { return static_cast<VobGenObjectImpl&>(impl()); }
  const VobGenObjectImpl& genImpl() const { return static_cast<const VobGenObjectImpl&>(impl()); }
};
