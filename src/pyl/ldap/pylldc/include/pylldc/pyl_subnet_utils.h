// pylSubnetUtils: the public SubnetUtils entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylSubnetUtilsImpl;

class PYLLDC_EXPORT pylSubnetUtils : public pylTypedEntry {
 public:
  pylSubnetUtils();
  ~pylSubnetUtils() override;
  pylSubnetUtils(const pylSubnetUtils& other);
  pylSubnetUtils& operator=(const pylSubnetUtils& other);

  const char* transformationService() const;
  bool setTransformationService(const char* s);
  const char* exceptionMgtService() const;
  bool setExceptionMgtService(const char* s);
  const char* errorProfile() const;
  bool setErrorProfile(const char* s);

 private:
  pylSubnetUtilsImpl& impl() const;
};
