// The public BusinessService entry's operations, each its implementation's.
#include "pylldc/pyl_business_service.h"

pylBusinessService::pylBusinessService() = default;
pylBusinessService::~pylBusinessService() = default;
pylBusinessService::pylBusinessService(const pylBusinessService& other) = default;
pylBusinessService& pylBusinessService::operator=(const pylBusinessService& other) = default;

pylEtoEType pylBusinessService::endToEndControl() const { return impl_->endToEndControl(); }
bool pylBusinessService::setEndToEndControl(pylEtoEType control) {
  return impl_->setEndToEndControl(control);
}
const char* pylBusinessService::audit() const { return impl_->audit(); }
bool pylBusinessService::setAudit(const char* audit) { return impl_->setAudit(audit); }
bool pylBusinessService::inflight() const { return impl_->inflight(); }
bool pylBusinessService::setInflight(bool on) { return impl_->setInflight(on); }
int pylBusinessService::numBComponents() const { return impl_->numBComponents(); }
const char* pylBusinessService::getBComponentName(int index, int whole) const {
  return impl_->getBComponentName(index, whole);
}
bool pylBusinessService::addBComponent(const char* entry) { return impl_->addBComponent(entry); }
bool pylBusinessService::removeBComponent(const char* entry) {
  return impl_->removeBComponent(entry);
}
bool pylBusinessService::removeBComponent(int index) { return impl_->removeBComponent(index); }
bool pylBusinessService::isUsable() const { return impl_->isUsable(); }
