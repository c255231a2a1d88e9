// pylBridge: the public Bridge entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_route_def.h"
#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylBridgeImpl;

class PYLLDC_EXPORT pylBridge : public pylTypedEntry {
 public:
  pylBridge();
  ~pylBridge() override;
  pylBridge(const pylBridge& other);
  pylBridge& operator=(const pylBridge& other);

  int32_t available() const;
  bool setAvailable(int32_t v);
  int32_t performanceInterval() const;
  bool setPerformanceInterval(int32_t v);
  int32_t autoStart() const;
  bool setAutoStart(int32_t v);
  int32_t maxInstances() const;
  bool setMaxInstances(int32_t v);
  int32_t minInstances() const;
  bool setMinInstances(int32_t v);
  int32_t batchSize() const;
  bool setBatchSize(int32_t v);
  int32_t batchInterval() const;
  bool setBatchInterval(int32_t v);
  int32_t retryCount() const;
  bool setRetryCount(int32_t v);
  int32_t retainInterval() const;
  bool setRetainInterval(int32_t v);
  const char* subnet() const;
  const char* inlineService() const;
  bool setInlineService(const char* s);
  const char* environmentStyle() const;
  bool setEnvironmentStyle(const char* s);
  const char* parameters() const;
  bool setParameters(const char* s);
  const char* fileInformation() const;
  bool setFileInformation(const char* s);
  const char* primaryLogFile() const;
  bool setPrimaryLogFile(const char* s);
  const char* primaryLogQueue() const;
  bool setPrimaryLogQueue(const char* s);
  const char* errorProfile() const;
  bool setErrorProfile(const char* s);
  const char* mqTxQManager() const;
  bool setMqTxQManager(const char* s);
  const char* audit() const;
  bool setAudit(const char* s);
  pylPerfControlType performanceControl() const;
  bool setPerformanceControl(pylPerfControlType control);
  pylConnectionType connType() const;
  bool setConnType(pylConnectionType type);
  pylTransType transControl() const;
  bool setTransControl(pylTransType type);
  const pylRouteDef& inputQ();
  bool setInputQ(const pylRouteDef& queue);
  int32_t numberOfSubnets() const;
  const char* connectedSubnet(int32_t index) const;
  bool setConnectedSubnets(int32_t count, const char* const* names);

 private:
  pylBridgeImpl& impl() const;
};
