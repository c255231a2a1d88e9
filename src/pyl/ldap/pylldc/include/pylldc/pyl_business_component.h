// pylBusinessComponent: the public BusinessComponent entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_business_component.h"

class PYLLDC_EXPORT pylBusinessComponent : public pylEntryFacade<pylBusinessComponentImpl> {
 public:
  pylBusinessComponent();
  ~pylBusinessComponent() override;
  pylBusinessComponent(const pylBusinessComponent& other);
  pylBusinessComponent& operator=(const pylBusinessComponent& other);

  pylLoadBalanceType loadBalance() const;
  bool setLoadBalance(pylLoadBalanceType type);
  const char* bcNamespace() const;
  bool setBcNamespace(const char* ns);
  bool isValidBcNamespace(const char* ns) const;
  int numBElements() const;
  const char* getBElementName(int index) const;
  bool addBElement(const char* name);
  bool removeBElement(const char* name);
  bool removeBElement(int index);
  // The input message types: the formats the entry accepts (empty: any).
  int numMsgTypes() const;
  const char* getMsgType(int index) const;
  bool addMsgType(const char* type);
  bool removeMsgType(const char* type);
  bool removeMsgType(int index);
  bool isValidMsgType(const char* type) const;
  // The output message types: the formats the entry may send (empty: any).
  int numOutMsgTypes() const;
  const char* getOutMsgType(int index) const;
  bool addOutMsgType(const char* type);
  bool removeOutMsgType(const char* type);
  bool removeOutMsgType(int index);
  bool isValidOutMsgType(const char* type) const;
  int allMsgTypes(char*** out, bool input);
  bool isUsable() const;
};
