// pylLdapServer: the public LdapServer entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_ldap_server.h"

class PYLLDC_EXPORT pylLdapServer : public pylEntryFacade<pylLdapServerImpl> {
 public:
  pylLdapServer();
  ~pylLdapServer() override;
  pylLdapServer(const pylLdapServer& other);
  pylLdapServer& operator=(const pylLdapServer& other);

  pylRepType replicationType() const;
  bool setReplicationType(pylRepType type);
  pylRepStatType replicationStatus() const;
  bool setReplicationStatus(pylRepStatType status);
  const char* velaDn() const;
  bool setVelaDn(const char* s);
};
