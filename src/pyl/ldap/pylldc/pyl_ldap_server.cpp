// The public LdapServer entry's operations, each its implementation's.
#include "pylldc/pyl_ldap_server.h"

#include "pylldci/typed_entries/pyl_ldap_server.h"

pylLdapServer::pylLdapServer() : pylTypedEntry(std::make_unique<pylLdapServerImpl>()) {}
pylLdapServer::~pylLdapServer() = default;
pylLdapServer::pylLdapServer(const pylLdapServer& other)
    : pylTypedEntry(copyOf<pylLdapServerImpl>(other)) {}
pylLdapServer& pylLdapServer::operator=(const pylLdapServer& other) {
  assignFrom<pylLdapServerImpl>(other);
  return *this;
}
pylLdapServerImpl& pylLdapServer::impl() const { return implAs<pylLdapServerImpl>(); }

pylRepType pylLdapServer::replicationType() const { return impl().replicationType(); }
bool pylLdapServer::setReplicationType(pylRepType type) { return impl().setReplicationType(type); }
pylRepStatType pylLdapServer::replicationStatus() const { return impl().replicationStatus(); }
bool pylLdapServer::setReplicationStatus(pylRepStatType status) {
  return impl().setReplicationStatus(status);
}
const char* pylLdapServer::velaDn() const { return impl().velaDn(); }
bool pylLdapServer::setVelaDn(const char* s) { return impl().setVelaDn(s); }
