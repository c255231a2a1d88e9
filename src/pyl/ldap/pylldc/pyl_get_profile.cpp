// The public GetProfile entry's operations, each its implementation's.
#include "pylldc/pyl_get_profile.h"

#include "pylldci/typed_entries/pyl_get_profile.h"

pylGetProfile::pylGetProfile() : pylTypedEntry(std::make_unique<pylGetProfileImpl>()) {}
pylGetProfile::~pylGetProfile() = default;
pylGetProfile::pylGetProfile(const pylGetProfile& other)
    : pylTypedEntry(copyOf<pylGetProfileImpl>(other)) {}
pylGetProfile& pylGetProfile::operator=(const pylGetProfile& other) {
  assignFrom<pylGetProfileImpl>(other);
  return *this;
}
pylGetProfileImpl& pylGetProfile::impl() const { return implAs<pylGetProfileImpl>(); }

const char* pylGetProfile::responseOptions() const { return impl().responseOptions(); }
bool pylGetProfile::setResponseOptions(const char* s) { return impl().setResponseOptions(s); }
const char* pylGetProfile::responseMask() const { return impl().responseMask(); }
bool pylGetProfile::setResponseMask(const char* s) { return impl().setResponseMask(s); }
const char* pylGetProfile::errorProfile() const { return impl().errorProfile(); }
bool pylGetProfile::setErrorProfile(const char* s) { return impl().setErrorProfile(s); }
int32_t pylGetProfile::responseOptionsFlags() const { return impl().responseOptionsFlags(); }
bool pylGetProfile::setResponseOptions(int32_t set) { return impl().setResponseOptions(set); }
int32_t pylGetProfile::responseMaskFlags() const { return impl().responseMaskFlags(); }
bool pylGetProfile::setResponseMask(int32_t set) { return impl().setResponseMask(set); }
int32_t pylGetProfile::waitLength() const { return impl().waitLength(); }
bool pylGetProfile::setWaitLength(int32_t v) { return impl().setWaitLength(v); }
pylTransType pylGetProfile::transactionType() const { return impl().transactionType(); }
bool pylGetProfile::setTransactionType(pylTransType type) {
  return impl().setTransactionType(type);
}
pylProfType pylGetProfile::profileType() const { return impl().profileType(); }
bool pylGetProfile::setProfileType(pylProfType type) { return impl().setProfileType(type); }
int32_t pylGetProfile::pubSubStyle() const { return impl().pubSubStyle(); }
bool pylGetProfile::setPubSubStyle(int32_t style) { return impl().setPubSubStyle(style); }
int32_t pylGetProfile::overrides() const { return impl().overrides(); }
