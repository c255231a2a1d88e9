// XML entity definitions: an entity text (a DTD) with its public and system
// identifiers.
#pragma once

#include <ostream>
#include <string>

#include "vobcore/holder.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/object.h"
#include "vobcore/ref_base.h"
#include "vobmf_export.h"

// Keeps an XML entity's text and its two identifiers in an implementation object, and shows them
// to readers through a peer whose systemId, publicId and value getters are const. The peer holds
// no copy: each of these getters casts the base implementation to the entity type and passes on a
// reference into it. A separate reference type names an entity either by identifier or by pointing
// at an inline implementation object.
class VOBMF_EXPORT VobXmlEntityDefImpl : public VobObjectImpl {
  VOB_RTTI_DECLARE(VobXmlEntityDefImpl);

 public:
  VobXmlEntityDefImpl() = default;
  // The XML entity domain.
  const VobDomain& domain() const override;

  VobTypeHolder<std::u16string>& systemId() { return m_systemId; }
  const VobTypeHolder<std::u16string>& systemId() const { return m_systemId; }
  VobTypeHolder<std::u16string>& publicId() { return m_publicId; }
  const VobTypeHolder<std::u16string>& publicId() const { return m_publicId; }
  VobTypeHolder<std::u16string>& value() { return m_value; }
  const VobTypeHolder<std::u16string>& value() const { return m_value; }

 private:
  VobXmlEntityDefImpl(const VobXmlEntityDefImpl& other) = default;
  // Goes through the private copy constructor, so the clone is a new heap object with copies of
  // the three holders.
  VobObjectImpl* makeClone() const override { return new VobXmlEntityDefImpl(*this); }
  VobObject* makePeer() override;

  VobTypeHolder<std::u16string> m_systemId;
  VobTypeHolder<std::u16string> m_publicId;
  VobTypeHolder<std::u16string> m_value;
};

class VOBMF_EXPORT VobXmlEntityDef : public VobObject {
  VOB_RTTI_DECLARE(VobXmlEntityDef);

 public:
  const VobXmlEntityDefImpl& xmlEntityImpl() const {
    // The const taken off for the cast comes back with the const return type.
    return vobRefCast<VobXmlEntityDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  VobXmlEntityDefImpl& xmlEntityImpl() { return vobRefCast<VobXmlEntityDefImpl>(impl()); }
  const VobTypeHolder<std::u16string>& systemId() const { return xmlEntityImpl().systemId(); }
  const VobTypeHolder<std::u16string>& publicId() const { return xmlEntityImpl().publicId(); }
  const VobTypeHolder<std::u16string>& value() const { return xmlEntityImpl().value(); }

 private:
  // The constructor below is private, so a peer can be built only by its implementation class.
  friend class VobXmlEntityDefImpl;
  explicit VobXmlEntityDef(VobXmlEntityDefImpl& impl) : VobObject(impl) {}
};

// A reference to an XML entity, by identifier or inline.
class VOBMF_EXPORT VobXmlEntityRef : public VobRefBase {
 public:
  VobXmlEntityRef() = default;
  explicit VobXmlEntityRef(const VobId& id) : VobRefBase(VobRefImpl(id)) {}
  explicit VobXmlEntityRef(VobXmlEntityDefImpl* inlineEntity)
      : VobRefBase(VobRefImpl(static_cast<VobObjectImpl*>(inlineEntity))) {}
};

VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobXmlEntityRef& ref);
