// The public BusinessComponent entry's operations, each its implementation's.
#include "pylldc/pyl_business_component.h"

#include "pylldci/typed_entries/pyl_business_component.h"

pylBusinessComponent::pylBusinessComponent()
    : pylMessageListEntry(std::make_unique<pylBusinessComponentImpl>()) {}
pylBusinessComponent::~pylBusinessComponent() = default;
pylBusinessComponent::pylBusinessComponent(const pylBusinessComponent& other)
    : pylMessageListEntry(copyOf<pylBusinessComponentImpl>(other)) {}
pylBusinessComponent& pylBusinessComponent::operator=(const pylBusinessComponent& other) {
  assignFrom<pylBusinessComponentImpl>(other);
  return *this;
}
pylBusinessComponentImpl& pylBusinessComponent::impl() const {
  return implAs<pylBusinessComponentImpl>();
}

pylLoadBalanceType pylBusinessComponent::loadBalance() const { return impl().loadBalance(); }
bool pylBusinessComponent::setLoadBalance(pylLoadBalanceType type) {
  return impl().setLoadBalance(type);
}
const char* pylBusinessComponent::bcNamespace() const { return impl().bcNamespace(); }
bool pylBusinessComponent::setBcNamespace(const char* ns) { return impl().setBcNamespace(ns); }
bool pylBusinessComponent::isValidBcNamespace(const char* ns) const {
  return impl().isValidBcNamespace(ns);
}
int pylBusinessComponent::numBElements() const { return impl().numBElements(); }
const char* pylBusinessComponent::getBElementName(int index) const {
  return impl().getBElementName(index);
}
bool pylBusinessComponent::addBElement(const char* name) { return impl().addBElement(name); }
bool pylBusinessComponent::removeBElement(const char* name) { return impl().removeBElement(name); }
bool pylBusinessComponent::removeBElement(int index) { return impl().removeBElement(index); }
int pylBusinessComponent::allMsgTypes(char*** out, bool input) {
  return impl().allMsgTypes(out, input);
}
bool pylBusinessComponent::isUsable() const { return impl().isUsable(); }
