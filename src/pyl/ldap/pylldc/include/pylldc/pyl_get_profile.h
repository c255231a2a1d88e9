// pylGetProfile: the public GetProfile entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylGetProfileImpl;

class PYLLDC_EXPORT pylGetProfile : public pylTypedEntry {
 public:
  pylGetProfile();
  ~pylGetProfile() override;
  pylGetProfile(const pylGetProfile& other);
  pylGetProfile& operator=(const pylGetProfile& other);

  const char* responseOptions() const;
  bool setResponseOptions(const char* s);
  const char* responseMask() const;
  bool setResponseMask(const char* s);
  const char* errorProfile() const;
  bool setErrorProfile(const char* s);
  int32_t responseOptionsFlags() const;
  bool setResponseOptions(int32_t set);
  int32_t responseMaskFlags() const;
  bool setResponseMask(int32_t set);
  int32_t waitLength() const;
  bool setWaitLength(int32_t v);
  pylTransType transactionType() const;
  bool setTransactionType(pylTransType type);
  pylProfType profileType() const;
  bool setProfileType(pylProfType type);
  int32_t pubSubStyle() const;
  bool setPubSubStyle(int32_t style);
  int32_t overrides() const;

 private:
  pylGetProfileImpl& impl() const;
};
