// The public GatewayConfiguration entry's operations, each its implementation's.
#include "pylfldc/pyl_gateway_configuration.h"

pylGatewayConfiguration::pylGatewayConfiguration() = default;
pylGatewayConfiguration::~pylGatewayConfiguration() = default;
pylGatewayConfiguration::pylGatewayConfiguration(const pylGatewayConfiguration& other) = default;
pylGatewayConfiguration& pylGatewayConfiguration::operator=(const pylGatewayConfiguration& other) =
    default;

const char* pylGatewayConfiguration::workQueue() const { return impl_->workQueue(); }
bool pylGatewayConfiguration::setWorkQueue(const char* s) { return impl_->setWorkQueue(s); }
const char* pylGatewayConfiguration::workQueueManager() const { return impl_->workQueueManager(); }
bool pylGatewayConfiguration::setWorkQueueManager(const char* s) {
  return impl_->setWorkQueueManager(s);
}
bool pylGatewayConfiguration::isLoggingEnabled() const { return impl_->isLoggingEnabled(); }
bool pylGatewayConfiguration::setLoggingEnabled(bool on) { return impl_->setLoggingEnabled(on); }
const char* pylGatewayConfiguration::logClientGroup() const { return impl_->logClientGroup(); }
bool pylGatewayConfiguration::setLogClientGroup(const char* s) {
  return impl_->setLogClientGroup(s);
}
const char* pylGatewayConfiguration::logService() const { return impl_->logService(); }
bool pylGatewayConfiguration::setLogService(const char* s) { return impl_->setLogService(s); }
const char* pylGatewayConfiguration::undeliverableClientGroup() const {
  return impl_->undeliverableClientGroup();
}
bool pylGatewayConfiguration::setUndeliverableClientGroup(const char* s) {
  return impl_->setUndeliverableClientGroup(s);
}
const char* pylGatewayConfiguration::undeliverableService() const {
  return impl_->undeliverableService();
}
bool pylGatewayConfiguration::setUndeliverableService(const char* s) {
  return impl_->setUndeliverableService(s);
}
const char* pylGatewayConfiguration::securityKeyProcessPath() const {
  return impl_->securityKeyProcessPath();
}
bool pylGatewayConfiguration::setSecurityKeyProcessPath(const char* s) {
  return impl_->setSecurityKeyProcessPath(s);
}
const char* pylGatewayConfiguration::securityDLLPath() const { return impl_->securityDLLPath(); }
bool pylGatewayConfiguration::setSecurityDLLPath(const char* s) {
  return impl_->setSecurityDLLPath(s);
}
bool pylGatewayConfiguration::getAttribute(PYLXCTL* ctl, const char* name, char* buffer,
                                           int size) const {
  return impl_->getAttribute(ctl, name, buffer, size);
}
