// Bridge routes between subnets: the subnet map built from the bridge
// entries, its staleness, and the route records of getBridge.

#include <cstring>
#include <memory>

#include "interface_report.h"
#include "oslayer/ascii_text.h"
#include "pyl/pyl_workflow.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylldci/flat_file/pyl_lock.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylldci/routing/pyl_route_list.h"
#include "pylldci/typed_entries/pyl_bridge.h"
#include "pylxtra/pyl_error_codes.h"

using namespace pylldci;

namespace {

constexpr int kInterfaceLock = 1;
constexpr int32_t kBridgeRoute = 2;
// Subnet names are held in 24 characters; a bridge naming a longer one is
// left out of the map rather than cut to a name of another subnet.
constexpr size_t kMaxSubnetName = 23;
constexpr size_t kMaxBridgeName = PYL_NAME_FIELD - 1;

struct Subnet {
  std::string name;
  int32_t transport = -1;
};

int32_t transportNumber(const std::string& text) {
  if (text == "MQSeries") return 1;
  if (text == "MSMQ") return 2;
  if (text == "BMQ") return 3;
  if (text == "TIB") return 16;
  return -1;
}

Subnet subnetOf(const std::string& name, const std::string& transport) {
  return {name, transportNumber(transport)};
}

// "queue@manager@subnet@transport": the third field and the rest.
Subnet queueSubnet(const char* queue) {
  std::string text = queue ? queue : "";
  size_t first = text.find('@');
  size_t second = first == std::string::npos ? first : text.find('@', first + 1);
  if (second == std::string::npos) return {};
  size_t third = text.find('@', second + 1);
  if (third == std::string::npos) return subnetOf(text.substr(second + 1), "");
  return subnetOf(text.substr(second + 1, third - second - 1), text.substr(third + 1));
}

// "subnet@transport".
Subnet connectedSubnet(const char* text) {
  std::string value = text ? text : "";
  size_t at = value.find('@');
  if (at == std::string::npos) return subnetOf(value, "");
  return subnetOf(value.substr(0, at), value.substr(at + 1));
}

void copyField(char (&field)[PYL_NAME_FIELD], const char* text) {
  std::memset(field, 0, sizeof field);
  if (text) std::strncpy(field, text, PYL_NAME_FIELD - 1);
}

bool importBridge(PYLXCTL* ctl, pylBridgeImpl& bridge, pylEntry& converter) {
  bridge.setConvert(ctl, &converter);
  bool imported = bridge.attr_import(ctl);
  bridge.setConvert(nullptr, nullptr);
  return imported;
}

}  // namespace

bool pylDirInterfaceImpl::differentDirectory() {
  const char* server = getServer();
  if (!server) return false;
  if (!lastServer_) {
    lastServer_ = server;
    return false;
  }
  if (osl::asciiCaseCompare(lastServer_->c_str(), server) == 0) return false;
  lastServer_ = server;
  return true;
}

bool pylDirInterfaceImpl::refreshCaches(PYLXCTL* ctl) {
  FailureTraceBracket failureTrace(ctl, kFuncIdIfRefreshCaches,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  pylLock lock(kInterfaceLock);
  bool cacheReset = routeCache() ? routeCache()->resetIfStale(ctl, true, connection_.get()) : true;
  bool mapBuilt = resetSubnetMapIfStale(ctl, true);
  return failureTrace.exit(cacheReset && mapBuilt);
}

bool pylDirInterfaceImpl::resetSubnetMapIfStale(PYLXCTL* ctl, bool force) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfResetSubnetMap,
      captureArgs(ctl, "(%p,%d)", static_cast<void*>(ctl), static_cast<int>(force)));
  subnetMap_.lock();
  bool result = true;
  if (force || subnetMap_.isEmpty()) {
    result = bldSubnetMap(ctl);
  } else if (subnetMap_.isStale()) {
    if (!persist_) {
      result = bldSubnetMap(ctl);
    } else {
      int32_t count = getModCount(ctl);
      if (count == lastModCount_) {
        subnetMap_.touch();
      } else {
        lastModCount_ = count;
        result = bldSubnetMap(ctl);
      }
    }
  }
  subnetMap_.unlock();
  return failureTrace.exit(result);
}

