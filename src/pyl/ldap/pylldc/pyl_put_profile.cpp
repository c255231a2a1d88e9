// The public PutProfile entry's operations, each its implementation's.
#include "pylldc/pyl_put_profile.h"

pylPutProfile::pylPutProfile() = default;
pylPutProfile::~pylPutProfile() = default;
pylPutProfile::pylPutProfile(const pylPutProfile& other) = default;
pylPutProfile& pylPutProfile::operator=(const pylPutProfile& other) = default;

const char* pylPutProfile::requestOptions() const { return impl_->requestOptions(); }
bool pylPutProfile::setRequestOptions(const char* s) { return impl_->setRequestOptions(s); }
const char* pylPutProfile::requestMask() const { return impl_->requestMask(); }
bool pylPutProfile::setRequestMask(const char* s) { return impl_->setRequestMask(s); }
const char* pylPutProfile::formatName() const { return impl_->formatName(); }
bool pylPutProfile::setFormatName(const char* s) { return impl_->setFormatName(s); }
const char* pylPutProfile::errorProfile() const { return impl_->errorProfile(); }
bool pylPutProfile::setErrorProfile(const char* s) { return impl_->setErrorProfile(s); }
const char* pylPutProfile::pubSubSubject() const { return impl_->pubSubSubject(); }
bool pylPutProfile::setPubSubSubject(const char* s) { return impl_->setPubSubSubject(s); }
int32_t pylPutProfile::requestOptionsFlags() const { return impl_->requestOptionsFlags(); }
bool pylPutProfile::setRequestOptions(int32_t set) { return impl_->setRequestOptions(set); }
int32_t pylPutProfile::requestMaskFlags() const { return impl_->requestMaskFlags(); }
bool pylPutProfile::setRequestMask(int32_t set) { return impl_->setRequestMask(set); }
int32_t pylPutProfile::priority() const { return impl_->priority(); }
bool pylPutProfile::setPriority(int32_t v) { return impl_->setPriority(v); }
int32_t pylPutProfile::format() const { return impl_->format(); }
bool pylPutProfile::setFormat(int32_t v) { return impl_->setFormat(v); }
int32_t pylPutProfile::feedback() const { return impl_->feedback(); }
bool pylPutProfile::setFeedback(int32_t v) { return impl_->setFeedback(v); }
int32_t pylPutProfile::expiry() const { return impl_->expiry(); }
bool pylPutProfile::setExpiry(int32_t v) { return impl_->setExpiry(v); }
int32_t pylPutProfile::codePage() const { return impl_->codePage(); }
bool pylPutProfile::setCodePage(int32_t v) { return impl_->setCodePage(v); }
int32_t pylPutProfile::encoding() const { return impl_->encoding(); }
bool pylPutProfile::setEncoding(int32_t v) { return impl_->setEncoding(v); }
pylMsgPersistType pylPutProfile::persistence() const { return impl_->persistence(); }
bool pylPutProfile::setPersistence(pylMsgPersistType type) { return impl_->setPersistence(type); }
pylTransType pylPutProfile::transactionType() const { return impl_->transactionType(); }
bool pylPutProfile::setTransactionType(pylTransType type) {
  return impl_->setTransactionType(type);
}
pylProfType pylPutProfile::profileType() const { return impl_->profileType(); }
bool pylPutProfile::setProfileType(pylProfType type) { return impl_->setProfileType(type); }
int32_t pylPutProfile::pubSubStyle() const { return impl_->pubSubStyle(); }
bool pylPutProfile::setPubSubStyle(int32_t style) { return impl_->setPubSubStyle(style); }
int32_t pylPutProfile::pubSubOpts() const { return impl_->pubSubOpts(); }
bool pylPutProfile::setPubSubOpts(int32_t option) { return impl_->setPubSubOpts(option); }
int32_t pylPutProfile::overrides() const { return impl_->overrides(); }
