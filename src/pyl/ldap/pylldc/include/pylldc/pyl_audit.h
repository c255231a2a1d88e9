// pylAudit: the public Audit entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylAuditImpl;

class PYLLDC_EXPORT pylAudit : public pylTypedEntry {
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

 private:
  pylAuditImpl& impl() const;
};
