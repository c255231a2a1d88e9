// The public ToMPConfiguration entry's operations, each its implementation's.
#include "pylfldc/pyl_to_mp_configuration.h"

#include "pylldci/typed_entries/pyl_message_partner.h"

pylToMPConfiguration::pylToMPConfiguration()
    : pylTypedEntry(std::make_unique<pylToMPConfigurationImpl>()) {}
pylToMPConfiguration::~pylToMPConfiguration() = default;
pylToMPConfiguration::pylToMPConfiguration(const pylToMPConfiguration& other)
    : pylTypedEntry(copyOf<pylToMPConfigurationImpl>(other)) {}
pylToMPConfiguration& pylToMPConfiguration::operator=(const pylToMPConfiguration& other) {
  assignFrom<pylToMPConfigurationImpl>(other);
  return *this;
}
pylToMPConfigurationImpl& pylToMPConfiguration::impl() const {
  return implAs<pylToMPConfigurationImpl>();
}

const char* pylToMPConfiguration::businessComponent() const { return impl().businessComponent(); }
bool pylToMPConfiguration::setBusinessComponent(const char* s) {
  return impl().setBusinessComponent(s);
}
const char* pylToMPConfiguration::logReplyClientGroup() const {
  return impl().logReplyClientGroup();
}
bool pylToMPConfiguration::setLogReplyClientGroup(const char* s) {
  return impl().setLogReplyClientGroup(s);
}
const char* pylToMPConfiguration::logReplyService() const { return impl().logReplyService(); }
bool pylToMPConfiguration::setLogReplyService(const char* s) {
  return impl().setLogReplyService(s);
}
bool pylToMPConfiguration::isAuditingEnabled() const { return impl().isAuditingEnabled(); }
bool pylToMPConfiguration::setAuditingEnabled(bool on) { return impl().setAuditingEnabled(on); }
const char* pylToMPConfiguration::auditClientGroup() const { return impl().auditClientGroup(); }
bool pylToMPConfiguration::setAuditClientGroup(const char* s) {
  return impl().setAuditClientGroup(s);
}
const char* pylToMPConfiguration::auditService() const { return impl().auditService(); }
bool pylToMPConfiguration::setAuditService(const char* s) { return impl().setAuditService(s); }
const char* pylToMPConfiguration::receiveSecurityKey() const { return impl().receiveSecurityKey(); }
bool pylToMPConfiguration::setReceiveSecurityKey(const char* s) {
  return impl().setReceiveSecurityKey(s);
}
const char* pylToMPConfiguration::sendSecurityKey() const { return impl().sendSecurityKey(); }
bool pylToMPConfiguration::setSendSecurityKey(const char* s) {
  return impl().setSendSecurityKey(s);
}
pylOpStatusType pylToMPConfiguration::operationalStatus() const {
  return impl().operationalStatus();
}
bool pylToMPConfiguration::setOperationalStatus(pylOpStatusType status) {
  return impl().setOperationalStatus(status);
}
