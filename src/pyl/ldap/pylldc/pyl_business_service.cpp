// The public BusinessService entry's operations, each its implementation's.
#include "pylldc/pyl_business_service.h"

#include "pylldci/typed_entries/pyl_business_service.h"

pylBusinessService::pylBusinessService()
    : pylTypedEntry(std::make_unique<pylBusinessServiceImpl>()) {}
pylBusinessService::~pylBusinessService() = default;
pylBusinessService::pylBusinessService(const pylBusinessService& other)
    : pylTypedEntry(copyOf<pylBusinessServiceImpl>(other)) {}
pylBusinessService& pylBusinessService::operator=(const pylBusinessService& other) {
  assignFrom<pylBusinessServiceImpl>(other);
  return *this;
}
pylBusinessServiceImpl& pylBusinessService::impl() const {
  return implAs<pylBusinessServiceImpl>();
}

pylEtoEType pylBusinessService::endToEndControl() const { return impl().endToEndControl(); }
bool pylBusinessService::setEndToEndControl(pylEtoEType control) {
  return impl().setEndToEndControl(control);
}
const char* pylBusinessService::audit() const { return impl().audit(); }
bool pylBusinessService::setAudit(const char* audit) { return impl().setAudit(audit); }
bool pylBusinessService::inflight() const { return impl().inflight(); }
bool pylBusinessService::setInflight(bool on) { return impl().setInflight(on); }
int pylBusinessService::numBComponents() const { return impl().numBComponents(); }
const char* pylBusinessService::getBComponentName(int index, int whole) const {
  return impl().getBComponentName(index, whole);
}
bool pylBusinessService::addBComponent(const char* entry) { return impl().addBComponent(entry); }
bool pylBusinessService::removeBComponent(const char* entry) {
  return impl().removeBComponent(entry);
}
bool pylBusinessService::removeBComponent(int index) { return impl().removeBComponent(index); }
bool pylBusinessService::isUsable() const { return impl().isUsable(); }
