// The public SubnetUtils entry's operations, each its implementation's.
#include "pylldc/pyl_subnet_utils.h"

pylSubnetUtils::pylSubnetUtils() = default;
pylSubnetUtils::~pylSubnetUtils() = default;
pylSubnetUtils::pylSubnetUtils(const pylSubnetUtils& other) = default;
pylSubnetUtils& pylSubnetUtils::operator=(const pylSubnetUtils& other) = default;

const char* pylSubnetUtils::transformationService() const { return impl_->transformationService(); }
bool pylSubnetUtils::setTransformationService(const char* s) {
  return impl_->setTransformationService(s);
}
const char* pylSubnetUtils::exceptionMgtService() const { return impl_->exceptionMgtService(); }
bool pylSubnetUtils::setExceptionMgtService(const char* s) {
  return impl_->setExceptionMgtService(s);
}
const char* pylSubnetUtils::errorProfile() const { return impl_->errorProfile(); }
bool pylSubnetUtils::setErrorProfile(const char* s) { return impl_->setErrorProfile(s); }
