// pylGatewayConfiguration: the public GatewayConfiguration entry; every operation is its
// implementation object's.
#pragma once

#include "pylfldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_gateway_configuration.h"

class PYLFLDC_EXPORT pylGatewayConfiguration : public pylEntryFacade<pylGatewayConfigurationImpl> {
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
};
