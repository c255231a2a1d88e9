// The public GatewayConfiguration entry's operations, each its implementation's.
#include "pylfldc/pyl_gateway_configuration.h"

#include "pylldci/typed_entries/pyl_gateway_configuration.h"

pylGatewayConfiguration::pylGatewayConfiguration()
    : pylTypedEntry(std::make_unique<pylGatewayConfigurationImpl>()) {}
pylGatewayConfiguration::~pylGatewayConfiguration() = default;
pylGatewayConfiguration::pylGatewayConfiguration(const pylGatewayConfiguration& other)
    : pylTypedEntry(copyOf<pylGatewayConfigurationImpl>(other)) {}
pylGatewayConfiguration& pylGatewayConfiguration::operator=(const pylGatewayConfiguration& other) {
  assignFrom<pylGatewayConfigurationImpl>(other);
  return *this;
}
pylGatewayConfigurationImpl& pylGatewayConfiguration::impl() const {
  return implAs<pylGatewayConfigurationImpl>();
}

const char* pylGatewayConfiguration::workQueue() const { return impl().workQueue(); }
bool pylGatewayConfiguration::setWorkQueue(const char* s) { return impl().setWorkQueue(s); }
const char* pylGatewayConfiguration::workQueueManager() const { return impl().workQueueManager(); }
bool pylGatewayConfiguration::setWorkQueueManager(const char* s) {
  return impl().setWorkQueueManager(s);
}
bool pylGatewayConfiguration::isLoggingEnabled() const { return impl().isLoggingEnabled(); }
bool pylGatewayConfiguration::setLoggingEnabled(bool on) { return impl().setLoggingEnabled(on); }
const char* pylGatewayConfiguration::logClientGroup() const { return impl().logClientGroup(); }
bool pylGatewayConfiguration::setLogClientGroup(const char* s) {
  return impl().setLogClientGroup(s);
}
const char* pylGatewayConfiguration::logService() const { return impl().logService(); }
bool pylGatewayConfiguration::setLogService(const char* s) { return impl().setLogService(s); }
const char* pylGatewayConfiguration::undeliverableClientGroup() const {
  return impl().undeliverableClientGroup();
}
bool pylGatewayConfiguration::setUndeliverableClientGroup(const char* s) {
  return impl().setUndeliverableClientGroup(s);
}
const char* pylGatewayConfiguration::undeliverableService() const {
  return impl().undeliverableService();
}
bool pylGatewayConfiguration::setUndeliverableService(const char* s) {
  return impl().setUndeliverableService(s);
}
const char* pylGatewayConfiguration::securityKeyProcessPath() const {
  return impl().securityKeyProcessPath();
}
bool pylGatewayConfiguration::setSecurityKeyProcessPath(const char* s) {
  return impl().setSecurityKeyProcessPath(s);
}
const char* pylGatewayConfiguration::securityDLLPath() const { return impl().securityDLLPath(); }
bool pylGatewayConfiguration::setSecurityDLLPath(const char* s) {
  return impl().setSecurityDLLPath(s);
}
bool pylGatewayConfiguration::getAttribute(PYLXCTL* ctl, const char* name, char* buffer,
                                           int size) const {
  return impl().getAttribute(ctl, name, buffer, size);
}
