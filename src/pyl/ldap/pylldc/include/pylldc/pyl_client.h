// pylClient: the public Client entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_client.h"

class PYLLDC_EXPORT pylClient : public pylEntryFacade<pylClientImpl> {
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
  // The input message types: the formats the entry accepts (empty: any).
  int numMsgTypes() const;
  const char* getMsgType(int index) const;
  bool addMsgType(const char* type);
  bool removeMsgType(const char* type);
  bool removeMsgType(int index);
  bool isValidMsgType(const char* type) const;
  // The output message types: the formats the entry may send (empty: any).
  int numOutMsgTypes() const;
  const char* getOutMsgType(int index) const;
  bool addOutMsgType(const char* type);
  bool removeOutMsgType(const char* type);
  bool removeOutMsgType(int index);
  bool isValidOutMsgType(const char* type) const;
};
