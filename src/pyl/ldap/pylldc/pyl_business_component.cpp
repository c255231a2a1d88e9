// The public BusinessComponent entry's operations, each its implementation's.
#include "pylldc/pyl_business_component.h"

pylBusinessComponent::pylBusinessComponent() = default;
pylBusinessComponent::~pylBusinessComponent() = default;
pylBusinessComponent::pylBusinessComponent(const pylBusinessComponent& other) = default;
pylBusinessComponent& pylBusinessComponent::operator=(const pylBusinessComponent& other) = default;

pylLoadBalanceType pylBusinessComponent::loadBalance() const { return impl_->loadBalance(); }
bool pylBusinessComponent::setLoadBalance(pylLoadBalanceType type) {
  return impl_->setLoadBalance(type);
}
const char* pylBusinessComponent::bcNamespace() const { return impl_->bcNamespace(); }
bool pylBusinessComponent::setBcNamespace(const char* ns) { return impl_->setBcNamespace(ns); }
bool pylBusinessComponent::isValidBcNamespace(const char* ns) const {
  return impl_->isValidBcNamespace(ns);
}
int pylBusinessComponent::numBElements() const { return impl_->numBElements(); }
const char* pylBusinessComponent::getBElementName(int index) const {
  return impl_->getBElementName(index);
}
bool pylBusinessComponent::addBElement(const char* name) { return impl_->addBElement(name); }
bool pylBusinessComponent::removeBElement(const char* name) { return impl_->removeBElement(name); }
bool pylBusinessComponent::removeBElement(int index) { return impl_->removeBElement(index); }
int pylBusinessComponent::numMsgTypes(bool input) const { return impl_->numMsgTypes(input); }
const char* pylBusinessComponent::getMsgType(int index, bool input) const {
  return impl_->getMsgType(index, input);
}
bool pylBusinessComponent::addMsgType(const char* type, bool input) {
  return impl_->addMsgType(type, input);
}
bool pylBusinessComponent::removeMsgType(const char* type, bool input) {
  return impl_->removeMsgType(type, input);
}
bool pylBusinessComponent::removeMsgType(int index, bool input) {
  return impl_->removeMsgType(index, input);
}
int pylBusinessComponent::allMsgTypes(char*** out, bool input) {
  return impl_->allMsgTypes(out, input);
}
bool pylBusinessComponent::isValidMsgType(const char* type, bool input) const {
  return impl_->isValidMsgType(type, input);
}
bool pylBusinessComponent::isUsable() const { return impl_->isUsable(); }
