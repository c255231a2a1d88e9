// pylBusinessService: the public BusinessService entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylBusinessServiceImpl;

class PYLLDC_EXPORT pylBusinessService : public pylTypedEntry {
 public:
  pylBusinessService();
  ~pylBusinessService() override;
  pylBusinessService(const pylBusinessService& other);
  pylBusinessService& operator=(const pylBusinessService& other);

  pylEtoEType endToEndControl() const;
  bool setEndToEndControl(pylEtoEType control);
  const char* audit() const;
  bool setAudit(const char* audit);
  bool inflight() const;
  bool setInflight(bool on);
  int numBComponents() const;
  const char* getBComponentName(int index, int whole) const;
  bool addBComponent(const char* entry);
  bool removeBComponent(const char* entry);
  bool removeBComponent(int index);
  bool isUsable() const;

 private:
  pylBusinessServiceImpl& impl() const;
};
