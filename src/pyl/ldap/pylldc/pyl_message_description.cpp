// The public MessageDescription entry's operations, each its implementation's.
#include "pylldc/pyl_message_description.h"

#include "pylldci/typed_entries/pyl_message_description.h"

pylMessageDescription::pylMessageDescription()
    : pylTypedEntry(std::make_unique<pylMessageDescriptionImpl>()) {}
pylMessageDescription::~pylMessageDescription() = default;
pylMessageDescription::pylMessageDescription(const pylMessageDescription& other)
    : pylTypedEntry(copyOf<pylMessageDescriptionImpl>(other)) {}
pylMessageDescription& pylMessageDescription::operator=(const pylMessageDescription& other) {
  assignFrom<pylMessageDescriptionImpl>(other);
  return *this;
}
pylMessageDescriptionImpl& pylMessageDescription::impl() const {
  return implAs<pylMessageDescriptionImpl>();
}

int32_t pylMessageDescription::encryption() const { return impl().encryption(); }
bool pylMessageDescription::setEncryption(int32_t v) { return impl().setEncryption(v); }
int32_t pylMessageDescription::authorization() const { return impl().authorization(); }
bool pylMessageDescription::setAuthorization(int32_t v) { return impl().setAuthorization(v); }
bool pylMessageDescription::isBinaryMsg() const { return impl().isBinaryMsg(); }
bool pylMessageDescription::setMsgBinary() { return impl().setMsgBinary(); }
bool pylMessageDescription::isTextMsg() const { return impl().isTextMsg(); }
bool pylMessageDescription::setMsgText() { return impl().setMsgText(); }
pylEtoEType pylMessageDescription::endtoEndControl() const { return impl().endtoEndControl(); }
bool pylMessageDescription::setEndtoEndControl(pylEtoEType control) {
  return impl().setEndtoEndControl(control);
}
const char* pylMessageDescription::audit() const { return impl().audit(); }
bool pylMessageDescription::setAudit(const char* s) { return impl().setAudit(s); }
bool pylMessageDescription::inflight() const { return impl().inflight(); }
bool pylMessageDescription::setInflight(bool on) { return impl().setInflight(on); }
