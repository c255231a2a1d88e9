// pylGatewayConfiguration: the public GatewayConfiguration entry; every operation is its
// implementation object's.
#pragma once

#include "pylfldc_export.h"
#include "pylldc/pyl_typed_entry.h"

class pylGatewayConfigurationImpl;

class PYLFLDC_EXPORT pylGatewayConfiguration : public pylTypedEntry {
 public:
  pylGatewayConfiguration();
  ~pylGatewayConfiguration() override;
  pylGatewayConfiguration(const pylGatewayConfiguration& other);
  pylGatewayConfiguration& operator=(const pylGatewayConfiguration& other);

  const char* workQueue() const;
  bool setWorkQueue(const char* s);
  const char* workQueueManager() const;
  bool setWorkQueueManager(const char* s);
  bool isLoggingEnabled() const;
  bool setLoggingEnabled(bool on);
  const char* logClientGroup() const;
  bool setLogClientGroup(const char* s);
  const char* logService() const;
  bool setLogService(const char* s);
  const char* undeliverableClientGroup() const;
  bool setUndeliverableClientGroup(const char* s);
  const char* undeliverableService() const;
  bool setUndeliverableService(const char* s);
  const char* securityKeyProcessPath() const;
  bool setSecurityKeyProcessPath(const char* s);
  const char* securityDLLPath() const;
  bool setSecurityDLLPath(const char* s);
  bool getAttribute(PYLXCTL* ctl, const char* name, char* buffer, int size) const;

 private:
  pylGatewayConfigurationImpl& impl() const;
};
