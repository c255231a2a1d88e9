// The public FromMPConfiguration entry's operations, each its implementation's.
#include "pylfldc/pyl_from_mp_configuration.h"

pylFromMPConfiguration::pylFromMPConfiguration() = default;
pylFromMPConfiguration::~pylFromMPConfiguration() = default;
pylFromMPConfiguration::pylFromMPConfiguration(const pylFromMPConfiguration& other) = default;
pylFromMPConfiguration& pylFromMPConfiguration::operator=(const pylFromMPConfiguration& other) =
    default;

const char* pylFromMPConfiguration::clientGroup() const { return impl_->clientGroup(); }
bool pylFromMPConfiguration::setClientGroup(const char* s) { return impl_->setClientGroup(s); }
const char* pylFromMPConfiguration::businessService() const { return impl_->businessService(); }
bool pylFromMPConfiguration::setBusinessService(const char* s) {
  return impl_->setBusinessService(s);
}
bool pylFromMPConfiguration::isAuditingEnabled() const { return impl_->isAuditingEnabled(); }
bool pylFromMPConfiguration::setAuditingEnabled(bool on) { return impl_->setAuditingEnabled(on); }
const char* pylFromMPConfiguration::auditClientGroup() const { return impl_->auditClientGroup(); }
bool pylFromMPConfiguration::setAuditClientGroup(const char* s) {
  return impl_->setAuditClientGroup(s);
}
const char* pylFromMPConfiguration::auditService() const { return impl_->auditService(); }
bool pylFromMPConfiguration::setAuditService(const char* s) { return impl_->setAuditService(s); }
const char* pylFromMPConfiguration::receiveSecurityKey() const {
  return impl_->receiveSecurityKey();
}
bool pylFromMPConfiguration::setReceiveSecurityKey(const char* s) {
  return impl_->setReceiveSecurityKey(s);
}
const char* pylFromMPConfiguration::sendSecurityKey() const { return impl_->sendSecurityKey(); }
bool pylFromMPConfiguration::setSendSecurityKey(const char* s) {
  return impl_->setSendSecurityKey(s);
}
pylOpStatusType pylFromMPConfiguration::operationalStatus() const {
  return impl_->operationalStatus();
}
bool pylFromMPConfiguration::setOperationalStatus(pylOpStatusType status) {
  return impl_->setOperationalStatus(status);
}
