// Routes through the process's route cache and the message-type check.
#include "interface_report.h"
#include "pylldci/flat_file/pyl_lock.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylldci/routing/pyl_route_list.h"
#include "pylxtra/pyl_error_codes.h"
#include "route_cache_holder.h"

using namespace pylldci;

namespace {

constexpr int kInterfaceLock = 1;
constexpr uint32_t kFuncIdIfIsValidMsgType = 20028;
constexpr uint32_t kFuncIdIfBldRoute = 20033;
constexpr uint32_t kInputRefused = 1;
constexpr uint32_t kOutputRefused = 8;

}  // namespace

pylRouteList* pylDirInterfaceImpl::routeCache() { return routeCacheHolder().get(); }

bool pylDirInterfaceImpl::bldRoute(PYLXCTL* ctl, PYLWFLOW_5& workflow, PYLSMCTRL_3& control,
                                   uint32_t flags, const char* subnet, uint32_t transport,
                                   uint32_t* status) {
  FailureTraceBracket failureTrace(ctl, kFuncIdIfBldRoute,
                                   captureArgs(ctl, "(%p,%u,%s,%u)", static_cast<void*>(ctl), flags,
                                               subnet ? subnet : "", transport));
  pylRouteList* cache = routeCache();
  if (!connection_ || !cache) {
    reportInterfaceError(ctl, PYLRC_DIRECTORY_UNAVAILABLE, 1, nullptr, __LINE__);
    if (status) *status = 0;
    return failureTrace.exit(false);
  }
  pylLock lock(kInterfaceLock);
  cache->resetIfStale(ctl, differentDirectory(), connection_.get());
  return failureTrace.exit(
      cache->bldServiceRoute(ctl, workflow, control, flags, subnet, transport, status, *this));
}

bool pylDirInterfaceImpl::isValidMsgType(PYLXCTL* ctl, const char* name, uint32_t appType,
                                         const char* msgType, uint32_t flags, uint32_t* outFlags) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfIsValidMsgType,
      captureArgs(ctl, "(%p,%s,%u,%s,%u)", static_cast<void*>(ctl), name ? name : "(null)", appType,
                  msgType ? msgType : "(null)", flags));
  if (outFlags) *outFlags = 0;
  if (!name) {
    reportInterfaceError(ctl, PYLRC_INVALID_PARAMETER, 1, "_namedBC", __LINE__);
    return failureTrace.exit(false);
  }
  if (!msgType) {
    reportInterfaceError(ctl, PYLRC_INVALID_PARAMETER, 2, "_msgType", __LINE__);
    return failureTrace.exit(false);
  }
  pylRouteList* cache = routeCache();
  if (!connection_ || !cache) return failureTrace.exit(false);
  pylLock lock(kInterfaceLock);
  cache->resetIfStale(ctl, differentDirectory(), connection_.get());
  uint32_t refused = 0;
  bool known = false;
  bool valid = false;
  if (appType == 1 || appType == 4) {
    known = cache->isValidMsgType(ctl, name, msgType, valid, true);
    int count = 0;
    if (!known && cache->addComponentToCache(ctl, name, flags, count, *this)) {
      known = true;
      cache->isValidMsgType(ctl, name, msgType, valid, true);
    }
    if (known && !valid) refused |= kInputRefused;
    if (cache->isValidMsgType(ctl, name, msgType, valid, false) && !valid)
      refused |= kOutputRefused;
  } else if (appType == 3 || appType == 5) {
    known = cache->isValidClntMsgType(ctl, name, msgType, valid, true, *this);
    if (known && !valid) refused = kInputRefused;
  } else {
    recordError(ctl, PYLRC_CONFIG_ERROR, 0, PYLRC_INVALID_PARAMETER, 1, name, __LINE__,
                kInterfaceUnit);
    return failureTrace.exit(false);
  }
  if (outFlags) *outFlags = refused;
  return failureTrace.exit(known);
}

int32_t pylDirInterfaceImpl::getRTESize() {
  pylLock lock(kInterfaceLock);
  return routeCache() ? routeCache()->getRTESize() : 0;
}

bool pylDirInterfaceImpl::setRTESize(int32_t size) {
  pylLock lock(kInterfaceLock);
  return routeCache() ? routeCache()->setRTESize(size) : false;
}

int32_t pylDirInterfaceImpl::getRTETime() {
  pylLock lock(kInterfaceLock);
  return routeCache() ? routeCache()->getRTETime() : 0;
}

bool pylDirInterfaceImpl::setRTETime(int32_t seconds) {
  pylLock lock(kInterfaceLock);
  return routeCache() ? routeCache()->setRTETime(seconds) : false;
}
