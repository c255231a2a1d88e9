// The public MessageDescription entry's operations, each its implementation's.
#include "pylldc/pyl_message_description.h"

pylMessageDescription::pylMessageDescription() = default;
pylMessageDescription::~pylMessageDescription() = default;
pylMessageDescription::pylMessageDescription(const pylMessageDescription& other) = default;
pylMessageDescription& pylMessageDescription::operator=(const pylMessageDescription& other) =
    default;

int32_t pylMessageDescription::encryption() const { return impl_->encryption(); }
bool pylMessageDescription::setEncryption(int32_t v) { return impl_->setEncryption(v); }
int32_t pylMessageDescription::authorization() const { return impl_->authorization(); }
bool pylMessageDescription::setAuthorization(int32_t v) { return impl_->setAuthorization(v); }
bool pylMessageDescription::isBinaryMsg() const { return impl_->isBinaryMsg(); }
bool pylMessageDescription::setMsgBinary() { return impl_->setMsgBinary(); }
bool pylMessageDescription::isTextMsg() const { return impl_->isTextMsg(); }
bool pylMessageDescription::setMsgText() { return impl_->setMsgText(); }
pylEtoEType pylMessageDescription::endtoEndControl() const { return impl_->endtoEndControl(); }
bool pylMessageDescription::setEndtoEndControl(pylEtoEType control) {
  return impl_->setEndtoEndControl(control);
}
const char* pylMessageDescription::audit() const { return impl_->audit(); }
bool pylMessageDescription::setAudit(const char* s) { return impl_->setAudit(s); }
bool pylMessageDescription::inflight() const { return impl_->inflight(); }
bool pylMessageDescription::setInflight(bool on) { return impl_->setInflight(on); }
