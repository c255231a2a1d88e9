// Directory server entries.
#include "pylldci/typed_entries/pyl_ldap_server.h"

namespace {

constexpr pylKeyword kTypeWords[] = {{pylRepMaster, "master"}, {pylRepReplica, "replica"}};
constexpr pylKeyword kStatusWords[] = {
    {pylRepStatOn, "on"}, {pylRepStatInit, "init"}, {pylRepStatOff, "off"}};

}  // namespace

pylLdapServerImpl::pylLdapServerImpl()
    : pylTypedEntryImpl(pylETLdapServer, m_sciNumAttrs, {20081, 20082}) {}

pylRepType pylLdapServerImpl::replicationType() const {
  return static_cast<pylRepType>(keyword(m_sciReplicaType, kTypeWords, pylRepReplica));
}

bool pylLdapServerImpl::setReplicationType(pylRepType type) {
  return setKeyword(m_sciReplicaType, type, kTypeWords, nullptr);
}

pylRepStatType pylLdapServerImpl::replicationStatus() const {
  return static_cast<pylRepStatType>(keyword(m_sciReplicaStatus, kStatusWords, pylRepStatOff));
}

bool pylLdapServerImpl::setReplicationStatus(pylRepStatType status) {
  return setKeyword(m_sciReplicaStatus, status, kStatusWords, nullptr);
}
