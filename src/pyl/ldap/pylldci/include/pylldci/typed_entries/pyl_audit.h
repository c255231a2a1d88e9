// An audit entry: five numeric audit settings; unset ones read as 1, the
// number of bytes to log as -1.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylAuditImpl : public pylTypedEntryImpl {
 public:
  pylAuditImpl();

  int32_t audit() const { return number(m_sciAudit, 1); }
  bool setAudit(int32_t v) { return setNumber(m_sciAudit, v); }
  int32_t replay() const { return number(m_sciReplay, 1); }
  bool setReplay(int32_t v) { return setNumber(m_sciReplay, v); }
  int32_t logGets() const { return number(m_sciLogGets, 1); }
  bool setLogGets(int32_t v) { return setNumber(m_sciLogGets, v); }
  int32_t logPuts() const { return number(m_sciLogPuts, 1); }
  bool setLogPuts(int32_t v) { return setNumber(m_sciLogPuts, v); }
  int32_t bytesToLog() const { return number(m_sciBytes, -1); }
  bool setBytesToLog(int32_t v) { return setNumber(m_sciBytes, v); }

 private:
  static constexpr uint32_t m_sciAudit = 0, m_sciReplay = 1, m_sciLogGets = 2, m_sciLogPuts = 3,
                            m_sciBytes = 4, m_sciNumAttrs = 5;
};
