// The public FromMPConfiguration entry's operations, each its implementation's.
#include "pylfldc/pyl_from_mp_configuration.h"

#include "pylldci/typed_entries/pyl_message_partner.h"

pylFromMPConfiguration::pylFromMPConfiguration()
    : pylTypedEntry(std::make_unique<pylFromMPConfigurationImpl>()) {}
pylFromMPConfiguration::~pylFromMPConfiguration() = default;
pylFromMPConfiguration::pylFromMPConfiguration(const pylFromMPConfiguration& other)
    : pylTypedEntry(copyOf<pylFromMPConfigurationImpl>(other)) {}
pylFromMPConfiguration& pylFromMPConfiguration::operator=(const pylFromMPConfiguration& other) {
  assignFrom<pylFromMPConfigurationImpl>(other);
  return *this;
}
pylFromMPConfigurationImpl& pylFromMPConfiguration::impl() const {
  return implAs<pylFromMPConfigurationImpl>();
}

const char* pylFromMPConfiguration::clientGroup() const { return impl().clientGroup(); }
bool pylFromMPConfiguration::setClientGroup(const char* s) { return impl().setClientGroup(s); }
const char* pylFromMPConfiguration::businessService() const { return impl().businessService(); }
bool pylFromMPConfiguration::setBusinessService(const char* s) {
  return impl().setBusinessService(s);
}
bool pylFromMPConfiguration::isAuditingEnabled() const { return impl().isAuditingEnabled(); }
bool pylFromMPConfiguration::setAuditingEnabled(bool on) { return impl().setAuditingEnabled(on); }
const char* pylFromMPConfiguration::auditClientGroup() const { return impl().auditClientGroup(); }
bool pylFromMPConfiguration::setAuditClientGroup(const char* s) {
  return impl().setAuditClientGroup(s);
}
const char* pylFromMPConfiguration::auditService() const { return impl().auditService(); }
bool pylFromMPConfiguration::setAuditService(const char* s) { return impl().setAuditService(s); }
const char* pylFromMPConfiguration::receiveSecurityKey() const {
  return impl().receiveSecurityKey();
}
bool pylFromMPConfiguration::setReceiveSecurityKey(const char* s) {
  return impl().setReceiveSecurityKey(s);
}
const char* pylFromMPConfiguration::sendSecurityKey() const { return impl().sendSecurityKey(); }
bool pylFromMPConfiguration::setSendSecurityKey(const char* s) {
  return impl().setSendSecurityKey(s);
}
pylOpStatusType pylFromMPConfiguration::operationalStatus() const {
  return impl().operationalStatus();
}
bool pylFromMPConfiguration::setOperationalStatus(pylOpStatusType status) {
  return impl().setOperationalStatus(status);
}
