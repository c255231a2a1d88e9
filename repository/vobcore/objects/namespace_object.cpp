/*
 * Gives a namespace one scope object per domain, made when it is first asked for and owned by the
 * namespace until its end. The scopes lie in an array of atomic pointers indexed by the domain's
 * type index, so a scope that exists is found without a lock. Creation runs under one lock shared
 * by all namespaces.
 */
#include "vobcore/namespace_object.h"

#include <mutex>

#include "core_check.h"
#include "process_locks.h"
#include "vobcore/domain_scope.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {
// One lock for making the scopes of every namespace.
struct ScopeCreationLock {};
}  // namespace

// The array is value-initialised, so the slots start as null, which scope reads as "not made yet".
VobNamespaceImpl::VobNamespaceImpl()
    : m_scopeCount(VobDomainTypeId::maxIndex()),
      m_scopes(std::make_unique<std::atomic<VobDomainScope*>[]>(m_scopeCount)) {}

// The copy gets empty slots of its own: a scope points back to the namespace it was made for and
// is deleted by it, so it can't be shared.
VobNamespaceImpl::VobNamespaceImpl(const VobNamespaceImpl& other)
    : VobObjectImpl(other),
      m_scopeCount(other.m_scopeCount),
      m_scopes(std::make_unique<std::atomic<VobDomainScope*>[]>(m_scopeCount)) {}

VobNamespaceImpl::~VobNamespaceImpl() {
  // Slots whose scope was never asked for are null, and deleting null does nothing.
  for (int32_t index = 0; index < m_scopeCount; ++index) delete m_scopes[index].load();
}

const VobDomain& VobNamespaceImpl::domain() const { return VobNamespaceDomain::getInstance(); }

VobDomainScope& VobNamespaceImpl::scope(const VobDomain& domain) {
  // The namespace domain itself must pass this test too, because childScope asks for its scope.
  if (!domain.hasParent(VobNamespaceDomain::getInstance()))
    vobRaise(VOB_RC(VOBRC_API_ERROR), 1, VobError::ERROR,
             {"VobNamespaceImpl::scope", __LINE__, __FILE__, "$Revision: 1.1 $"},
             "Precondition failed: dmn.hasParent( VobNamespaceDomain::getInstance() )");
  const int32_t index = domain.typeId().typeIndex();
  // Domains that live in namespaces have the built-in type ids.
  VOBCORE_CHECK(index >= 0 && index < m_scopeCount, "Internal error: index < maxIndex");
  std::atomic<VobDomainScope*>& slot = m_scopes[index];
  // The acquire load pairs with the release store below, so a thread that sees the pointer also
  // sees the finished scope.
  if (VobDomainScope* made = slot.load(std::memory_order_acquire)) return *made;
  std::lock_guard<VobMutex> lock(vobCoreLock<ScopeCreationLock>());
  // Looked at again under the lock: another thread may have made the scope since the first load,
  // and a second one would replace a scope already handed out.
  if (!slot.load(std::memory_order_relaxed)) {
    VOB_TRACE_ENTRY(<< "domain(" << domain << ") ");
    slot.store(new VobDomainScope(std::make_unique<VobDomainScopeImpl>(this, domain)),
               std::memory_order_release);
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - New scope created: " << domain << std::flush;
  }
  return *slot.load(std::memory_order_relaxed);
}

VobDomainScope& VobNamespaceImpl::childScope() { return scope(VobNamespaceDomain::getInstance()); }

VobObjectImpl* VobNamespaceImpl::makeClone() const { return new VobNamespaceImpl(*this); }

VobObject* VobNamespaceImpl::makePeer() { return new VobNamespace(*this); }

VobDomainScope& VobNamespace::scope(VobDomainType type) {
  return namespaceImpl().scope(VobDomain::getInstance(type));
}

VobDomainScope& VobNamespace::childScope() { return namespaceImpl().childScope(); }
