// The public ToMPConfiguration entry's operations, each its implementation's.
#include "pylfldc/pyl_to_mp_configuration.h"

pylToMPConfiguration::pylToMPConfiguration() = default;
pylToMPConfiguration::~pylToMPConfiguration() = default;
pylToMPConfiguration::pylToMPConfiguration(const pylToMPConfiguration& other) = default;
pylToMPConfiguration& pylToMPConfiguration::operator=(const pylToMPConfiguration& other) = default;

const char* pylToMPConfiguration::businessComponent() const { return impl_->businessComponent(); }
bool pylToMPConfiguration::setBusinessComponent(const char* s) {
  return impl_->setBusinessComponent(s);
}
const char* pylToMPConfiguration::logReplyClientGroup() const {
  return impl_->logReplyClientGroup();
}
bool pylToMPConfiguration::setLogReplyClientGroup(const char* s) {
  return impl_->setLogReplyClientGroup(s);
}
const char* pylToMPConfiguration::logReplyService() const { return impl_->logReplyService(); }
bool pylToMPConfiguration::setLogReplyService(const char* s) {
  return impl_->setLogReplyService(s);
}
bool pylToMPConfiguration::isAuditingEnabled() const { return impl_->isAuditingEnabled(); }
bool pylToMPConfiguration::setAuditingEnabled(bool on) { return impl_->setAuditingEnabled(on); }
const char* pylToMPConfiguration::auditClientGroup() const { return impl_->auditClientGroup(); }
bool pylToMPConfiguration::setAuditClientGroup(const char* s) {
  return impl_->setAuditClientGroup(s);
}
const char* pylToMPConfiguration::auditService() const { return impl_->auditService(); }
bool pylToMPConfiguration::setAuditService(const char* s) { return impl_->setAuditService(s); }
const char* pylToMPConfiguration::receiveSecurityKey() const { return impl_->receiveSecurityKey(); }
bool pylToMPConfiguration::setReceiveSecurityKey(const char* s) {
  return impl_->setReceiveSecurityKey(s);
}
const char* pylToMPConfiguration::sendSecurityKey() const { return impl_->sendSecurityKey(); }
bool pylToMPConfiguration::setSendSecurityKey(const char* s) {
  return impl_->setSendSecurityKey(s);
}
pylOpStatusType pylToMPConfiguration::operationalStatus() const {
  return impl_->operationalStatus();
}
bool pylToMPConfiguration::setOperationalStatus(pylOpStatusType status) {
  return impl_->setOperationalStatus(status);
}
