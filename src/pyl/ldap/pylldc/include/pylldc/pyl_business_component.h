// pylBusinessComponent: the public BusinessComponent entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_message_list_entry.h"
#include "pylldc_export.h"

class pylBusinessComponentImpl;

class PYLLDC_EXPORT pylBusinessComponent : public pylMessageListEntry {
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
  int allMsgTypes(char*** out, bool input);
  bool isUsable() const;

 private:
  pylBusinessComponentImpl& impl() const;
};
