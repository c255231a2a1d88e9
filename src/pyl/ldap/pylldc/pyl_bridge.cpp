// The public Bridge entry's operations, each its implementation's.
#include "pylldc/pyl_bridge.h"

#include "pylldci/typed_entries/pyl_bridge.h"

pylBridge::pylBridge() : pylTypedEntry(std::make_unique<pylBridgeImpl>()) {}
pylBridge::~pylBridge() = default;
pylBridge::pylBridge(const pylBridge& other) : pylTypedEntry(copyOf<pylBridgeImpl>(other)) {}
pylBridge& pylBridge::operator=(const pylBridge& other) {
  assignFrom<pylBridgeImpl>(other);
  return *this;
}
pylBridgeImpl& pylBridge::impl() const { return implAs<pylBridgeImpl>(); }

int32_t pylBridge::available() const { return impl().available(); }
bool pylBridge::setAvailable(int32_t v) { return impl().setAvailable(v); }
int32_t pylBridge::performanceInterval() const { return impl().performanceInterval(); }
bool pylBridge::setPerformanceInterval(int32_t v) { return impl().setPerformanceInterval(v); }
int32_t pylBridge::autoStart() const { return impl().autoStart(); }
bool pylBridge::setAutoStart(int32_t v) { return impl().setAutoStart(v); }
int32_t pylBridge::maxInstances() const { return impl().maxInstances(); }
bool pylBridge::setMaxInstances(int32_t v) { return impl().setMaxInstances(v); }
int32_t pylBridge::minInstances() const { return impl().minInstances(); }
bool pylBridge::setMinInstances(int32_t v) { return impl().setMinInstances(v); }
int32_t pylBridge::batchSize() const { return impl().batchSize(); }
bool pylBridge::setBatchSize(int32_t v) { return impl().setBatchSize(v); }
int32_t pylBridge::batchInterval() const { return impl().batchInterval(); }
bool pylBridge::setBatchInterval(int32_t v) { return impl().setBatchInterval(v); }
int32_t pylBridge::retryCount() const { return impl().retryCount(); }
bool pylBridge::setRetryCount(int32_t v) { return impl().setRetryCount(v); }
int32_t pylBridge::retainInterval() const { return impl().retainInterval(); }
bool pylBridge::setRetainInterval(int32_t v) { return impl().setRetainInterval(v); }
const char* pylBridge::subnet() const { return impl().subnet(); }
const char* pylBridge::inlineService() const { return impl().inlineService(); }
bool pylBridge::setInlineService(const char* s) { return impl().setInlineService(s); }
const char* pylBridge::environmentStyle() const { return impl().environmentStyle(); }
bool pylBridge::setEnvironmentStyle(const char* s) { return impl().setEnvironmentStyle(s); }
const char* pylBridge::parameters() const { return impl().parameters(); }
bool pylBridge::setParameters(const char* s) { return impl().setParameters(s); }
const char* pylBridge::fileInformation() const { return impl().fileInformation(); }
bool pylBridge::setFileInformation(const char* s) { return impl().setFileInformation(s); }
const char* pylBridge::primaryLogFile() const { return impl().primaryLogFile(); }
bool pylBridge::setPrimaryLogFile(const char* s) { return impl().setPrimaryLogFile(s); }
const char* pylBridge::primaryLogQueue() const { return impl().primaryLogQueue(); }
bool pylBridge::setPrimaryLogQueue(const char* s) { return impl().setPrimaryLogQueue(s); }
const char* pylBridge::errorProfile() const { return impl().errorProfile(); }
bool pylBridge::setErrorProfile(const char* s) { return impl().setErrorProfile(s); }
const char* pylBridge::mqTxQManager() const { return impl().mqTxQManager(); }
bool pylBridge::setMqTxQManager(const char* s) { return impl().setMqTxQManager(s); }
const char* pylBridge::audit() const { return impl().audit(); }
bool pylBridge::setAudit(const char* s) { return impl().setAudit(s); }
pylPerfControlType pylBridge::performanceControl() const { return impl().performanceControl(); }
bool pylBridge::setPerformanceControl(pylPerfControlType control) {
  return impl().setPerformanceControl(control);
}
pylConnectionType pylBridge::connType() const { return impl().connType(); }
bool pylBridge::setConnType(pylConnectionType type) { return impl().setConnType(type); }
pylTransType pylBridge::transControl() const { return impl().transControl(); }
bool pylBridge::setTransControl(pylTransType type) { return impl().setTransControl(type); }
const pylRouteDef& pylBridge::inputQ() { return impl().inputQ(); }
bool pylBridge::setInputQ(const pylRouteDef& queue) { return impl().setInputQ(queue); }
int32_t pylBridge::numberOfSubnets() const { return impl().numberOfSubnets(); }
const char* pylBridge::connectedSubnet(int32_t index) const {
  return impl().connectedSubnet(index);
}
bool pylBridge::setConnectedSubnets(int32_t count, const char* const* names) {
  return impl().setConnectedSubnets(count, names);
}
