// The public Startup entry's operations, each its implementation's.
#include "pylldc/pyl_startup.h"

pylStartup::pylStartup() = default;
pylStartup::~pylStartup() = default;
pylStartup::pylStartup(const pylStartup& other) = default;
pylStartup& pylStartup::operator=(const pylStartup& other) = default;

const char* pylStartup::machine() const { return impl_->machine(); }
bool pylStartup::setMachine(const char* s) { return impl_->setMachine(s); }
int pylStartup::numBElements() const { return impl_->numBElements(); }
const char* pylStartup::getBElementName(int index) const { return impl_->getBElementName(index); }
bool pylStartup::addBElement(const char* name) { return impl_->addBElement(name); }
bool pylStartup::removeBElement(const char* name) { return impl_->removeBElement(name); }
bool pylStartup::removeBElement(int index) { return impl_->removeBElement(index); }
int pylStartup::numBridges() const { return impl_->numBridges(); }
const char* pylStartup::getBridgeName(int index) const { return impl_->getBridgeName(index); }
bool pylStartup::addBridge(const char* name) { return impl_->addBridge(name); }
bool pylStartup::removeBridge(const char* name) { return impl_->removeBridge(name); }
bool pylStartup::removeBridge(int index) { return impl_->removeBridge(index); }
