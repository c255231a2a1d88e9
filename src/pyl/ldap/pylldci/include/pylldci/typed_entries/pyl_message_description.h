// A message description: encryption and authorization numbers, whether the
// messages are binary or text, end-to-end control, audit and in-flight.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylMessageDescriptionImpl : public pylTypedEntryImpl {
 public:
  pylMessageDescriptionImpl();

  int32_t encryption() const { return number(m_sciEncryption, 0); }
  bool setEncryption(int32_t v) { return setNumber(m_sciEncryption, v); }
  int32_t authorization() const { return number(m_sciAuthorization, 0); }
  bool setAuthorization(int32_t v) { return setNumber(m_sciAuthorization, v); }
  // One member holds the kind: the two setters replace each other.
  bool isBinaryMsg() const { return beginsWith(m_sciMessageType, kBinary); }
  bool setMsgBinary() { return store(m_sciMessageType, kBinary); }
  bool isTextMsg() const { return beginsWith(m_sciMessageType, kText); }
  bool setMsgText() { return store(m_sciMessageType, kText); }
  pylEtoEType endtoEndControl() const { return endToEndOf(m_sciEtEControl); }
  bool setEndtoEndControl(pylEtoEType control) { return setEndToEndOf(m_sciEtEControl, control); }
  const char* audit() const { return auditText(m_sciAuditRecord); }
  bool setAudit(const char* s) { return setAuditText(m_sciAuditRecord, s); }
  bool inflight() const { return switchOf(m_sciInflight); }
  bool setInflight(bool on) { return setSwitchOf(m_sciInflight, on); }

 private:
  static constexpr const char* kBinary = "binary";
  static constexpr const char* kText = "text";
  static constexpr uint32_t m_sciEncryption = 0, m_sciAuthorization = 1, m_sciMessageType = 2,
                            m_sciEtEControl = 3, m_sciAuditRecord = 4, m_sciInflight = 5,
                            m_sciNumAttrs = 6;
};
