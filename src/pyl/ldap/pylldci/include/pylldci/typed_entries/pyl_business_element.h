// A business element: a server program that serves business components.
// Availability, routing weight, its input queue (subnet and network
// names), inline services and how its program is started.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylBusinessElementImpl : public pylTypedEntryImpl {
 public:
  pylBusinessElementImpl();

  // Numbers: the leading decimal number; the value shown when unset.
  int32_t available() const { return number(m_sciAvailability, 1); }
  bool setAvailability(int32_t v) { return setNumber(m_sciAvailability, v); }
  int32_t costClass() const { return number(m_sciClass, 0); }
  bool setCostClass(int32_t v) { return setNumber(m_sciClass, v); }
  int32_t native() const { return number(m_sciNative, 0); }
  bool setNative(int32_t v) { return setNumber(m_sciNative, v); }
  int32_t perfInterval() const { return number(m_sciPerfInterval, 0); }
  bool setPerfInterval(int32_t v) { return setNumber(m_sciPerfInterval, v); }
  int32_t autoStart() const { return number(m_sciAutoStart, 1); }
  bool setAutoStart(int32_t v) { return setNumber(m_sciAutoStart, v); }
  int32_t maxInstances() const { return number(m_sciMaxInstances, 20); }
  bool setMaxInstances(int32_t v) { return setNumber(m_sciMaxInstances, v); }
  int32_t minInstances() const { return number(m_sciMinInstances, 1); }
  bool setMinInstances(int32_t v) { return setNumber(m_sciMinInstances, v); }
  int32_t velaVersion() const { return number(m_sciVelaVersion, 200); }
  bool setVelaVersion(int32_t v) { return setNumber(m_sciVelaVersion, v); }
  int32_t confirmation() const { return number(m_sciConfirmation, 0); }
  bool setConfirmation(int32_t v) { return setNumber(m_sciConfirmation, v); }
  int32_t retainInterval() const { return number(m_sciRetainInterval, 0); }
  bool setRetainInterval(int32_t v) { return setNumber(m_sciRetainInterval, v); }
  int32_t tempAvail() const { return number(m_sciTempAvail, 1); }
  bool setTempAvail(int32_t v) { return setNumber(m_sciTempAvail, v); }
  int32_t appMgrControl() const { return number(m_sciAppMgrControl, 0); }
  bool setAppMgrControl(int32_t v) { return setNumber(m_sciAppMgrControl, v); }

  // Texts: the empty text when unset; the setters refuse null.
  const char* inlineService() const { return text(m_sciInlineService); }
  bool setInlineService(const char* s) { return setText(m_sciInlineService, s, kRefusal); }
  const char* environmentStyle() const { return text(m_sciEnvironmentStyle); }
  bool setEnvironmentStyle(const char* s) { return setText(m_sciEnvironmentStyle, s, kRefusal); }
  const char* parameters() const { return text(m_sciParameters); }
  bool setParameters(const char* s) { return setText(m_sciParameters, s, kRefusal); }
  const char* fileInformation() const { return text(m_sciFileInformation); }
  bool setFileInformation(const char* s) { return setText(m_sciFileInformation, s, kRefusal); }
  const char* primaryLogFile() const { return text(m_sciPrimaryLogFile); }
  bool setPrimaryLogFile(const char* s) { return setText(m_sciPrimaryLogFile, s, kRefusal); }
  const char* primaryLogQueue() const { return text(m_sciPrimaryLogQueue); }
  bool setPrimaryLogQueue(const char* s) { return setText(m_sciPrimaryLogQueue, s, kRefusal); }
  const char* errorProfile() const { return text(m_sciErrorProfile); }
  bool setErrorProfile(const char* s) { return setText(m_sciErrorProfile, s, kRefusal); }
  const char* codePage() const { return text(m_sciCodePage); }
  bool setCodePage(const char* s) { return setText(m_sciCodePage, s, kRefusal); }
  const char* subnet() const { return text(m_sciSubnet); }

  pylPerfControlType perfControl() const { return perfControlOf(m_sciPerfControl); }
  bool setPerfControl(pylPerfControlType control) {
    return setPerfControlOf(m_sciPerfControl, control);
  }
  pylConnectionType connType() const { return connectionOf(m_sciConnectionType); }
  bool setConnType(pylConnectionType type) { return setConnectionOf(m_sciConnectionType, type); }
  const char* audit() const { return auditText(m_sciAuditRecord); }
  bool setAudit(const char* s) { return s ? setAuditText(m_sciAuditRecord, s) : refuse(kRefusal); }

  // Available is 1, and the temporary availability is 1 or the application
  // manager does not control the element.
  bool isAvailable() const;
  // The input queue, refilled from the members on every call; empty unless
  // all three members are set. Valid as long as the entry.
  const pylRouteDef& inputQ();
  // Sets the queue members; an incomplete queue empties them and gives
  // false.
  bool setInputQ(const pylRouteDef& queue);

 private:
  static constexpr const char* kRefusal = "Bad input received.";
  static constexpr uint32_t m_sciAvailability = 0, m_sciClass = 1, m_sciNative = 2,
                            m_sciPerfControl = 3, m_sciPerfInterval = 4, m_sciSubnet = 5,
                            m_sciNetworknameHi = 6, m_sciNetworknameLo = 7, m_sciInlineService = 8,
                            m_sciAutoStart = 9, m_sciEnvironmentStyle = 10, m_sciParameters = 11,
                            m_sciMaxInstances = 12, m_sciMinInstances = 13,
                            m_sciFileInformation = 14, m_sciConnectionType = 15,
                            m_sciAuditRecord = 16, m_sciPrimaryLogFile = 17,
                            m_sciPrimaryLogQueue = 18, m_sciErrorProfile = 19,
                            m_sciVelaVersion = 20, m_sciCodePage = 21, m_sciConfirmation = 22,
                            m_sciRetainInterval = 23, m_sciTempAvail = 24, m_sciAppMgrControl = 25,
                            m_sciNumAttrs = 26;

  pylRouteDef queue_;
};
