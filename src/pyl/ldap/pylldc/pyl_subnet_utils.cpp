// The public SubnetUtils entry's operations, each its implementation's.
#include "pylldc/pyl_subnet_utils.h"

#include "pylldci/typed_entries/pyl_subnet_utils.h"

pylSubnetUtils::pylSubnetUtils() : pylTypedEntry(std::make_unique<pylSubnetUtilsImpl>()) {}
pylSubnetUtils::~pylSubnetUtils() = default;
pylSubnetUtils::pylSubnetUtils(const pylSubnetUtils& other)
    : pylTypedEntry(copyOf<pylSubnetUtilsImpl>(other)) {}
pylSubnetUtils& pylSubnetUtils::operator=(const pylSubnetUtils& other) {
  assignFrom<pylSubnetUtilsImpl>(other);
  return *this;
}
pylSubnetUtilsImpl& pylSubnetUtils::impl() const { return implAs<pylSubnetUtilsImpl>(); }

const char* pylSubnetUtils::transformationService() const { return impl().transformationService(); }
bool pylSubnetUtils::setTransformationService(const char* s) {
  return impl().setTransformationService(s);
}
const char* pylSubnetUtils::exceptionMgtService() const { return impl().exceptionMgtService(); }
bool pylSubnetUtils::setExceptionMgtService(const char* s) {
  return impl().setExceptionMgtService(s);
}
const char* pylSubnetUtils::errorProfile() const { return impl().errorProfile(); }
bool pylSubnetUtils::setErrorProfile(const char* s) { return impl().setErrorProfile(s); }
