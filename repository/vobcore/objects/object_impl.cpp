/*
 * Implements what repository objects share: attachment to a repository, the public peer, cloning
 * and the writing of a stanza. An attached object holds a count on its repository until it is
 * detached or destroyed. The copy constructor takes over the description and the identifier but
 * neither the repository nor the peer, so a clone has to be attached separately.
 */
#include "vobcore/impl/object_impl.h"

#include <mutex>

#include "core_check.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/ref_impl.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/object.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/ldap_util.h"
#include "vobutil/text_conversion.h"
#include "vobutil/uni_string.h"

VOB_RTTI_DEFINE(VobObjectImpl, VobCountBase)

VobObjectImpl::VobObjectImpl(const VobObjectImpl& other)
    : VobCountBase(other), m_description(other.m_description), m_id(other.m_id) {}

VobObjectImpl::~VobObjectImpl() {
  VobObjectImpl::detach();
  // The implementation owns its peer; the pointer is null when no peer was ever asked for.
  delete m_peer.load();
}

VobRepositoryImpl& VobObjectImpl::repImpl() const {
  checkAttached();
  return *m_repImpl;
}

void VobObjectImpl::checkAttached() const {
  if (!m_repImpl) VOBCORE_RAISE(VOBRC_DETACHED_OBJECT, VobCoreErrorMsg::objDetached(*this));
}

void VobObjectImpl::attach(VobRepositoryImpl* repository) {
  // Checked before anything changes: a detached object would otherwise
  // attach its references to no repository.
  VOBCORE_CHECK(repository != nullptr, "Internal error: m_repImpl");
  // Attaching to the same repository again takes no second count but still goes through the
  // references below, which may have been set since.
  if (repository != m_repImpl) {
    detach();
    m_repImpl = repository;
    m_repImpl->addRef();
  }
  // Without an identifier there is no context in which to place the inline objects, so the
  // references are left as they are.
  if (m_id.isNull()) return;
  for (VobRefImpl* ref : getRefs()) ref->attach(*m_repImpl, m_id);
}

void VobObjectImpl::detach() {
  // The member is cleared before the count is given back, so a second detach finds nothing to
  // release.
  if (VobRepositoryImpl* repository = std::exchange(m_repImpl, nullptr)) repository->delRef();
}

VobRepInterface& VobObjectImpl::repInterface() const { return repImpl(); }

VobObject* VobObjectImpl::getPeer() const {
  if (VobObject* peer = m_peer.load(std::memory_order_acquire)) return peer;
  // Only the first call gets here; the second look under the lock keeps two threads from making
  // two peers.
  std::lock_guard<VobMutex> lock(m_mutex);
  if (!m_peer.load(std::memory_order_relaxed))
    m_peer.store(const_cast<VobObjectImpl*>(this)->makePeer(), std::memory_order_release);
  return m_peer.load(std::memory_order_relaxed);
}

VobObjectImpl* VobObjectImpl::makeClone() const {
  vobCheck(__FILE__, __LINE__, "Internal error: 0", VOB_RC(VOBRC_INTERNAL_ERROR));
}

VobCountRef<VobObjectImpl> VobObjectImpl::clone() const {
  VobCountRef<VobObjectImpl> copy(makeClone());
  // Copied references still share their inline objects with the source; this step gives the clone
  // its own.
  for (VobRefImpl* ref : copy->getRefs()) ref->detachClone();
  return copy;
}

std::unique_ptr<VobStanza> VobObjectImpl::getStanza(std::unique_ptr<VobFreeForm> fform) const {
  VOBCORE_CHECK(fform != nullptr, "Null pointer assignment: fform");
  std::unique_ptr<VobStanza> stanza = domain().createStanza(m_id, nullptr);
  VOBCORE_CHECK(stanza != nullptr, "Null pointer assignment: stanza");
  // Taken before the move, since fform is null afterwards while the form lives on in the stanza.
  VobFreeForm& form = *fform;
  stanza->setFreeForm(std::move(fform));
  // An object without an identifier gets no "cn" here; otherwise the name is escaped for use in a
  // DN first.
  if (!m_id.isNull())
    form.setAttrValue("cn",
                      vobToLdapString(VobLdapUtil::dnEscape(VobUniString(name())).toUString()));
  if (m_description.hasValue())
    form.setAttrValue("description", vobToLdapString(m_description.value()));
  return stanza;
}
