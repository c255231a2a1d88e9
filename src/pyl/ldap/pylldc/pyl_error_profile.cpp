// The public ErrorProfile entry's operations, each its implementation's.
#include "pylldc/pyl_error_profile.h"

#include "pylldci/typed_entries/pyl_error_profile.h"

pylErrorProfile::pylErrorProfile() : pylTypedEntry(std::make_unique<pylErrorProfileImpl>()) {}
pylErrorProfile::~pylErrorProfile() = default;
pylErrorProfile::pylErrorProfile(const pylErrorProfile& other)
    : pylTypedEntry(copyOf<pylErrorProfileImpl>(other)) {}
pylErrorProfile& pylErrorProfile::operator=(const pylErrorProfile& other) {
  assignFrom<pylErrorProfileImpl>(other);
  return *this;
}
pylErrorProfileImpl& pylErrorProfile::impl() const { return implAs<pylErrorProfileImpl>(); }

const char* pylErrorProfile::actions() const { return impl().actions(); }
bool pylErrorProfile::setActions(const char* s) { return impl().setActions(s); }
const char* pylErrorProfile::velaConfig() const { return impl().velaConfig(); }
bool pylErrorProfile::setVelaConfig(const char* s) { return impl().setVelaConfig(s); }
const char* pylErrorProfile::time() const { return impl().time(); }
bool pylErrorProfile::setTime(const char* s) { return impl().setTime(s); }
const char* pylErrorProfile::systemConfig() const { return impl().systemConfig(); }
bool pylErrorProfile::setSystemConfig(const char* s) { return impl().setSystemConfig(s); }
const char* pylErrorProfile::message() const { return impl().message(); }
bool pylErrorProfile::setMessage(const char* s) { return impl().setMessage(s); }
const char* pylErrorProfile::error() const { return impl().error(); }
bool pylErrorProfile::setError(const char* s) { return impl().setError(s); }
const char* pylErrorProfile::emsService() const { return impl().emsService(); }
bool pylErrorProfile::setEmsService(const char* s) { return impl().setEmsService(s); }
const char* pylErrorProfile::emsApiProfile() const { return impl().emsApiProfile(); }
bool pylErrorProfile::setEmsApiProfile(const char* s) { return impl().setEmsApiProfile(s); }
const char* pylErrorProfile::notifyApiProfile() const { return impl().notifyApiProfile(); }
bool pylErrorProfile::setNotifyApiProfile(const char* s) { return impl().setNotifyApiProfile(s); }
int32_t pylErrorProfile::actionFlags() const { return impl().actionFlags(); }
bool pylErrorProfile::setActions(int32_t set) { return impl().setActions(set); }
int32_t pylErrorProfile::velaConfigFlags() const { return impl().velaConfigFlags(); }
bool pylErrorProfile::setVelaConfig(int32_t set) { return impl().setVelaConfig(set); }
int32_t pylErrorProfile::timeFlags() const { return impl().timeFlags(); }
bool pylErrorProfile::setTime(int32_t set) { return impl().setTime(set); }
int32_t pylErrorProfile::systemConfigFlags() const { return impl().systemConfigFlags(); }
bool pylErrorProfile::setSystemConfig(int32_t set) { return impl().setSystemConfig(set); }
int32_t pylErrorProfile::messageFlags() const { return impl().messageFlags(); }
bool pylErrorProfile::setMessage(int32_t set) { return impl().setMessage(set); }
int32_t pylErrorProfile::errorFlags() const { return impl().errorFlags(); }
bool pylErrorProfile::setError(int32_t set) { return impl().setError(set); }
int32_t pylErrorProfile::maxMsg() const { return impl().maxMsg(); }
bool pylErrorProfile::setMaxMsg(int32_t limit) { return impl().setMaxMsg(limit); }
