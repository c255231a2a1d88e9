// A message gateway's configuration: its work queue and queue manager, the
// logging switch, where log and undeliverable messages go, and the paths of
// the security key prompt process and security library.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylGatewayConfigurationImpl : public pylTypedEntryImpl {
 public:
  static constexpr uint32_t m_sciWorkQueue = 0, m_sciWorkQueueManager = 1, m_sciEnableLogging = 2,
                            m_sciLogClientGroup = 3, m_sciLogService = 4, m_sciUClientGroup = 5,
                            m_sciUService = 6, m_sciSecKeyPromptProc = 7, m_sciSecDLLPath = 8,
                            m_sciNumAttrs = 9;

  pylGatewayConfigurationImpl();

  const char* workQueue() const { return text(m_sciWorkQueue); }
  bool setWorkQueue(const char* s) { return setText(m_sciWorkQueue, s); }
  const char* workQueueManager() const { return text(m_sciWorkQueueManager); }
  bool setWorkQueueManager(const char* s) { return setText(m_sciWorkQueueManager, s); }
  // True when the stored text holds a "1" anywhere.
  bool isLoggingEnabled() const;
  bool setLoggingEnabled(bool on) { return store(m_sciEnableLogging, on ? "1" : "0"); }
  const char* logClientGroup() const { return text(m_sciLogClientGroup); }
  bool setLogClientGroup(const char* s) { return setText(m_sciLogClientGroup, s); }
  const char* logService() const { return text(m_sciLogService); }
  bool setLogService(const char* s) { return setText(m_sciLogService, s); }
  const char* undeliverableClientGroup() const { return text(m_sciUClientGroup); }
  bool setUndeliverableClientGroup(const char* s) { return setText(m_sciUClientGroup, s); }
  const char* undeliverableService() const { return text(m_sciUService); }
  bool setUndeliverableService(const char* s) { return setText(m_sciUService, s); }
  const char* securityKeyProcessPath() const { return text(m_sciSecKeyPromptProc); }
  bool setSecurityKeyProcessPath(const char* s) { return setText(m_sciSecKeyPromptProc, s); }
  const char* securityDLLPath() const { return text(m_sciSecDLLPath); }
  bool setSecurityDLLPath(const char* s) { return setText(m_sciSecDLLPath, s); }

  // Copies the setting named name into buffer (size bytes, at least 2):
  // "workq" matches in exact case, the other names ignoring case. A text
  // that does not fit is cut; the buffer always ends with a zero byte.
  // False, buffer unchanged, for an unknown or null name or a null buffer.
  bool getAttribute(PYLXCTL* ctl, const char* name, char* buffer, int size) const;

  bool validate() override { return pylTypedEntryImpl::validate(); }
};
