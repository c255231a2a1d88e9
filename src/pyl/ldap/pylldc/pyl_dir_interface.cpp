// The public directory interface: each call is its implementation's.
#include "pylldc/pyl_dir_interface.h"

#include <new>

#include "pylldci/interface/pyl_dir_interface_impl.h"

pylDirInterface* pylDirInterface::makeInterface(PYLXCTL* ctl, const char* dnsName,
                                                const char* settings) {
  return makeInterface(ctl, dnsName, settings, pylDirTls{});
}

pylDirInterface* pylDirInterface::makeInterface(PYLXCTL* ctl, const char* dnsName,
                                                const char* settings, const pylDirTls& tls) {
  std::unique_ptr<pylDirInterfaceImpl> impl(
      pylDirInterfaceImpl::makeInterface(ctl, dnsName, settings, tls));
  if (!impl) return nullptr;
  pylDirInterface* dir = new (std::nothrow) pylDirInterface(impl.get());
  if (dir) impl.release();
  return dir;
}

void pylDirInterface::deleteInterface(pylDirInterface* dir) { delete dir; }

pylDirInterface::pylDirInterface(pylDirInterfaceImpl* impl)
    : impl_(impl), current_(std::make_unique<pylFreeForm>()) {}

pylDirInterface::~pylDirInterface() {
  impl_.reset();
  current_.reset();
}

pylFreeForm& pylDirInterface::getEntry(PYLXCTL* ctl, int index) {
  current_ = std::make_unique<pylFreeForm>(impl_->getEntry(ctl, index));
  return *current_;
}

bool pylDirInterface::load(PYLXCTL* ctl, int index) {
  if (!impl_->haveConnected()) return false;
  getEntry(ctl, index);
  return true;
}

int pylDirInterface::CountAttributes(PYLXCTL* ctl, int index) {
  return load(ctl, index) ? current_->countAttrs() : -1;
}

int pylDirInterface::getDN(PYLXCTL* ctl, int index, const char*& dn) {
  if (!load(ctl, index)) return -1;
  dn = current_->getDN();
  return dn && *dn ? 1 : 0;
}

int pylDirInterface::getValue(PYLXCTL* ctl, int index, const char* name, const char**& values) {
  if (!load(ctl, index)) return -1;
  values = current_->getAttrValue(name);
  return values && values[0] ? 1 : 0;
}

int pylDirInterface::getAttribute(PYLXCTL* ctl, int index, int position, const char*& name,
                                  const char**& values) {
  if (!load(ctl, index)) return -1;
  return current_->getAttribute(position, name, values) ? 1 : 0;
}

int pylDirInterface::getModCount(PYLXCTL* ctl) {
  return impl_->haveConnected() ? impl_->getModCount(ctl) : -1;
}

int pylDirInterface::exists(PYLXCTL* ctl, const pylFreeForm& entry) {
  return impl_->exists(ctl, *entry.impl_);
}
int pylDirInterface::get(PYLXCTL* ctl, pylFreeForm& entry) { return impl_->get(ctl, *entry.impl_); }
int pylDirInterface::add(PYLXCTL* ctl, const pylFreeForm& entry) {
  return impl_->add(ctl, *entry.impl_);
}
int pylDirInterface::remove(PYLXCTL* ctl, const pylFreeForm& entry) {
  return impl_->remove(ctl, *entry.impl_);
}
int pylDirInterface::modify(PYLXCTL* ctl, const pylFreeForm& entry) {
  return impl_->modify(ctl, *entry.impl_);
}
int pylDirInterface::move(PYLXCTL* ctl, const char* dn, const char* newDn) {
  return impl_->move(ctl, dn, newDn);
}
int pylDirInterface::getEntries(PYLXCTL* ctl, const char* base, pylSearchType type,
                                const char* filter) {
  return impl_->getEntries(ctl, base, type, filter);
}
int pylDirInterface::getEntriesFromBase(PYLXCTL* ctl, const char* base, pylSearchType type,
                                        const char* filter) {
  return impl_->getEntriesFromBase(ctl, base, type, filter);
}
int pylDirInterface::list(PYLXCTL* ctl, const char* objectClass, const char* base,
                          const char**& names) {
  char** found = nullptr;
  int count = impl_->list(ctl, objectClass, base, found);
  names = const_cast<const char**>(found);
  return count;
}
int pylDirInterface::getDNList(PYLXCTL* ctl, const char* filter, const char* base,
                               const char**& dns) {
  char** found = nullptr;
  int count = impl_->getDNList(ctl, filter, base, found);
  dns = const_cast<const char**>(found);
  return count;
}
int pylDirInterface::CountEntries(PYLXCTL*) { return impl_->CountEntries(); }

