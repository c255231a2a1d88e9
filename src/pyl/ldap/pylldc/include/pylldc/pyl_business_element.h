// pylBusinessElement: the public BusinessElement entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_route_def.h"
#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylBusinessElementImpl;

class PYLLDC_EXPORT pylBusinessElement : public pylTypedEntry {
 public:
  pylBusinessElement();
  ~pylBusinessElement() override;
  pylBusinessElement(const pylBusinessElement& other);
  pylBusinessElement& operator=(const pylBusinessElement& other);

  int32_t available() const;
  bool setAvailability(int32_t v);
  int32_t costClass() const;
  bool setCostClass(int32_t v);
  int32_t native() const;
  bool setNative(int32_t v);
  int32_t perfInterval() const;
  bool setPerfInterval(int32_t v);
  int32_t autoStart() const;
  bool setAutoStart(int32_t v);
  int32_t maxInstances() const;
  bool setMaxInstances(int32_t v);
  int32_t minInstances() const;
  bool setMinInstances(int32_t v);
  int32_t velaVersion() const;
  bool setVelaVersion(int32_t v);
  int32_t confirmation() const;
  bool setConfirmation(int32_t v);
  int32_t retainInterval() const;
  bool setRetainInterval(int32_t v);
  int32_t tempAvail() const;
  bool setTempAvail(int32_t v);
  int32_t appMgrControl() const;
  bool setAppMgrControl(int32_t v);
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
  const char* codePage() const;
  bool setCodePage(const char* s);
  const char* subnet() const;
  pylPerfControlType perfControl() const;
  bool setPerfControl(pylPerfControlType control);
  pylConnectionType connType() const;
  bool setConnType(pylConnectionType type);
  const char* audit() const;
  bool setAudit(const char* s);
  bool isAvailable() const;
  const pylRouteDef& inputQ();
  bool setInputQ(const pylRouteDef& queue);

 private:
  pylBusinessElementImpl& impl() const;
};
