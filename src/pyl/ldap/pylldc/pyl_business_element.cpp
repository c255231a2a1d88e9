// The public BusinessElement entry's operations, each its implementation's.
#include "pylldc/pyl_business_element.h"

pylBusinessElement::pylBusinessElement() = default;
pylBusinessElement::~pylBusinessElement() = default;
pylBusinessElement::pylBusinessElement(const pylBusinessElement& other) = default;
pylBusinessElement& pylBusinessElement::operator=(const pylBusinessElement& other) = default;

int32_t pylBusinessElement::available() const { return impl_->available(); }
bool pylBusinessElement::setAvailability(int32_t v) { return impl_->setAvailability(v); }
int32_t pylBusinessElement::costClass() const { return impl_->costClass(); }
bool pylBusinessElement::setCostClass(int32_t v) { return impl_->setCostClass(v); }
int32_t pylBusinessElement::native() const { return impl_->native(); }
bool pylBusinessElement::setNative(int32_t v) { return impl_->setNative(v); }
int32_t pylBusinessElement::perfInterval() const { return impl_->perfInterval(); }
bool pylBusinessElement::setPerfInterval(int32_t v) { return impl_->setPerfInterval(v); }
int32_t pylBusinessElement::autoStart() const { return impl_->autoStart(); }
bool pylBusinessElement::setAutoStart(int32_t v) { return impl_->setAutoStart(v); }
int32_t pylBusinessElement::maxInstances() const { return impl_->maxInstances(); }
bool pylBusinessElement::setMaxInstances(int32_t v) { return impl_->setMaxInstances(v); }
int32_t pylBusinessElement::minInstances() const { return impl_->minInstances(); }
bool pylBusinessElement::setMinInstances(int32_t v) { return impl_->setMinInstances(v); }
int32_t pylBusinessElement::velaVersion() const { return impl_->velaVersion(); }
bool pylBusinessElement::setVelaVersion(int32_t v) { return impl_->setVelaVersion(v); }
int32_t pylBusinessElement::confirmation() const { return impl_->confirmation(); }
bool pylBusinessElement::setConfirmation(int32_t v) { return impl_->setConfirmation(v); }
int32_t pylBusinessElement::retainInterval() const { return impl_->retainInterval(); }
bool pylBusinessElement::setRetainInterval(int32_t v) { return impl_->setRetainInterval(v); }
int32_t pylBusinessElement::tempAvail() const { return impl_->tempAvail(); }
bool pylBusinessElement::setTempAvail(int32_t v) { return impl_->setTempAvail(v); }
int32_t pylBusinessElement::appMgrControl() const { return impl_->appMgrControl(); }
bool pylBusinessElement::setAppMgrControl(int32_t v) { return impl_->setAppMgrControl(v); }
const char* pylBusinessElement::inlineService() const { return impl_->inlineService(); }
bool pylBusinessElement::setInlineService(const char* s) { return impl_->setInlineService(s); }
const char* pylBusinessElement::environmentStyle() const { return impl_->environmentStyle(); }
bool pylBusinessElement::setEnvironmentStyle(const char* s) {
  return impl_->setEnvironmentStyle(s);
}
const char* pylBusinessElement::parameters() const { return impl_->parameters(); }
bool pylBusinessElement::setParameters(const char* s) { return impl_->setParameters(s); }
const char* pylBusinessElement::fileInformation() const { return impl_->fileInformation(); }
bool pylBusinessElement::setFileInformation(const char* s) { return impl_->setFileInformation(s); }
const char* pylBusinessElement::primaryLogFile() const { return impl_->primaryLogFile(); }
bool pylBusinessElement::setPrimaryLogFile(const char* s) { return impl_->setPrimaryLogFile(s); }
const char* pylBusinessElement::primaryLogQueue() const { return impl_->primaryLogQueue(); }
bool pylBusinessElement::setPrimaryLogQueue(const char* s) { return impl_->setPrimaryLogQueue(s); }
const char* pylBusinessElement::errorProfile() const { return impl_->errorProfile(); }
bool pylBusinessElement::setErrorProfile(const char* s) { return impl_->setErrorProfile(s); }
const char* pylBusinessElement::codePage() const { return impl_->codePage(); }
bool pylBusinessElement::setCodePage(const char* s) { return impl_->setCodePage(s); }
const char* pylBusinessElement::subnet() const { return impl_->subnet(); }
pylPerfControlType pylBusinessElement::perfControl() const { return impl_->perfControl(); }
bool pylBusinessElement::setPerfControl(pylPerfControlType control) {
  return impl_->setPerfControl(control);
}
pylConnectionType pylBusinessElement::connType() const { return impl_->connType(); }
bool pylBusinessElement::setConnType(pylConnectionType type) { return impl_->setConnType(type); }
const char* pylBusinessElement::audit() const { return impl_->audit(); }
bool pylBusinessElement::setAudit(const char* s) { return impl_->setAudit(s); }
bool pylBusinessElement::isAvailable() const { return impl_->isAvailable(); }
const pylRouteDef& pylBusinessElement::inputQ() { return impl_->inputQ(); }
bool pylBusinessElement::setInputQ(const pylRouteDef& queue) { return impl_->setInputQ(queue); }
