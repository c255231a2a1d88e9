// pylLdapServer: the public LdapServer entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylLdapServerImpl;

class PYLLDC_EXPORT pylLdapServer : public pylTypedEntry {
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

 private:
  pylLdapServerImpl& impl() const;
};
