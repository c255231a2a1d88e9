// A bridge: the process that carries messages from its subnet into the
// subnets it connects. Its input queue, inline service, start settings and,
// from release 300, batching, retries and transactions.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylBridgeImpl : public pylTypedEntryImpl {
 public:
  pylBridgeImpl();

  // Numbers: the leading decimal number; the value shown when unset.
  int32_t available() const { return number(m_sciAvailability, 1); }
  bool setAvailable(int32_t v) { return setNumber(m_sciAvailability, v); }
  int32_t performanceInterval() const { return number(m_sciPerfInterval, 0); }
  bool setPerformanceInterval(int32_t v) { return setNumber(m_sciPerfInterval, v); }
  int32_t autoStart() const { return number(m_sciAutoStart, 0); }
  bool setAutoStart(int32_t v) { return setNumber(m_sciAutoStart, v); }
  int32_t maxInstances() const { return number(m_sciMaxInstances, 20); }
  bool setMaxInstances(int32_t v) { return setNumber(m_sciMaxInstances, v); }
  int32_t minInstances() const { return number(m_sciMinInstances, 1); }
  bool setMinInstances(int32_t v) { return setNumber(m_sciMinInstances, v); }
  int32_t batchSize() const { return number(m_sciBatchSize, 1); }
  bool setBatchSize(int32_t v) { return setNumber(m_sciBatchSize, v); }
  int32_t batchInterval() const { return number(m_sciBatchInterval, 0); }
  bool setBatchInterval(int32_t v) { return setNumber(m_sciBatchInterval, v); }
  int32_t retryCount() const { return number(m_sciRetryCount, 0); }
  bool setRetryCount(int32_t v) { return setNumber(m_sciRetryCount, v); }
  int32_t retainInterval() const { return number(m_sciRetainInterval, 0); }
  bool setRetainInterval(int32_t v) { return setNumber(m_sciRetainInterval, v); }

  // Texts: the empty text when unset; the setters refuse null.
  const char* subnet() const { return text(m_sciSubnet); }
  const char* inlineService() const { return text(m_sciInlineService); }
  bool setInlineService(const char* s) { return setText(m_sciInlineService, s); }
  const char* environmentStyle() const { return text(m_sciEnvironmentStyle); }
  bool setEnvironmentStyle(const char* s) { return setText(m_sciEnvironmentStyle, s); }
  const char* parameters() const { return text(m_sciParameters); }
  bool setParameters(const char* s) { return setText(m_sciParameters, s); }
  const char* fileInformation() const { return text(m_sciFileInformation); }
  bool setFileInformation(const char* s) { return setText(m_sciFileInformation, s); }
  const char* primaryLogFile() const { return text(m_sciPrimaryLogFile); }
  bool setPrimaryLogFile(const char* s) { return setText(m_sciPrimaryLogFile, s); }
  const char* primaryLogQueue() const { return text(m_sciPrimaryLogQueue); }
  bool setPrimaryLogQueue(const char* s) { return setText(m_sciPrimaryLogQueue, s); }
  const char* errorProfile() const { return text(m_sciErrorProfile); }
  bool setErrorProfile(const char* s) { return setText(m_sciErrorProfile, s); }
  const char* mqTxQManager() const { return text(m_sciMqTxQManager); }
  bool setMqTxQManager(const char* s) { return setText(m_sciMqTxQManager, s); }
  const char* audit() const { return auditText(m_sciAuditRecord); }
  bool setAudit(const char* s) { return setAuditText(m_sciAuditRecord, s); }

  pylPerfControlType performanceControl() const { return perfControlOf(m_sciPerfControl); }
  bool setPerformanceControl(pylPerfControlType control) {
    return setPerfControlOf(m_sciPerfControl, control);
  }
  pylConnectionType connType() const { return connectionOf(m_sciConnectionType); }
  bool setConnType(pylConnectionType type) { return setConnectionOf(m_sciConnectionType, type); }
  pylTransType transControl() const;
  bool setTransControl(pylTransType type);

  // The input queue, refilled from the members on every call.
  const pylRouteDef& inputQ();
  // Sets the queue members; an incomplete queue empties them, gives false.
  bool setInputQ(const pylRouteDef& queue);

  int32_t numberOfSubnets() const { return valueCount(m_sciConnectedSubnet); }
  const char* connectedSubnet(int32_t index) const { return valueAt(m_sciConnectedSubnet, index); }
  // Replaces every connected subnet by the count names, kept sorted.
  bool setConnectedSubnets(int32_t count, const char* const* names);

 private:
  static constexpr uint32_t m_sciAvailability = 0, m_sciPerfControl = 1, m_sciPerfInterval = 2,
                            m_sciSubnet = 3, m_sciNetworknameHi = 4, m_sciNetworknameLo = 5,
                            m_sciInlineService = 6, m_sciAutoStart = 7, m_sciEnvironmentStyle = 8,
                            m_sciParameters = 9, m_sciMaxInstances = 10, m_sciMinInstances = 11,
                            m_sciConnectedSubnet = 12, m_sciFileInformation = 13,
                            m_sciConnectionType = 14, m_sciAuditRecord = 15,
                            m_sciPrimaryLogFile = 16, m_sciPrimaryLogQueue = 17,
                            m_sciErrorProfile = 18, m_sciBatchSize = 19, m_sciBatchInterval = 20,
                            m_sciRetryCount = 21, m_sciTransControl = 22, m_sciMqTxQManager = 23,
                            m_sciRetainInterval = 24, m_sciNumAttrs = 25;

  void sortImportedLists() override { sortValues(m_sciConnectedSubnet); }

  pylRouteDef queue_;
};
