// pylClient: the public Client entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_message_list_entry.h"
#include "pylldc/pyl_route_def.h"
#include "pylldc_export.h"

class pylClientImpl;

class PYLLDC_EXPORT pylClient : public pylMessageListEntry {
 public:
  pylClient();
  ~pylClient() override;
  pylClient(const pylClient& other);
  pylClient& operator=(const pylClient& other);

  int32_t endtoEndInterval() const;
  bool setEndtoEndInterval(int32_t v);
  int32_t endtoEndMessages() const;
  bool setEndtoEndMessages(int32_t v);
  int32_t performanceInterval() const;
  bool setPerformanceInterval(int32_t v);
  int32_t expireInterval() const;
  bool setExpireInterval(int32_t v);
  int32_t confirmation() const;
  bool setConfirmation(int32_t v);
  int32_t retainInterval() const;
  bool setRetainInterval(int32_t v);
  const char* endtoEndCatcher() const;
  bool setEndtoEndCatcher(const char* s);
  const char* inlineServices() const;
  bool setInlineServices(const char* s);
  const char* primaryLogFile() const;
  bool setPrimaryLogFile(const char* s);
  const char* primaryLogQueue() const;
  bool setPrimaryLogQueue(const char* s);
  const char* errorProfile() const;
  bool setErrorProfile(const char* s);
  const char* codePage() const;
  bool setCodePage(const char* s);
  const char* subnet() const;
  const char* audit() const;
  bool setAudit(const char* s);
  pylEtoEType endtoEndControl() const;
  bool setEndtoEndControl(pylEtoEType control);
  bool inflight() const;
  bool setInflight(bool on);
  pylPerfControlType performanceControl() const;
  bool setPerformanceControl(pylPerfControlType control);
  pylConnectionType connType() const;
  bool setConnType(pylConnectionType type);
  const pylRouteDef& getQ();
  bool setQ(const pylRouteDef& queue);

 private:
  pylClientImpl& impl() const;
};
