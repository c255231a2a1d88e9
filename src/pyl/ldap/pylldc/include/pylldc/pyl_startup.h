// pylStartup: the public Startup entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylStartupImpl;

class PYLLDC_EXPORT pylStartup : public pylTypedEntry {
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

 private:
  pylStartupImpl& impl() const;
};
