// pylStartup: the public Startup entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_startup.h"

class PYLLDC_EXPORT pylStartup : public pylEntryFacade<pylStartupImpl> {
 public:
  pylStartup();
  ~pylStartup() override;
  pylStartup(const pylStartup& other);
  pylStartup& operator=(const pylStartup& other);

  const char* machine() const;
  bool setMachine(const char* s);
  int numBElements() const;
  const char* getBElementName(int index) const;
  bool addBElement(const char* name);
  bool removeBElement(const char* name);
  bool removeBElement(int index);
  int numBridges() const;
  const char* getBridgeName(int index) const;
  bool addBridge(const char* name);
  bool removeBridge(const char* name);
  bool removeBridge(int index);
};
