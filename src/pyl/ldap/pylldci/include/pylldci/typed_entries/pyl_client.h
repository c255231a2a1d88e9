// A client: a program that puts requests and collects their responses. Its
// own queue, inline services, end-to-end, performance and audit settings,
// and the message types it may use in two lists (input: true selects
// "messagelist", false "outmsglist").
//
// "outmsglist" is single-valued in the client's table, unlike the business
// component's: after an import only its first value is a known member, the
// others are kept and exported as unknown attributes. Values added with
// addMsgType are known.
#pragma once

#include "pylldci/typed_entries/pyl_message_list_entry.h"

class PYLLDCI_EXPORT pylClientImpl : public pylMessageListEntryImpl {
 public:
  pylClientImpl();

  int32_t endtoEndInterval() const { return number(m_sciEtEInterval, 0); }
  bool setEndtoEndInterval(int32_t v) { return setNumber(m_sciEtEInterval, v); }
  int32_t endtoEndMessages() const { return number(m_sciEtEMessages, 0); }
  bool setEndtoEndMessages(int32_t v) { return setNumber(m_sciEtEMessages, v); }
  int32_t performanceInterval() const { return number(m_sciPerfInterval, 0); }
  bool setPerformanceInterval(int32_t v) { return setNumber(m_sciPerfInterval, v); }
  int32_t expireInterval() const { return number(m_sciExpireInterval, 2000); }
  bool setExpireInterval(int32_t v) { return setNumber(m_sciExpireInterval, v); }
  int32_t confirmation() const { return number(m_sciConfirmation, 0); }
  bool setConfirmation(int32_t v) { return setNumber(m_sciConfirmation, v); }
  int32_t retainInterval() const { return number(m_sciRetainInterval, 0); }
  bool setRetainInterval(int32_t v) { return setNumber(m_sciRetainInterval, v); }

  const char* endtoEndCatcher() const { return text(m_sciEtECatcher); }
  bool setEndtoEndCatcher(const char* s) { return setText(m_sciEtECatcher, s); }
  const char* inlineServices() const { return text(m_sciInlineService); }
  bool setInlineServices(const char* s) { return setText(m_sciInlineService, s); }
  const char* primaryLogFile() const { return text(m_sciPrimaryLogFile); }
  bool setPrimaryLogFile(const char* s) { return setText(m_sciPrimaryLogFile, s); }
  const char* primaryLogQueue() const { return text(m_sciPrimaryLogQueue); }
  bool setPrimaryLogQueue(const char* s) { return setText(m_sciPrimaryLogQueue, s); }
  const char* errorProfile() const { return text(m_sciErrorProfile); }
  bool setErrorProfile(const char* s) { return setText(m_sciErrorProfile, s); }
  const char* codePage() const { return text(m_sciCodePage); }
  bool setCodePage(const char* s) { return setText(m_sciCodePage, s); }
  const char* subnet() const { return text(m_sciSubnet); }
  const char* audit() const { return auditText(m_sciAuditRecord); }
  bool setAudit(const char* s) { return setAuditText(m_sciAuditRecord, s); }

  pylEtoEType endtoEndControl() const { return endToEndOf(m_sciEtEControl); }
  bool setEndtoEndControl(pylEtoEType control) { return setEndToEndOf(m_sciEtEControl, control); }
  bool inflight() const { return switchOf(m_sciInflight); }
  bool setInflight(bool on) { return setSwitchOf(m_sciInflight, on); }
  pylPerfControlType performanceControl() const { return perfControlOf(m_sciPerfControl); }
  bool setPerformanceControl(pylPerfControlType control) {
    return setPerfControlOf(m_sciPerfControl, control);
  }
  pylConnectionType connType() const { return connectionOf(m_sciConnectionType); }
  bool setConnType(pylConnectionType type) { return setConnectionOf(m_sciConnectionType, type); }

  // The client's queue, refilled from the members on every call; a stored
  // high name "$$default" stands for the empty one.
  const pylRouteDef& getQ();
  // Sets the queue members (an empty high name as "$$default"); an
  // incomplete queue empties them and gives false.
  bool setQ(const pylRouteDef& queue);

  // True when the list is empty or a value equals type ignoring case.
  bool isValidMsgType(const char* type, bool input) const override;

 private:
  static constexpr const char* m_scszDefHi = "$$default";
  static constexpr uint32_t m_sciEtEControl = 0, m_sciEtECatcher = 1, m_sciEtEInterval = 2,
                            m_sciEtEMessages = 3, m_sciInflight = 4, m_sciPerfControl = 5,
                            m_sciPerfInterval = 6, m_sciSubnet = 7, m_sciNetworknameHi = 8,
                            m_sciNetworknameLo = 9, m_sciInlineService = 10,
                            m_sciExpireInterval = 11, m_sciConnectionType = 12,
                            m_sciAuditRecord = 13, m_sciPrimaryLogFile = 14,
                            m_sciPrimaryLogQueue = 15, m_sciMsgList = 16, m_sciErrorProfile = 17,
                            m_sciCodePage = 18, m_sciConfirmation = 19, m_sciRetainInterval = 20,
                            m_sciOutMsgList = 21, m_sciNumAttrs = 22;

  void sortImportedLists() override { sortValues(m_sciMsgList); }

  pylRouteDef queue_;
};
