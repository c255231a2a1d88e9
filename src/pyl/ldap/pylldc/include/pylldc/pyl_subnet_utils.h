// pylSubnetUtils: the public SubnetUtils entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_subnet_utils.h"

class PYLLDC_EXPORT pylSubnetUtils : public pylEntryFacade<pylSubnetUtilsImpl> {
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
};
