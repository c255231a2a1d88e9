/*
 * Gives identifiers value semantics over a shared, counted implementation and forwards their
 * questions to it. Each constructor ends in the one that takes a reference, and the destructor
 * drops it. m_impl is used without a null check, so it must point to an implementation at all
 * times. Setters call copyOnWrite first, which swaps in a clone while the implementation is
 * shared.
 */
#include "vobcore/id.h"

#include "core_check.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/id_impl.h"

VobId::VobId() : VobId(null().m_impl) {}

VobId::VobId(VobIdImpl* impl) : m_impl(impl) { m_impl->addRef(); }

VobId::VobId(const VobId& other) : VobId(other.m_impl) {}

VobId& VobId::operator=(const VobId& other) {
  reset(other);
  return *this;
}

VobId::~VobId() { m_impl->delRef(); }

void VobId::reset(const VobId& other) {
  if (other.m_impl == m_impl) return;
  // The new implementation is referenced and stored before the old one is released, since that
  // release may destroy the old one together with the scope it holds.
  other.m_impl->addRef();
  VobIdImpl* old = m_impl;
  m_impl = other.m_impl;
  old->delRef();
}

VobIdImpl* VobId::copyOnWrite() {
  VobIdImpl* own = m_impl->copyOnWrite();
  // A clone arrives with count 0. The temporary raises it to 1, reset to 2, and the end of the
  // temporary leaves 1, held by this identifier.
  if (own != m_impl) reset(VobId(own));
  return m_impl;
}

const VobDomain& VobId::domain() const { return m_impl->domain(); }
VobId VobId::scope() const { return m_impl->scope(); }
std::u16string VobId::name() const { return m_impl->name(); }
std::u16string VobId::toString() const { return m_impl->toString(); }
std::string VobId::print() const { return m_impl->print(); }
std::u16string VobId::entryDn() const { return m_impl->entryDn(); }
uint32_t VobId::hash() const { return m_impl->hash(); }
int VobId::refCount() const { return m_impl->refCount(); }
VobId VobId::parent() const { return m_impl->parent(*this); }
VobId VobId::context() const { return m_impl->getContext(); }

// An identity test against the one shared null implementation, not a comparison of names or
// scopes.
bool VobId::isNull() const { return m_impl == null().m_impl; }
bool VobId::isRoot() const { return m_impl == root().m_impl; }
bool VobId::isRelative() const { return !parent().isRoot(); }
bool VobId::operator==(const VobId& other) const { return m_impl->equals(other); }

bool VobId::isParentScope(const VobId& suspect) const {
  if (*this == suspect) return true;
  if (isRoot()) return false;
  if (suspect.isRoot()) return true;
  // An object stands for the namespace that holds it.
  const VobId wanted = suspect.domain().type() == VOB_DOMAIN_NAMESPACE ? suspect : suspect.scope();
  // Walks outward, starting at this identifier itself. For x in b in a, with namespace a as the
  // suspect, the steps are x, b, a, and the third one matches.
  for (VobId step = *this;; step = step.scope()) {
    if (step == wanted) return true;
    // A relative chain ends in the null scope, which has no scope to ask.
    if (step.isSystem()) return false;
  }
}

int VobId::compare(const VobId& other) const {
  const int answer = other.m_impl->compare(*this);
  return answer != 0 ? answer : other.scope().m_impl->compare(*this);
}

VobId& VobId::setName(const std::u16string& name) {
  copyOnWrite()->setName(name);
  return *this;
}

VobId& VobId::setScope(const VobId& scope) {
  copyOnWrite()->setScope(scope);
  return *this;
}

VobId& VobId::set(const std::u16string& name, const VobId& scope, bool checkName) {
  if (checkName) domain().validateName(name);
  setName(name);
  return setScope(scope);
}

VobId VobId::compose(const VobId& context) const { return m_impl->compose(context); }
VobId VobId::getRelative(const VobId& context) const { return m_impl->getRelative(context); }
// An absolute identifier comes back as it is; a relative one gets the root at the open end of its
// scope chain.
VobId VobId::makeAbs() const { return isRelative() ? compose(root()) : *this; }
VobId VobId::makeRel() const { return isRelative() ? *this : getRelative(root()); }

VobLdapKey VobId::makeLdapKey() const {
  VobLdapKey key;
  // The null identifier adds no name, so its key is the separator alone with an empty second part.
  if (!isNull()) key.first = name();
  key.first += domain().ldapKeySeparator();
  if (!isNull()) {
    const VobId holder = scope();
    // ":" stands for the root and an empty text for the null scope, which keeps absolute and
    // relative keys apart.
    if (!holder.isNull()) key.second = holder.isRoot() ? u":" : holder.toString();
  }
  return key;
}

// The cast is needed because taking a reference changes the count, even though the identifier's
// value stays the same.
VobIdImpl::operator VobId() const { return VobId(const_cast<VobIdImpl*>(this)); }

int VobIdImpl::compare(const VobId& other) const { return get(other)->compareWithAnyId(*this); }

// The four rules below fall back to this one, so a kind of identifier overrides just the pairs it
// can order. The check has to raise, as there is no value to return.
int VobIdImpl::compareWithAnyId(const VobIdImpl&) const {
  vobCheck(__FILE__, __LINE__, "Internal error: 0", VOB_RC(VOBRC_INTERNAL_ERROR));
}
int VobIdImpl::compareWithNamedId(const VobNamedIdImpl& other) const {
  return compareWithAnyId(other);
}
int VobIdImpl::compareWithInlineId(const VobBaseIdImpl& other) const {
  return compareWithAnyId(other);
}
int VobIdImpl::compareWithNullId(const VobIdImpl& other) const { return compareWithAnyId(other); }
int VobIdImpl::compareWithRootId(const VobIdImpl& other) const { return compareWithAnyId(other); }
