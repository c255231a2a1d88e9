// pylFromMPConfiguration: the public FromMPConfiguration entry; every operation is its
// implementation object's.
#pragma once

#include "pylfldc_export.h"
#include "pylldc/pyl_typed_entry.h"

class pylFromMPConfigurationImpl;

class PYLFLDC_EXPORT pylFromMPConfiguration : public pylTypedEntry {
 public:
  pylFromMPConfiguration();
  ~pylFromMPConfiguration() override;
  pylFromMPConfiguration(const pylFromMPConfiguration& other);
  pylFromMPConfiguration& operator=(const pylFromMPConfiguration& other);

  const char* clientGroup() const;
  bool setClientGroup(const char* s);
  const char* businessService() const;
  bool setBusinessService(const char* s);
  bool isAuditingEnabled() const;
  bool setAuditingEnabled(bool on);
  const char* auditClientGroup() const;
  bool setAuditClientGroup(const char* s);
  const char* auditService() const;
  bool setAuditService(const char* s);
  const char* receiveSecurityKey() const;
  bool setReceiveSecurityKey(const char* s);
  const char* sendSecurityKey() const;
  bool setSendSecurityKey(const char* s);
  pylOpStatusType operationalStatus() const;
  bool setOperationalStatus(pylOpStatusType status);

 private:
  pylFromMPConfigurationImpl& impl() const;
};
