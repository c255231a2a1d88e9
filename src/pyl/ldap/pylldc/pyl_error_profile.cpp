// The public ErrorProfile entry's operations, each its implementation's.
#include "pylldc/pyl_error_profile.h"

pylErrorProfile::pylErrorProfile() = default;
pylErrorProfile::~pylErrorProfile() = default;
pylErrorProfile::pylErrorProfile(const pylErrorProfile& other) = default;
pylErrorProfile& pylErrorProfile::operator=(const pylErrorProfile& other) = default;

const char* pylErrorProfile::actions() const { return impl_->actions(); }
bool pylErrorProfile::setActions(const char* s) { return impl_->setActions(s); }
const char* pylErrorProfile::velaConfig() const { return impl_->velaConfig(); }
bool pylErrorProfile::setVelaConfig(const char* s) { return impl_->setVelaConfig(s); }
const char* pylErrorProfile::time() const { return impl_->time(); }
bool pylErrorProfile::setTime(const char* s) { return impl_->setTime(s); }
const char* pylErrorProfile::systemConfig() const { return impl_->systemConfig(); }
bool pylErrorProfile::setSystemConfig(const char* s) { return impl_->setSystemConfig(s); }
const char* pylErrorProfile::message() const { return impl_->message(); }
bool pylErrorProfile::setMessage(const char* s) { return impl_->setMessage(s); }
const char* pylErrorProfile::error() const { return impl_->error(); }
bool pylErrorProfile::setError(const char* s) { return impl_->setError(s); }
const char* pylErrorProfile::emsService() const { return impl_->emsService(); }
bool pylErrorProfile::setEmsService(const char* s) { return impl_->setEmsService(s); }
const char* pylErrorProfile::emsApiProfile() const { return impl_->emsApiProfile(); }
bool pylErrorProfile::setEmsApiProfile(const char* s) { return impl_->setEmsApiProfile(s); }
const char* pylErrorProfile::notifyApiProfile() const { return impl_->notifyApiProfile(); }
bool pylErrorProfile::setNotifyApiProfile(const char* s) { return impl_->setNotifyApiProfile(s); }
int32_t pylErrorProfile::actionFlags() const { return impl_->actionFlags(); }
bool pylErrorProfile::setActions(int32_t set) { return impl_->setActions(set); }
int32_t pylErrorProfile::velaConfigFlags() const { return impl_->velaConfigFlags(); }
bool pylErrorProfile::setVelaConfig(int32_t set) { return impl_->setVelaConfig(set); }
int32_t pylErrorProfile::timeFlags() const { return impl_->timeFlags(); }
bool pylErrorProfile::setTime(int32_t set) { return impl_->setTime(set); }
int32_t pylErrorProfile::systemConfigFlags() const { return impl_->systemConfigFlags(); }
bool pylErrorProfile::setSystemConfig(int32_t set) { return impl_->setSystemConfig(set); }
int32_t pylErrorProfile::messageFlags() const { return impl_->messageFlags(); }
bool pylErrorProfile::setMessage(int32_t set) { return impl_->setMessage(set); }
int32_t pylErrorProfile::errorFlags() const { return impl_->errorFlags(); }
bool pylErrorProfile::setError(int32_t set) { return impl_->setError(set); }
int32_t pylErrorProfile::maxMsg() const { return impl_->maxMsg(); }
bool pylErrorProfile::setMaxMsg(int32_t limit) { return impl_->setMaxMsg(limit); }
