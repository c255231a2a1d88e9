// The public LdapServer entry's operations, each its implementation's.
#include "pylldc/pyl_ldap_server.h"

pylLdapServer::pylLdapServer() = default;
pylLdapServer::~pylLdapServer() = default;
pylLdapServer::pylLdapServer(const pylLdapServer& other) = default;
pylLdapServer& pylLdapServer::operator=(const pylLdapServer& other) = default;

pylRepType pylLdapServer::replicationType() const { return impl_->replicationType(); }
bool pylLdapServer::setReplicationType(pylRepType type) { return impl_->setReplicationType(type); }
pylRepStatType pylLdapServer::replicationStatus() const { return impl_->replicationStatus(); }
bool pylLdapServer::setReplicationStatus(pylRepStatType status) {
  return impl_->setReplicationStatus(status);
}
const char* pylLdapServer::velaDn() const { return impl_->velaDn(); }
bool pylLdapServer::setVelaDn(const char* s) { return impl_->setVelaDn(s); }