bool pylDirInterfaceImpl::bldSubnetMap(PYLXCTL* ctl) {
  FailureTraceBracket failureTrace(ctl, kFuncIdIfBldSubnetMap,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  pylReadWriteLock& rwLock = subnetMap_.readWriteLock();
  rwLock.lockWrite();
  subnetMap_.clear();
  if (!connection_) {
    reportInterfaceError(ctl, PYLRC_DIRECTORY_UNAVAILABLE, 1, nullptr, __LINE__);
    rwLock.unlockWrite();
    return failureTrace.exit(false);
  }
  pylEntry* converters = nullptr;
  int count = connection_->getSubtree(ctl, pylETBridge, &converters, nullptr);
  std::unique_ptr<pylEntry[]> owned(converters);
  bool result = count >= 1 || !converters;
  for (int index = 0; index < count && converters; ++index) {
    bool found = false;
    std::unique_ptr<char, decltype(&std::free)> objectClass(
        converters[index].getString(ctl, "objectclass", found, 0, false), &std::free);
    result = found;
    if (!found || osl::asciiCaseCompare(objectClass.get(), "Bridge") != 0) continue;
    pylBridgeImpl bridge;
    result = importBridge(ctl, bridge, converters[index]);
    if (!result || !bridge.isValid() || bridge.available() == 0) continue;
    pylRouteDef queue = bridge.inputQ();
    Subnet source = queueSubnet(queue.getQueue());
    const char* name = bridge.getName();
    std::string bridgeName = std::string(name ? name : "").substr(0, kMaxBridgeName);
    for (int32_t position = 0; position < bridge.numberOfSubnets(); ++position) {
      Subnet target = connectedSubnet(bridge.connectedSubnet(position));
      if (source.name.size() > kMaxSubnetName || target.name.size() > kMaxSubnetName) continue;
      pylSubnetNode* from = subnetMap_.FindNode(source.name, source.transport);
      if (!from) from = subnetMap_.AddNode(source.name, source.transport);
      pylSubnetNode* to = subnetMap_.FindNode(target.name, target.transport);
      if (!to) to = subnetMap_.AddNode(target.name, target.transport);
      from->Connect(to, bridgeName);
    }
  }
  subnetMap_.touch();
  rwLock.unlockWrite();
  return failureTrace.exit(result);
}

bool pylDirInterfaceImpl::getBridge(PYLXCTL* ctl, const char* sourceSubnet,
                                    uint32_t sourceTransport, const char* targetSubnet,
                                    uint32_t targetTransport, PYLWFLOW_5& workflow,
                                    uint32_t* status) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfGetBridge,
      captureArgs(ctl, "(%p,%s,%u,%s,%u)", static_cast<void*>(ctl),
                  sourceSubnet ? sourceSubnet : "(null)", sourceTransport,
                  targetSubnet ? targetSubnet : "(null)", targetTransport));
  auto fail = [&](uint32_t code, int32_t position) {
    reportInterfaceError(ctl, code, position, nullptr, __LINE__);
    if (status) *status = 0;
    return failureTrace.exit(false);
  };
  {
    pylLock lock(kInterfaceLock);
    resetSubnetMapIfStale(ctl, differentDirectory());
  }
  if (!connection_) return fail(PYLRC_DIRECTORY_UNAVAILABLE, 1);
  pylReadWriteLock& rwLock = subnetMap_.readWriteLock();
  rwLock.lockRead();
  std::unique_ptr<pylSubnetPath> route =
      subnetMap_.FindRoute(sourceSubnet ? sourceSubnet : "", static_cast<int32_t>(sourceTransport),
                           targetSubnet ? targetSubnet : "", static_cast<int32_t>(targetTransport));
  rwLock.unlockRead();
  if (!route) return fail(PYLRC_UNKNOWN_BRIDGE, 3);
  uint32_t needed = static_cast<uint32_t>(route->bridges.size());
  uint32_t provided = workflow.RouteCount;
  workflow.RouteCount = needed;
  if (provided < needed) return fail(PYLRC_BUFFER_TOO_SMALL, 4);
  for (uint32_t index = 0; index < needed; ++index) {
    const std::string& name = route->bridges[index];
    pylEntry converter(isFileMode());
    int answer = withBackup(
        ctl, [&] { return connection_->get(ctl, name.c_str(), pylETBridge, &converter, nullptr); },
        [&] {
          converter.reset(true);
          return true;
        });
    pylBridgeImpl bridge;
    if (answer != 1 || !importBridge(ctl, bridge, converter)) return failureTrace.exit(false);
    if (!bridge.isValid()) return fail(PYLRC_INVALID_COMPONENT, 5);
    if (bridge.available() != 1) return fail(PYLRC_BRIDGE_UNAVAILABLE, 6);
    // Routes holds NumRoutes records; the declared bound is 1.
    PYLWROUTE_4& record = *(static_cast<PYLWROUTE_4*>(workflow.Routes) + index);
    pylRouteDef queue = bridge.inputQ();
    record.Type = kBridgeRoute;
    copyField(record.TargetQueue, queue.getQueue());
    copyField(record.TargetElement, name.c_str());
    copyField(record.TargetComponent, PYL_CLIENT_COMPONENT);
    record.Flags = 0;
    copyField(record.TargetCodePage, nullptr);
    copyField(record.SourceService, nullptr);
    copyField(record.SourceFlow, nullptr);
    copyField(record.SourceOperation, nullptr);
  }
  return failureTrace.exit(true);
}
