// The public GetProfile entry's operations, each its implementation's.
#include "pylldc/pyl_get_profile.h"

pylGetProfile::pylGetProfile() = default;
pylGetProfile::~pylGetProfile() = default;
pylGetProfile::pylGetProfile(const pylGetProfile& other) = default;
pylGetProfile& pylGetProfile::operator=(const pylGetProfile& other) = default;

const char* pylGetProfile::responseOptions() const { return impl_->responseOptions(); }
bool pylGetProfile::setResponseOptions(const char* s) { return impl_->setResponseOptions(s); }
const char* pylGetProfile::responseMask() const { return impl_->responseMask(); }
bool pylGetProfile::setResponseMask(const char* s) { return impl_->setResponseMask(s); }
const char* pylGetProfile::errorProfile() const { return impl_->errorProfile(); }
bool pylGetProfile::setErrorProfile(const char* s) { return impl_->setErrorProfile(s); }
int32_t pylGetProfile::responseOptionsFlags() const { return impl_->responseOptionsFlags(); }
bool pylGetProfile::setResponseOptions(int32_t set) { return impl_->setResponseOptions(set); }
int32_t pylGetProfile::responseMaskFlags() const { return impl_->responseMaskFlags(); }
bool pylGetProfile::setResponseMask(int32_t set) { return impl_->setResponseMask(set); }
int32_t pylGetProfile::waitLength() const { return impl_->waitLength(); }
bool pylGetProfile::setWaitLength(int32_t v) { return impl_->setWaitLength(v); }
pylTransType pylGetProfile::transactionType() const { return impl_->transactionType(); }
bool pylGetProfile::setTransactionType(pylTransType type) {
  return impl_->setTransactionType(type);
}
pylProfType pylGetProfile::profileType() const { return impl_->profileType(); }
bool pylGetProfile::setProfileType(pylProfType type) { return impl_->setProfileType(type); }
int32_t pylGetProfile::pubSubStyle() const { return impl_->pubSubStyle(); }
bool pylGetProfile::setPubSubStyle(int32_t style) { return impl_->setPubSubStyle(style); }
int32_t pylGetProfile::overrides() const { return impl_->overrides(); }
