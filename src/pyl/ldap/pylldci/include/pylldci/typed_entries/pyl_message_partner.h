// A gateway's settings towards a message partner (pylToMPConfigurationImpl)
// and from one (pylFromMPConfigurationImpl). Both share the auditing,
// security key and operational status members, which the "to" table holds
// one row further down.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

// The members both partner configurations have, from the row of
// "enableauditing" on.
class PYLLDCI_EXPORT pylMPConfigurationImpl : public pylTypedEntryImpl {
 public:
  // True when the stored text holds a "1" anywhere.
  bool isAuditingEnabled() const;
  bool setAuditingEnabled(bool on) { return store(first_, on ? "1" : "0"); }
  const char* auditClientGroup() const { return text(first_ + 1); }
  bool setAuditClientGroup(const char* s) { return setText(first_ + 1, s); }
  const char* auditService() const { return text(first_ + 2); }
  bool setAuditService(const char* s) { return setText(first_ + 2, s); }
  const char* receiveSecurityKey() const { return text(first_ + 3); }
  bool setReceiveSecurityKey(const char* s) { return setText(first_ + 3, s); }
  const char* sendSecurityKey() const { return text(first_ + 4); }
  bool setSendSecurityKey(const char* s) { return setText(first_ + 4, s); }
  // Runable when the text begins with "runable"; else halted.
  pylOpStatusType operationalStatus() const;
  // Values outside the enumeration store nothing and give false.
  bool setOperationalStatus(pylOpStatusType status);

 protected:
  pylMPConfigurationImpl(pylEntryType type, uint32_t numAttrs, pylEntryEventCodes events,
                         uint32_t firstShared)
      : pylTypedEntryImpl(type, numAttrs, events), first_(firstShared) {}

 private:
  uint32_t first_;
};

class PYLLDCI_EXPORT pylToMPConfigurationImpl : public pylMPConfigurationImpl {
 public:
  pylToMPConfigurationImpl();

  const char* businessComponent() const { return text(m_sciBComponent); }
  bool setBusinessComponent(const char* s) { return setText(m_sciBComponent, s); }
  const char* logReplyClientGroup() const { return text(m_sciLogReplyClientGroup); }
  bool setLogReplyClientGroup(const char* s) { return setText(m_sciLogReplyClientGroup, s); }
  const char* logReplyService() const { return text(m_sciLogReplyService); }
  bool setLogReplyService(const char* s) { return setText(m_sciLogReplyService, s); }

 private:
  static constexpr uint32_t m_sciBComponent = 0, m_sciLogReplyClientGroup = 1,
                            m_sciLogReplyService = 2, m_sciEnableAuditing = 3, m_sciNumAttrs = 9;
};

class PYLLDCI_EXPORT pylFromMPConfigurationImpl : public pylMPConfigurationImpl {
 public:
  pylFromMPConfigurationImpl();

  const char* clientGroup() const { return text(m_sciClientGroup); }
  bool setClientGroup(const char* s) { return setText(m_sciClientGroup, s); }
  const char* businessService() const { return text(m_sciBService); }
  bool setBusinessService(const char* s) { return setText(m_sciBService, s); }

 private:
  static constexpr uint32_t m_sciClientGroup = 0, m_sciBService = 1, m_sciEnableAuditing = 2,
                            m_sciNumAttrs = 8;
};
