// The public message information classes: handles on the counted
// implementations of impl_message_info.h.
#include "pylo/vela_message_info.h"

#include <cstring>
#include <new>

#include "frame/handle_members.h"
#include "frame/impl_access.h"
#include "messages/impl_incoming.h"
#include "msginfo/impl_message_info.h"
#include "themes/impl_themes.h"

namespace {

// A handle sharing impl, or one of a new default implementation.
template <class Public, class Impl>
Public shared(Impl* impl) {
  if (impl) {
    impl->lockInstance();
    return VelaImplAccess::wrap<Public>(impl);
  }
  return VelaImplAccess::wrap<Public>(new (std::nothrow) Impl);
}

}  // namespace

PYLO_HANDLE_MEMBERS(VelaConfig, VelaImplVelaConfig)
PYLO_HANDLE_MEMBERS(VelaSystemConfig, VelaImplSysConfig)
PYLO_HANDLE_MEMBERS(VelaExcErrorData, VelaImplExcErrorData)
PYLO_HANDLE_MEMBERS(VelaExceptionInfo, VelaImplExcInfo)
PYLO_HANDLE_MEMBERS(VelaMessageInfo, VelaImplMsgInfo)

// ---- VelaConfig: a default record when memory ran out.

namespace {
const PYLVELACONFDATA kNoConfig{};
const PYLSYSCONFDATA kNoSystem{};
}  // namespace

VelaConfig::VelaConfig() : m_impl(new (std::nothrow) VelaImplVelaConfig) {}
#define PYLO_CONFIG_RECORD (m_impl ? m_impl->m_record : kNoConfig)
Vela::AppType VelaConfig::getElementType() const {
  return static_cast<Vela::AppType>(PYLO_CONFIG_RECORD.ElementType);
}
const char* VelaConfig::getElementName() const { return PYLO_CONFIG_RECORD.ElementName; }
const char* VelaConfig::getQueueName() const { return PYLO_CONFIG_RECORD.QueueName; }
const char* VelaConfig::getComponentName() const { return PYLO_CONFIG_RECORD.ComponentName; }
const char* VelaConfig::getServiceName() const { return PYLO_CONFIG_RECORD.ServiceName; }
const char* VelaConfig::getNodeName() const { return PYLO_CONFIG_RECORD.NodeName; }
#undef PYLO_CONFIG_RECORD

VelaSystemConfig::VelaSystemConfig() : m_impl(new (std::nothrow) VelaImplSysConfig) {}
#define PYLO_SYSTEM_RECORD (m_impl ? m_impl->m_record : kNoSystem)
Vela::EnvOS VelaSystemConfig::getEnvOS() const {
  return static_cast<Vela::EnvOS>(PYLO_SYSTEM_RECORD.EnvironmentType);
}
Vela::EnvType VelaSystemConfig::getEnvType() const {
  return static_cast<Vela::EnvType>(PYLO_SYSTEM_RECORD.EnvironmentType & 0xFF000000u);
}
const char* VelaSystemConfig::getDomainName() const { return PYLO_SYSTEM_RECORD.DomainName; }
const char* VelaSystemConfig::getUserId() const { return PYLO_SYSTEM_RECORD.UserId; }
const char* VelaSystemConfig::getProgramName() const { return PYLO_SYSTEM_RECORD.ProgramName; }
unsigned long VelaSystemConfig::getProcessId() const { return PYLO_SYSTEM_RECORD.ProcessId; }
unsigned long VelaSystemConfig::getThreadId() const { return PYLO_SYSTEM_RECORD.ThreadId; }
#undef PYLO_SYSTEM_RECORD

// ---- VelaExcErrorData

VelaExcErrorData::VelaExcErrorData() : m_impl(new (std::nothrow) VelaImplExcErrorData) {}
unsigned long VelaExcErrorData::getCallType() const { return m_impl ? m_impl->m_callType : 0; }
const char* VelaExcErrorData::getQueueName() const { return m_impl ? m_impl->m_queueName : ""; }
const VelaError& VelaExcErrorData::getError() const {
  static const VelaError kNone;
  return m_impl ? m_impl->error() : kNone;
}

// ---- VelaExceptionInfo

VelaExceptionInfo::VelaExceptionInfo() : m_impl(new (std::nothrow) VelaImplExcInfo) {}
bool VelaExceptionInfo::hasTimestamp() const {
  return m_impl && (m_impl->m_flags & PYLEXC_TIMESTAMP);
}
bool VelaExceptionInfo::hasVelaConfig() const { return m_impl && m_impl->m_config; }
bool VelaExceptionInfo::hasSystemConfig() const { return m_impl && m_impl->m_system; }
bool VelaExceptionInfo::hasErrorData() const { return m_impl && m_impl->m_errorData; }
bool VelaExceptionInfo::hasUserData() const { return m_impl && !m_impl->m_userData.empty(); }
VelaTimestamp VelaExceptionInfo::getTimestamp() const {
  return hasTimestamp() ? m_impl->m_timestamp : VelaTimestamp();
}
VelaConfig VelaExceptionInfo::getVelaConfig() const {
  return shared<VelaConfig>(m_impl ? m_impl->m_config : nullptr);
}
VelaSystemConfig VelaExceptionInfo::getSystemConfig() const {
  return shared<VelaSystemConfig>(m_impl ? m_impl->m_system : nullptr);
}
VelaExcErrorData VelaExceptionInfo::getErrorData() const {
  return shared<VelaExcErrorData>(m_impl ? m_impl->m_errorData : nullptr);
}
const void* VelaExceptionInfo::getUserData(unsigned long& length) const {
  length = hasUserData() ? m_impl->m_userData.size() : 0;
  return length ? m_impl->m_userData.data() : nullptr;
}

// ---- VelaMessageInfo

VelaMessageInfo::VelaMessageInfo() : m_impl(nullptr) {}
bool VelaMessageInfo::hasMessage() const { return m_impl && m_impl->m_message; }
bool VelaMessageInfo::hasWorkflow() const { return m_impl && m_impl->m_workflow; }
bool VelaMessageInfo::hasException() const { return m_impl && m_impl->m_exception; }
bool VelaMessageInfo::hasTheme() const { return m_impl && m_impl->m_theme != 0; }
VelaWorkflow VelaMessageInfo::getWorkflow() const {
  return shared<VelaWorkflow>(m_impl ? m_impl->m_workflow : nullptr);
}
VelaTheme VelaMessageInfo::getTheme() const {
  return hasTheme() ? VelaTheme(m_impl->m_theme) : VelaTheme();
}
VelaExceptionInfo VelaMessageInfo::getException() const {
  return shared<VelaExceptionInfo>(m_impl ? m_impl->m_exception : nullptr);
}
VelaBeRequest VelaMessageInfo::getBeRequest() const {
  return shared<VelaBeRequest>(m_impl ? m_impl->m_message : nullptr);
}
VelaClientResponse VelaMessageInfo::getClientResponse() const {
  return shared<VelaClientResponse>(m_impl ? m_impl->m_message : nullptr);
}
