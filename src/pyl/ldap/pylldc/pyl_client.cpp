// The public Client entry's operations, each its implementation's.
#include "pylldc/pyl_client.h"

#include "pylldci/typed_entries/pyl_client.h"

pylClient::pylClient() : pylMessageListEntry(std::make_unique<pylClientImpl>()) {}
pylClient::~pylClient() = default;
pylClient::pylClient(const pylClient& other) : pylMessageListEntry(copyOf<pylClientImpl>(other)) {}
pylClient& pylClient::operator=(const pylClient& other) {
  assignFrom<pylClientImpl>(other);
  return *this;
}
pylClientImpl& pylClient::impl() const { return implAs<pylClientImpl>(); }

int32_t pylClient::endtoEndInterval() const { return impl().endtoEndInterval(); }
bool pylClient::setEndtoEndInterval(int32_t v) { return impl().setEndtoEndInterval(v); }
int32_t pylClient::endtoEndMessages() const { return impl().endtoEndMessages(); }
bool pylClient::setEndtoEndMessages(int32_t v) { return impl().setEndtoEndMessages(v); }
int32_t pylClient::performanceInterval() const { return impl().performanceInterval(); }
bool pylClient::setPerformanceInterval(int32_t v) { return impl().setPerformanceInterval(v); }
int32_t pylClient::expireInterval() const { return impl().expireInterval(); }
bool pylClient::setExpireInterval(int32_t v) { return impl().setExpireInterval(v); }
int32_t pylClient::confirmation() const { return impl().confirmation(); }
bool pylClient::setConfirmation(int32_t v) { return impl().setConfirmation(v); }
int32_t pylClient::retainInterval() const { return impl().retainInterval(); }
bool pylClient::setRetainInterval(int32_t v) { return impl().setRetainInterval(v); }
const char* pylClient::endtoEndCatcher() const { return impl().endtoEndCatcher(); }
bool pylClient::setEndtoEndCatcher(const char* s) { return impl().setEndtoEndCatcher(s); }
const char* pylClient::inlineServices() const { return impl().inlineServices(); }
bool pylClient::setInlineServices(const char* s) { return impl().setInlineServices(s); }
const char* pylClient::primaryLogFile() const { return impl().primaryLogFile(); }
bool pylClient::setPrimaryLogFile(const char* s) { return impl().setPrimaryLogFile(s); }
const char* pylClient::primaryLogQueue() const { return impl().primaryLogQueue(); }
bool pylClient::setPrimaryLogQueue(const char* s) { return impl().setPrimaryLogQueue(s); }
const char* pylClient::errorProfile() const { return impl().errorProfile(); }
bool pylClient::setErrorProfile(const char* s) { return impl().setErrorProfile(s); }
const char* pylClient::codePage() const { return impl().codePage(); }
bool pylClient::setCodePage(const char* s) { return impl().setCodePage(s); }
const char* pylClient::subnet() const { return impl().subnet(); }
const char* pylClient::audit() const { return impl().audit(); }
bool pylClient::setAudit(const char* s) { return impl().setAudit(s); }
pylEtoEType pylClient::endtoEndControl() const { return impl().endtoEndControl(); }
bool pylClient::setEndtoEndControl(pylEtoEType control) {
  return impl().setEndtoEndControl(control);
}
bool pylClient::inflight() const { return impl().inflight(); }
bool pylClient::setInflight(bool on) { return impl().setInflight(on); }
pylPerfControlType pylClient::performanceControl() const { return impl().performanceControl(); }
bool pylClient::setPerformanceControl(pylPerfControlType control) {
  return impl().setPerformanceControl(control);
}
pylConnectionType pylClient::connType() const { return impl().connType(); }
bool pylClient::setConnType(pylConnectionType type) { return impl().setConnType(type); }
const pylRouteDef& pylClient::getQ() { return impl().getQ(); }
bool pylClient::setQ(const pylRouteDef& queue) { return impl().setQ(queue); }
