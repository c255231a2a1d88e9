// pylAudit: the public Audit entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_audit.h"

class PYLLDC_EXPORT pylAudit : public pylEntryFacade<pylAuditImpl> {
 public:
  pylAudit();
  ~pylAudit() override;
  pylAudit(const pylAudit& other);
  pylAudit& operator=(const pylAudit& other);

  int32_t audit() const;
  bool setAudit(int32_t v);
  int32_t replay() const;
  bool setReplay(int32_t v);
  int32_t logGets() const;
  bool setLogGets(int32_t v);
  int32_t logPuts() const;
  bool setLogPuts(int32_t v);
  int32_t bytesToLog() const;
  bool setBytesToLog(int32_t v);
};
