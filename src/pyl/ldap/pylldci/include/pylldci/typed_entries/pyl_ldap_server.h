// A directory server: master or replica, the state of its replication and
// a distinguished name.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylLdapServerImpl : public pylTypedEntryImpl {
 public:
  pylLdapServerImpl();

  // Replica unless the text begins with "master".
  pylRepType replicationType() const;
  // Values outside the enumeration store nothing and give false.
  bool setReplicationType(pylRepType type);
  // "on", else "init", else off.
  pylRepStatType replicationStatus() const;
  bool setReplicationStatus(pylRepStatType status);
  const char* velaDn() const { return text(m_sciVelaDn); }
  bool setVelaDn(const char* s) { return setText(m_sciVelaDn, s); }

 private:
  static constexpr uint32_t m_sciReplicaType = 0, m_sciReplicaStatus = 1, m_sciVelaDn = 2,
                            m_sciNumAttrs = 3;
};
