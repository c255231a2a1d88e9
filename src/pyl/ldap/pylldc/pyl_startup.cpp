// The public Startup entry's operations, each its implementation's.
#include "pylldc/pyl_startup.h"

#include "pylldci/typed_entries/pyl_startup.h"

pylStartup::pylStartup() : pylTypedEntry(std::make_unique<pylStartupImpl>()) {}
pylStartup::~pylStartup() = default;
pylStartup::pylStartup(const pylStartup& other) : pylTypedEntry(copyOf<pylStartupImpl>(other)) {}
pylStartup& pylStartup::operator=(const pylStartup& other) {
  assignFrom<pylStartupImpl>(other);
  return *this;
}
pylStartupImpl& pylStartup::impl() const { return implAs<pylStartupImpl>(); }

const char* pylStartup::machine() const { return impl().machine(); }
bool pylStartup::setMachine(const char* s) { return impl().setMachine(s); }
int pylStartup::numBElements() const { return impl().numBElements(); }
const char* pylStartup::getBElementName(int index) const { return impl().getBElementName(index); }
bool pylStartup::addBElement(const char* name) { return impl().addBElement(name); }
bool pylStartup::removeBElement(const char* name) { return impl().removeBElement(name); }
bool pylStartup::removeBElement(int index) { return impl().removeBElement(index); }
int pylStartup::numBridges() const { return impl().numBridges(); }
const char* pylStartup::getBridgeName(int index) const { return impl().getBridgeName(index); }
bool pylStartup::addBridge(const char* name) { return impl().addBridge(name); }
bool pylStartup::removeBridge(const char* name) { return impl().removeBridge(name); }
bool pylStartup::removeBridge(int index) { return impl().removeBridge(index); }
