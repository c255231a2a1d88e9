// The public Client entry's operations, each its implementation's.
#include "pylldc/pyl_client.h"

pylClient::pylClient() = default;
pylClient::~pylClient() = default;
pylClient::pylClient(const pylClient& other) = default;
pylClient& pylClient::operator=(const pylClient& other) = default;

int32_t pylClient::endtoEndInterval() const { return impl_->endtoEndInterval(); }
bool pylClient::setEndtoEndInterval(int32_t v) { return impl_->setEndtoEndInterval(v); }
int32_t pylClient::endtoEndMessages() const { return impl_->endtoEndMessages(); }
bool pylClient::setEndtoEndMessages(int32_t v) { return impl_->setEndtoEndMessages(v); }
int32_t pylClient::performanceInterval() const { return impl_->performanceInterval(); }
bool pylClient::setPerformanceInterval(int32_t v) { return impl_->setPerformanceInterval(v); }
int32_t pylClient::expireInterval() const { return impl_->expireInterval(); }
bool pylClient::setExpireInterval(int32_t v) { return impl_->setExpireInterval(v); }
int32_t pylClient::confirmation() const { return impl_->confirmation(); }
bool pylClient::setConfirmation(int32_t v) { return impl_->setConfirmation(v); }
int32_t pylClient::retainInterval() const { return impl_->retainInterval(); }
bool pylClient::setRetainInterval(int32_t v) { return impl_->setRetainInterval(v); }
const char* pylClient::endtoEndCatcher() const { return impl_->endtoEndCatcher(); }
bool pylClient::setEndtoEndCatcher(const char* s) { return impl_->setEndtoEndCatcher(s); }
const char* pylClient::inlineServices() const { return impl_->inlineServices(); }
bool pylClient::setInlineServices(const char* s) { return impl_->setInlineServices(s); }
const char* pylClient::primaryLogFile() const { return impl_->primaryLogFile(); }
bool pylClient::setPrimaryLogFile(const char* s) { return impl_->setPrimaryLogFile(s); }
const char* pylClient::primaryLogQueue() const { return impl_->primaryLogQueue(); }
bool pylClient::setPrimaryLogQueue(const char* s) { return impl_->setPrimaryLogQueue(s); }
const char* pylClient::errorProfile() const { return impl_->errorProfile(); }
bool pylClient::setErrorProfile(const char* s) { return impl_->setErrorProfile(s); }
const char* pylClient::codePage() const { return impl_->codePage(); }
bool pylClient::setCodePage(const char* s) { return impl_->setCodePage(s); }
const char* pylClient::subnet() const { return impl_->subnet(); }
const char* pylClient::audit() const { return impl_->audit(); }
bool pylClient::setAudit(const char* s) { return impl_->setAudit(s); }
pylEtoEType pylClient::endtoEndControl() const { return impl_->endtoEndControl(); }
bool pylClient::setEndtoEndControl(pylEtoEType control) {
  return impl_->setEndtoEndControl(control);
}
bool pylClient::inflight() const { return impl_->inflight(); }
bool pylClient::setInflight(bool on) { return impl_->setInflight(on); }
pylPerfControlType pylClient::performanceControl() const { return impl_->performanceControl(); }
bool pylClient::setPerformanceControl(pylPerfControlType control) {
  return impl_->setPerformanceControl(control);
}
pylConnectionType pylClient::connType() const { return impl_->connType(); }
bool pylClient::setConnType(pylConnectionType type) { return impl_->setConnType(type); }
const pylRouteDef& pylClient::getQ() { return impl_->getQ(); }
bool pylClient::setQ(const pylRouteDef& queue) { return impl_->setQ(queue); }
// The input list is the implementation's list of direction "input", the
// output list the other.
int pylClient::numMsgTypes() const { return impl_->numMsgTypes(true); }
const char* pylClient::getMsgType(int index) const { return impl_->getMsgType(index, true); }
bool pylClient::addMsgType(const char* type) { return impl_->addMsgType(type, true); }
bool pylClient::removeMsgType(const char* type) { return impl_->removeMsgType(type, true); }
bool pylClient::removeMsgType(int index) { return impl_->removeMsgType(index, true); }
bool pylClient::isValidMsgType(const char* type) const { return impl_->isValidMsgType(type, true); }
int pylClient::numOutMsgTypes() const { return impl_->numMsgTypes(false); }
const char* pylClient::getOutMsgType(int index) const { return impl_->getMsgType(index, false); }
bool pylClient::addOutMsgType(const char* type) { return impl_->addMsgType(type, false); }
bool pylClient::removeOutMsgType(const char* type) { return impl_->removeMsgType(type, false); }
bool pylClient::removeOutMsgType(int index) { return impl_->removeMsgType(index, false); }
bool pylClient::isValidOutMsgType(const char* type) const {
  return impl_->isValidMsgType(type, false);
}
