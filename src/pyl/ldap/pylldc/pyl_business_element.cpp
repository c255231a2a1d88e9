// The public BusinessElement entry's operations, each its implementation's.
#include "pylldc/pyl_business_element.h"

#include "pylldci/typed_entries/pyl_business_element.h"

pylBusinessElement::pylBusinessElement()
    : pylTypedEntry(std::make_unique<pylBusinessElementImpl>()) {}
pylBusinessElement::~pylBusinessElement() = default;
pylBusinessElement::pylBusinessElement(const pylBusinessElement& other)
    : pylTypedEntry(copyOf<pylBusinessElementImpl>(other)) {}
pylBusinessElement& pylBusinessElement::operator=(const pylBusinessElement& other) {
  assignFrom<pylBusinessElementImpl>(other);
  return *this;
}
pylBusinessElementImpl& pylBusinessElement::impl() const {
  return implAs<pylBusinessElementImpl>();
}

int32_t pylBusinessElement::available() const { return impl().available(); }
bool pylBusinessElement::setAvailability(int32_t v) { return impl().setAvailability(v); }
int32_t pylBusinessElement::costClass() const { return impl().costClass(); }
bool pylBusinessElement::setCostClass(int32_t v) { return impl().setCostClass(v); }
int32_t pylBusinessElement::native() const { return impl().native(); }
bool pylBusinessElement::setNative(int32_t v) { return impl().setNative(v); }
int32_t pylBusinessElement::perfInterval() const { return impl().perfInterval(); }
bool pylBusinessElement::setPerfInterval(int32_t v) { return impl().setPerfInterval(v); }
int32_t pylBusinessElement::autoStart() const { return impl().autoStart(); }
bool pylBusinessElement::setAutoStart(int32_t v) { return impl().setAutoStart(v); }
int32_t pylBusinessElement::maxInstances() const { return impl().maxInstances(); }
bool pylBusinessElement::setMaxInstances(int32_t v) { return impl().setMaxInstances(v); }
int32_t pylBusinessElement::minInstances() const { return impl().minInstances(); }
bool pylBusinessElement::setMinInstances(int32_t v) { return impl().setMinInstances(v); }
int32_t pylBusinessElement::velaVersion() const { return impl().velaVersion(); }
bool pylBusinessElement::setVelaVersion(int32_t v) { return impl().setVelaVersion(v); }
int32_t pylBusinessElement::confirmation() const { return impl().confirmation(); }
bool pylBusinessElement::setConfirmation(int32_t v) { return impl().setConfirmation(v); }
int32_t pylBusinessElement::retainInterval() const { return impl().retainInterval(); }
bool pylBusinessElement::setRetainInterval(int32_t v) { return impl().setRetainInterval(v); }
int32_t pylBusinessElement::tempAvail() const { return impl().tempAvail(); }
bool pylBusinessElement::setTempAvail(int32_t v) { return impl().setTempAvail(v); }
int32_t pylBusinessElement::appMgrControl() const { return impl().appMgrControl(); }
bool pylBusinessElement::setAppMgrControl(int32_t v) { return impl().setAppMgrControl(v); }
const char* pylBusinessElement::inlineService() const { return impl().inlineService(); }
bool pylBusinessElement::setInlineService(const char* s) { return impl().setInlineService(s); }
const char* pylBusinessElement::environmentStyle() const { return impl().environmentStyle(); }
bool pylBusinessElement::setEnvironmentStyle(const char* s) {
  return impl().setEnvironmentStyle(s);
}
const char* pylBusinessElement::parameters() const { return impl().parameters(); }
bool pylBusinessElement::setParameters(const char* s) { return impl().setParameters(s); }
const char* pylBusinessElement::fileInformation() const { return impl().fileInformation(); }
bool pylBusinessElement::setFileInformation(const char* s) { return impl().setFileInformation(s); }
const char* pylBusinessElement::primaryLogFile() const { return impl().primaryLogFile(); }
bool pylBusinessElement::setPrimaryLogFile(const char* s) { return impl().setPrimaryLogFile(s); }
const char* pylBusinessElement::primaryLogQueue() const { return impl().primaryLogQueue(); }
bool pylBusinessElement::setPrimaryLogQueue(const char* s) { return impl().setPrimaryLogQueue(s); }
const char* pylBusinessElement::errorProfile() const { return impl().errorProfile(); }
bool pylBusinessElement::setErrorProfile(const char* s) { return impl().setErrorProfile(s); }
const char* pylBusinessElement::codePage() const { return impl().codePage(); }
bool pylBusinessElement::setCodePage(const char* s) { return impl().setCodePage(s); }
const char* pylBusinessElement::subnet() const { return impl().subnet(); }
pylPerfControlType pylBusinessElement::perfControl() const { return impl().perfControl(); }
bool pylBusinessElement::setPerfControl(pylPerfControlType control) {
  return impl().setPerfControl(control);
}
pylConnectionType pylBusinessElement::connType() const { return impl().connType(); }
bool pylBusinessElement::setConnType(pylConnectionType type) { return impl().setConnType(type); }
const char* pylBusinessElement::audit() const { return impl().audit(); }
bool pylBusinessElement::setAudit(const char* s) { return impl().setAudit(s); }
bool pylBusinessElement::isAvailable() const { return impl().isAvailable(); }
const pylRouteDef& pylBusinessElement::inputQ() { return impl().inputQ(); }
bool pylBusinessElement::setInputQ(const pylRouteDef& queue) { return impl().setInputQ(queue); }