bool pylDirInterface::bindAs(PYLXCTL* ctl, const char* user, const char* password) {
  return impl_->bindAs(ctl, user, password);
}
bool pylDirInterface::exists(PYLXCTL* ctl, const char* name, pylEntryType type,
                             const char* gateway) {
  return impl_->exists(ctl, name, type, gateway);
}
bool pylDirInterface::get(PYLXCTL* ctl, const char* name, pylEntryType type, pylDirEntry* entry,
                          const char* gateway) {
  return impl_->get(ctl, name, type, entry, gateway);
}
int pylDirInterface::list(PYLXCTL* ctl, pylEntryType type, char**& names, const char* gateway) {
  names = nullptr;
  return impl_->list(ctl, type, &names, gateway);
}
bool pylDirInterface::add(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway) {
  return impl_->add(ctl, entry, gateway);
}
bool pylDirInterface::modify(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway) {
  return impl_->modify(ctl, entry, gateway);
}
bool pylDirInterface::remove(PYLXCTL* ctl, const char* name, pylEntryType type,
                             const char* gateway) {
  return impl_->remove(ctl, name, type, gateway);
}
bool pylDirInterface::remove(PYLXCTL* ctl, const char* dn) { return impl_->remove(ctl, dn); }
bool pylDirInterface::move(PYLXCTL* ctl, const char* oldName, const char* newName,
                           pylEntryType type, const char* gateway) {
  return impl_->move(ctl, oldName, newName, type, gateway);
}
const char* pylDirInterface::constructDn(PYLXCTL* ctl, const char* name, pylEntryType type,
                                         const char* gateway) {
  return impl_->constructDn(ctl, name, type, gateway);
}
const char* pylDirInterface::getContextNamespace(PYLXCTL* ctl) {
  return impl_->getContextNamespace(ctl);
}
const char* pylDirInterface::getServer() { return impl_->getServer(); }
int pylDirInterface::getConnectionType() { return impl_->getConnectionType(); }

bool pylDirInterface::addGateway(PYLXCTL* ctl, const char* name) {
  return impl_->addGateway(ctl, name);
}
bool pylDirInterface::removeGateway(PYLXCTL* ctl, const char* name) {
  return impl_->removeGateway(ctl, name);
}
int pylDirInterface::listAllGateways(PYLXCTL* ctl, char**& names) {
  return list(ctl, pylETGatewayDomain, names, nullptr);
}

bool pylDirInterface::refreshCaches(PYLXCTL* ctl) { return impl_->refreshCaches(ctl); }
bool pylDirInterface::isValidMsgType(PYLXCTL* ctl, const char* name, uint32_t appType,
                                     const char* msgType, uint32_t flags, uint32_t* outFlags) {
  return impl_->isValidMsgType(ctl, name, appType, msgType, flags, outFlags);
}
bool pylDirInterface::bldRoute(PYLXCTL* ctl, PYLWFLOW_5& workflow, PYLSMCTRL_3& control,
                               uint32_t flags, const char* subnet, uint32_t transport,
                               uint32_t* status) {
  return impl_->bldRoute(ctl, workflow, control, flags, subnet, transport, status);
}
bool pylDirInterface::getBridge(PYLXCTL* ctl, const char* sourceSubnet, uint32_t sourceTransport,
                                const char* targetSubnet, uint32_t targetTransport,
                                PYLWFLOW_5& workflow, uint32_t* status) {
  return impl_->getBridge(ctl, sourceSubnet, sourceTransport, targetSubnet, targetTransport,
                          workflow, status);
}

int32_t pylDirInterface::getCSize() { return impl_->getCSize(); }
bool pylDirInterface::setCSize(int32_t size) { return impl_->setCSize(size); }
int32_t pylDirInterface::getCTime() { return impl_->getCTime(); }
bool pylDirInterface::setCTime(int32_t seconds) { return impl_->setCTime(seconds); }
int32_t pylDirInterface::getIdleTimeout() { return impl_->getIdleTimeout(); }
bool pylDirInterface::setIdleTimeout(int32_t seconds) { return impl_->setIdleTimeout(seconds); }
int32_t pylDirInterface::getRTESize() { return impl_->getRTESize(); }
bool pylDirInterface::setRTESize(int32_t size) { return impl_->setRTESize(size); }
int32_t pylDirInterface::getRTETime() { return impl_->getRTETime(); }
bool pylDirInterface::setRTETime(int32_t seconds) { return impl_->setRTETime(seconds); }
int32_t pylDirInterface::getBRITime() { return impl_->getBRITime(); }
bool pylDirInterface::setBRITime(int32_t seconds) { return impl_->setBRITime(seconds); }
bool pylDirInterface::persist(bool on) { return impl_->persist(on); }
