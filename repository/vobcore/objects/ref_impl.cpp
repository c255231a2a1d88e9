/*
 * Holds a reference to another object, either by identifier or as an inline object it carries
 * itself. Pinning resolves the reference once and keeps the target, normally with a count.
 * Changing what the reference names releases the pin first, and getPtr works only while there is
 * one.
 */
#include "vobcore/impl/ref_impl.h"

#include <utility>

#include "core_check.h"
#include "vobcore/impl/rep_interface.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/object.h"
#include "vobcore/ref_base.h"

namespace {

// The identifier with the outermost of its inline scopes placed in the
// context; an identifier directly inside its owner simply gets the
// context as its scope.
VobId reScope(VobId id, const VobId& context) {
  // Example: for A inside inline B inside inline C, the calls go down to C, whose scope is not
  // inline. C gets the context N, and on the way back B is placed in the new C and A in the new B.
  const VobId scope = id.scope();
  const bool inlineScope = VobIdImpl::get(scope)->isInline();
  return id.setScope(inlineScope ? reScope(scope, context) : context);
}

}  // namespace

VobRefImpl::VobRefImpl(const VobRefImpl& other) : m_id(other.m_id), m_inline(other.m_inline) {
  // A counted pin takes a count of its own for the copy; an uncounted one stays uncounted.
  acquirePin(other.m_pinnedObj, other.m_countedPin);
}

VobRefImpl& VobRefImpl::operator=(const VobRefImpl& other) {
  // Without this test, assigning a reference to itself would release the pin and then copy the
  // emptied one.
  if (this == &other) return *this;
  releasePin();
  m_id = other.m_id;
  m_inline = other.m_inline;
  acquirePin(other.m_pinnedObj, other.m_countedPin);
  return *this;
}

VobObject* VobRefImpl::inlineObj() const {
  VobCountRefBase::checkPointer(m_inline.get());
  return m_inline->getPeer();
}

void VobRefImpl::setInlineRef(const VobCountRef<VobObjectImpl>& object) {
  releasePin();
  // Inline object and identifier exclude each other: setting one clears the other.
  m_inline = object;
  m_id = VobId::null();
}

void VobRefImpl::setIdRef(const VobId& id) {
  releasePin();
  m_inline.reset();
  m_id = id;
}

VobCountRef<VobObject> VobRefImpl::resolve(VobRepInterface& repository,
                                           const VobId& context) const {
  if (isInline()) return inlineObj();
  return repository.get(context, m_id);
}

VobCountRef<VobObject> VobRefImpl::pin(VobRepInterface& repository, const VobId& context) {
  // An existing pin is used as it is, without asking the repository again.
  if (!m_pinnedObj) {
    const VobCountRef<VobObject> target = resolve(repository, context);
    VobCountRefBase::checkPointer(target.get());
    VobObjectImpl& object = target->impl();
    // Uncounted when the target is in the middle of its own pin: a cycle.
    const bool counted = object.pinInternal();
    // Example: A refers to B and B back to A. Pinning A pins B, whose reference finds A still
    // pinning and stays uncounted, while A's reference counts B. Counts in both directions would
    // keep the two alive for good. The pin is stored only now, so a failure in pinInternal leaves
    // the reference unpinned.
    acquirePin(&object, counted);
  }
  return m_pinnedObj->getPeer();
}

VobCountRef<VobObject> VobRefImpl::pin(VobRepInterface& repository, const VobObject& context) {
  return pin(repository, context.id());
}

VobObject* VobRefImpl::getPtr() const {
  if (!m_pinnedObj) {
    // The error text is the identifier of the target, taken from the inline object if there is
    // one.
    const VobId named = isInline() ? m_inline->id() : m_id;
    vobCheck(__FILE__, __LINE__, named.print().c_str(), VOB_RC(VOBRC_UNBOUND_REF));
  }
  return m_pinnedObj->getPeer();
}

void VobRefImpl::attach(VobRepositoryImpl& repository, const VobId& context) {
  if (!isInline()) return;
  // The identifier is set before the inline object is attached, because attach passes it on as the
  // context for that object's own references.
  if (!m_inline->id().isNull()) m_inline->setId(reScope(m_inline->id(), context));
  m_inline->attach(&repository);
}

void VobRefImpl::detachClone() {
  // Cloning goes on through nested inline objects, as clone calls this method for the references
  // of the copy.
  if (isInline()) m_inline = m_inline->clone();
}

VobRefBase VobRefImpl::operator()() const { return VobRefBase(*this); }

void VobRefImpl::acquirePin(VobObjectImpl* object, bool counted) {
  releasePin();
  if (counted) {
    VOBCORE_CHECK(object != nullptr, "Internal error: m_pinnedObj");
    object->addRef();
  }
  m_pinnedObj = object;
  m_countedPin = counted;
}

void VobRefImpl::releasePin() {
  // Cleared first: the last reference may take the owner of this one along.
  VobObjectImpl* object = std::exchange(m_pinnedObj, nullptr);
  // An uncounted pin is only forgotten; giving back a count it never took would end the target too
  // early.
  if (!std::exchange(m_countedPin, false)) return;
  VOBCORE_CHECK(object != nullptr, "Internal error: m_pinnedObj");
  object->delRef();
}
