/*
 * Forwards the calls on a public object to its implementation object. Reference counting is
 * forwarded as well, so a counted reference to the public object keeps the implementation alive.
 */
#include "vobcore/object.h"

#include "vobcore/impl/object_impl.h"
#include "vobcore/impl/repository_impl.h"

VOB_RTTI_DEFINE(VobObject, VobRttiBase)

VobId VobObject::id() const { return m_impl->id(); }

std::u16string VobObject::name() const { return m_impl->id().name(); }

const VobDomain& VobObject::domain() const { return m_impl->domain(); }

const VobVersion& VobObject::version() const { return m_impl->version(); }

const VobTypeHolder<std::u16string>& VobObject::description() const {
  return m_impl->description();
}

std::string VobObject::print() const { return m_impl->print(); }

bool VobObject::isPinned() const { return m_impl->isPinned(); }

void VobObject::pin() { m_impl->pin(); }

void VobObject::addRef() { m_impl->addRef(); }

void VobObject::delRef() { m_impl->delRef(); }

VobRepInterface& VobObject::repInterface() const { return m_impl->repInterface(); }

VobCountRef<VobObject> VobObject::clone() const {
  // The local reference holds the new implementation until the returned reference to its peer has
  // been made.
  const VobCountRef<VobObjectImpl> copy = m_impl->clone();
  return copy->getPeer();
}
