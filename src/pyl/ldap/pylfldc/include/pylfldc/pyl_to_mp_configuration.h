// pylToMPConfiguration: the public ToMPConfiguration entry; every operation is its
// implementation object's.
#pragma once

#include "pylfldc_export.h"
#include "pylldc/pyl_typed_entry.h"

class pylToMPConfigurationImpl;

class PYLFLDC_EXPORT pylToMPConfiguration : public pylTypedEntry {
 public:
  pylToMPConfiguration();
  ~pylToMPConfiguration() override;
  pylToMPConfiguration(const pylToMPConfiguration& other);
  pylToMPConfiguration& operator=(const pylToMPConfiguration& other);

  const char* businessComponent() const;
  bool setBusinessComponent(const char* s);
  const char* logReplyClientGroup() const;
  bool setLogReplyClientGroup(const char* s);
  const char* logReplyService() const;
  bool setLogReplyService(const char* s);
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
  pylToMPConfigurationImpl& impl() const;
};
