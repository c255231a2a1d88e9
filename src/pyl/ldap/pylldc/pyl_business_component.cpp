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
// The input list is the implementation's list of direction "input", the
// output list the other.
int pylBusinessComponent::numMsgTypes() const { return impl_->numMsgTypes(true); }
const char* pylBusinessComponent::getMsgType(int index) const {
  return impl_->getMsgType(index, true);
}
bool pylBusinessComponent::addMsgType(const char* type) { return impl_->addMsgType(type, true); }
bool pylBusinessComponent::removeMsgType(const char* type) {
  return impl_->removeMsgType(type, true);
}
bool pylBusinessComponent::removeMsgType(int index) { return impl_->removeMsgType(index, true); }
bool pylBusinessComponent::isValidMsgType(const char* type) const {
  return impl_->isValidMsgType(type, true);
}
int pylBusinessComponent::numOutMsgTypes() const { return impl_->numMsgTypes(false); }
const char* pylBusinessComponent::getOutMsgType(int index) const {
  return impl_->getMsgType(index, false);
}
bool pylBusinessComponent::addOutMsgType(const char* type) {
  return impl_->addMsgType(type, false);
}
bool pylBusinessComponent::removeOutMsgType(const char* type) {
  return impl_->removeMsgType(type, false);
}
bool pylBusinessComponent::removeOutMsgType(int index) {
  return impl_->removeMsgType(index, false);
}
bool pylBusinessComponent::isValidOutMsgType(const char* type) const {
  return impl_->isValidMsgType(type, false);
}
int pylBusinessComponent::allMsgTypes(char*** out, bool input) {
  return impl_->allMsgTypes(out, input);
}
bool pylBusinessComponent::isUsable() const { return impl_->isUsable(); }
