/*
 * A light handle on a counted VobRepositoryImpl, to which nearly all calls are passed on. Each
 * handle holds one share of its implementation: init takes it and the destructor or an assignment
 * gives it back. Copies of a handle therefore work on the same connection and cache.
 */
#include "vobcore/repository.h"

#include "core_check.h"
#include "vobcore/namespace_object.h"

VobRepository::VobRepository() {
  // The local reference keeps the implementation alive until init has taken its own share.
  VobCountRef<VobRepositoryImpl> shared = VobRepositoryImpl::getSharedConnection();
  init(shared.get());
}

VobRepository::VobRepository(const std::string& serverData) {
  // A new implementation starts without shares; the one taken in init is the first.
  init(new VobRepositoryImpl(serverData));
}

VobRepository::VobRepository(std::unique_ptr<VobStanzaDir> dir) {
  init(new VobRepositoryImpl(std::move(dir)));
}

VobRepository::VobRepository(const VobRepository& other) : VobRepInterface(other) {
  init(other.m_impl);
}

VobRepository& VobRepository::operator=(const VobRepository& other) {
  if (other.m_impl == m_impl) return *this;
  VobRepositoryImpl* old = m_impl;
  // The new share is taken before the old one is given up. init overwrites m_impl without
  // releasing it, which is why the old pointer is saved first.
  init(other.m_impl);
  old->unshare();
  return *this;
}

VobRepository::~VobRepository() { m_impl->unshare(); }

void VobRepository::init(VobRepositoryImpl* impl) {
  VOBCORE_CHECK(impl != nullptr, "Null pointer assignment: impl");
  m_impl = impl;
  m_impl->share();
}

VobCountRef<VobObject> VobRepository::get(const VobId& id) { return m_impl->get(id); }
VobId VobRepository::defaultNamespace() const { return m_impl->defaultNamespace(); }
int VobRepository::modsCount() { return m_impl->modsCount(); }
bool VobRepository::exists(const VobId& id) { return m_impl->exists(id); }

VobNamespace& VobRepository::root() { return static_cast<VobNamespace&>(*m_impl->getPeer()); }

void VobRepository::clearCache() { m_impl->clearCache(); }
void VobRepository::checkConnect() { m_impl->dir().checkConnect(); }
VobManager& VobRepository::getManager(const VobTypeInfo& type) { return m_impl->getManager(type); }
const VobNodeSettings& VobRepository::nodeSettings() const { return m_impl->nodeSettings(); }

std::pair<int, int> VobRepository::getNodeCacheSize(const char* name, int defaultSize,
                                                    int defaultBucketSize) const {
  return m_impl->getNodeCacheSize(name, defaultSize, defaultBucketSize);
}

void VobRepository::overrideDefaultNamespace(const VobId& nameSpace) {
  // A static call that does not involve m_impl, so its effect is not bound to this handle.
  VobStanzaDir::overridePyldirNamespace(nameSpace);
}
