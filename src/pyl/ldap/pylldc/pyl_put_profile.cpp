// The public PutProfile entry's operations, each its implementation's.
#include "pylldc/pyl_put_profile.h"

#include "pylldci/typed_entries/pyl_put_profile.h"

pylPutProfile::pylPutProfile() : pylTypedEntry(std::make_unique<pylPutProfileImpl>()) {}
pylPutProfile::~pylPutProfile() = default;
pylPutProfile::pylPutProfile(const pylPutProfile& other)
    : pylTypedEntry(copyOf<pylPutProfileImpl>(other)) {}
pylPutProfile& pylPutProfile::operator=(const pylPutProfile& other) {
  assignFrom<pylPutProfileImpl>(other);
  return *this;
}
pylPutProfileImpl& pylPutProfile::impl() const { return implAs<pylPutProfileImpl>(); }

const char* pylPutProfile::requestOptions() const { return impl().requestOptions(); }
bool pylPutProfile::setRequestOptions(const char* s) { return impl().setRequestOptions(s); }
const char* pylPutProfile::requestMask() const { return impl().requestMask(); }
bool pylPutProfile::setRequestMask(const char* s) { return impl().setRequestMask(s); }
const char* pylPutProfile::formatName() const { return impl().formatName(); }
bool pylPutProfile::setFormatName(const char* s) { return impl().setFormatName(s); }
const char* pylPutProfile::errorProfile() const { return impl().errorProfile(); }
bool pylPutProfile::setErrorProfile(const char* s) { return impl().setErrorProfile(s); }
const char* pylPutProfile::pubSubSubject() const { return impl().pubSubSubject(); }
bool pylPutProfile::setPubSubSubject(const char* s) { return impl().setPubSubSubject(s); }
int32_t pylPutProfile::requestOptionsFlags() const { return impl().requestOptionsFlags(); }
bool pylPutProfile::setRequestOptions(int32_t set) { return impl().setRequestOptions(set); }
int32_t pylPutProfile::requestMaskFlags() const { return impl().requestMaskFlags(); }
bool pylPutProfile::setRequestMask(int32_t set) { return impl().setRequestMask(set); }
int32_t pylPutProfile::priority() const { return impl().priority(); }
bool pylPutProfile::setPriority(int32_t v) { return impl().setPriority(v); }
int32_t pylPutProfile::format() const { return impl().format(); }
bool pylPutProfile::setFormat(int32_t v) { return impl().setFormat(v); }
int32_t pylPutProfile::feedback() const { return impl().feedback(); }
bool pylPutProfile::setFeedback(int32_t v) { return impl().setFeedback(v); }
int32_t pylPutProfile::expiry() const { return impl().expiry(); }
bool pylPutProfile::setExpiry(int32_t v) { return impl().setExpiry(v); }
int32_t pylPutProfile::codePage() const { return impl().codePage(); }
bool pylPutProfile::setCodePage(int32_t v) { return impl().setCodePage(v); }
int32_t pylPutProfile::encoding() const { return impl().encoding(); }
bool pylPutProfile::setEncoding(int32_t v) { return impl().setEncoding(v); }
pylMsgPersistType pylPutProfile::persistence() const { return impl().persistence(); }
bool pylPutProfile::setPersistence(pylMsgPersistType type) { return impl().setPersistence(type); }
pylTransType pylPutProfile::transactionType() const { return impl().transactionType(); }
bool pylPutProfile::setTransactionType(pylTransType type) {
  return impl().setTransactionType(type);
}
pylProfType pylPutProfile::profileType() const { return impl().profileType(); }
bool pylPutProfile::setProfileType(pylProfType type) { return impl().setProfileType(type); }
int32_t pylPutProfile::pubSubStyle() const { return impl().pubSubStyle(); }
bool pylPutProfile::setPubSubStyle(int32_t style) { return impl().setPubSubStyle(style); }
int32_t pylPutProfile::pubSubOpts() const { return impl().pubSubOpts(); }
bool pylPutProfile::setPubSubOpts(int32_t option) { return impl().setPubSubOpts(option); }
int32_t pylPutProfile::overrides() const { return impl().overrides(); }
