// The public Bridge entry's operations, each its implementation's.
#include "pylldc/pyl_bridge.h"

pylBridge::pylBridge() = default;
pylBridge::~pylBridge() = default;
pylBridge::pylBridge(const pylBridge& other) = default;
pylBridge& pylBridge::operator=(const pylBridge& other) = default;

int32_t pylBridge::available() const { return impl_->available(); }
bool pylBridge::setAvailable(int32_t v) { return impl_->setAvailable(v); }
int32_t pylBridge::performanceInterval() const { return impl_->performanceInterval(); }
bool pylBridge::setPerformanceInterval(int32_t v) { return impl_->setPerformanceInterval(v); }
int32_t pylBridge::autoStart() const { return impl_->autoStart(); }
bool pylBridge::setAutoStart(int32_t v) { return impl_->setAutoStart(v); }
int32_t pylBridge::maxInstances() const { return impl_->maxInstances(); }
bool pylBridge::setMaxInstances(int32_t v) { return impl_->setMaxInstances(v); }
int32_t pylBridge::minInstances() const { return impl_->minInstances(); }
bool pylBridge::setMinInstances(int32_t v) { return impl_->setMinInstances(v); }
int32_t pylBridge::batchSize() const { return impl_->batchSize(); }
bool pylBridge::setBatchSize(int32_t v) { return impl_->setBatchSize(v); }
int32_t pylBridge::batchInterval() const { return impl_->batchInterval(); }
bool pylBridge::setBatchInterval(int32_t v) { return impl_->setBatchInterval(v); }
int32_t pylBridge::retryCount() const { return impl_->retryCount(); }
bool pylBridge::setRetryCount(int32_t v) { return impl_->setRetryCount(v); }
int32_t pylBridge::retainInterval() const { return impl_->retainInterval(); }
bool pylBridge::setRetainInterval(int32_t v) { return impl_->setRetainInterval(v); }
const char* pylBridge::subnet() const { return impl_->subnet(); }
const char* pylBridge::inlineService() const { return impl_->inlineService(); }
bool pylBridge::setInlineService(const char* s) { return impl_->setInlineService(s); }
const char* pylBridge::environmentStyle() const { return impl_->environmentStyle(); }
bool pylBridge::setEnvironmentStyle(const char* s) { return impl_->setEnvironmentStyle(s); }
const char* pylBridge::parameters() const { return impl_->parameters(); }
bool pylBridge::setParameters(const char* s) { return impl_->setParameters(s); }
const char* pylBridge::fileInformation() const { return impl_->fileInformation(); }
bool pylBridge::setFileInformation(const char* s) { return impl_->setFileInformation(s); }
const char* pylBridge::primaryLogFile() const { return impl_->primaryLogFile(); }
bool pylBridge::setPrimaryLogFile(const char* s) { return impl_->setPrimaryLogFile(s); }
const char* pylBridge::primaryLogQueue() const { return impl_->primaryLogQueue(); }
bool pylBridge::setPrimaryLogQueue(const char* s) { return impl_->setPrimaryLogQueue(s); }
const char* pylBridge::errorProfile() const { return impl_->errorProfile(); }
bool pylBridge::setErrorProfile(const char* s) { return impl_->setErrorProfile(s); }
const char* pylBridge::mqTxQManager() const { return impl_->mqTxQManager(); }
bool pylBridge::setMqTxQManager(const char* s) { return impl_->setMqTxQManager(s); }
const char* pylBridge::audit() const { return impl_->audit(); }
bool pylBridge::setAudit(const char* s) { return impl_->setAudit(s); }
pylPerfControlType pylBridge::performanceControl() const { return impl_->performanceControl(); }
bool pylBridge::setPerformanceControl(pylPerfControlType control) {
  return impl_->setPerformanceControl(control);
}
pylConnectionType pylBridge::connType() const { return impl_->connType(); }
bool pylBridge::setConnType(pylConnectionType type) { return impl_->setConnType(type); }
pylTransType pylBridge::transControl() const { return impl_->transControl(); }
bool pylBridge::setTransControl(pylTransType type) { return impl_->setTransControl(type); }
const pylRouteDef& pylBridge::inputQ() { return impl_->inputQ(); }
bool pylBridge::setInputQ(const pylRouteDef& queue) { return impl_->setInputQ(queue); }
int32_t pylBridge::numberOfSubnets() const { return impl_->numberOfSubnets(); }
const char* pylBridge::connectedSubnet(int32_t index) const {
  return impl_->connectedSubnet(index);
}
bool pylBridge::setConnectedSubnets(int32_t count, const char* const* names) {
  return impl_->setConnectedSubnets(count, names);
}
