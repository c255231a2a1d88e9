// The directory interface's persist mode and cache settings.
#include "pylldci/flat_file/pyl_lock.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylldci/routing/pyl_route_list.h"
#include "saq/bss1.h"

namespace {

constexpr int kInterfaceLock = 1;

}  // namespace

bool pylDirInterfaceImpl::persist(bool on) {
  persist_ = on;
  {
    pylLock lock(kInterfaceLock);
    if (routeCache()) routeCache()->persist(on);
  }
  return connection_ ? connection_->persist(on) : false;
}

int32_t pylDirInterfaceImpl::getCSize() { return connection_ ? connection_->getCSize() : 0; }
bool pylDirInterfaceImpl::setCSize(int32_t size) {
  return connection_ ? connection_->setCSize(size) : false;
}
int32_t pylDirInterfaceImpl::getCTime() { return connection_ ? connection_->getCTime() : 0; }
bool pylDirInterfaceImpl::setCTime(int32_t seconds) {
  return connection_ ? connection_->setCTime(seconds) : false;
}
int32_t pylDirInterfaceImpl::getIdleTimeout() {
  return connection_ ? connection_->getIdleTimeout() : 0;
}
bool pylDirInterfaceImpl::setIdleTimeout(int32_t seconds) {
  return connection_ ? connection_->setIdleTimeout(seconds) : false;
}

int32_t pylDirInterfaceImpl::getBRITime() {
  pylLock lock(kInterfaceLock);
  return static_cast<int32_t>(subnetMap_.getRefreshTime());
}

bool pylDirInterfaceImpl::setBRITime(int32_t seconds) {
  pylLock lock(kInterfaceLock);
  if (BSS1_GetEnv(m_scszBridgeTableRefreshTimeOverride, nullptr)) return false;
  subnetMap_.lock();
  subnetMap_.setRefreshTime(static_cast<uint32_t>(seconds));
  subnetMap_.unlock();
  return true;
}
