#include "options/impl_options.h"

#include <cstring>

#include "frame/impl_access.h"
#include "frame/method_trace.h"
#include "values/impl_security.h"

PYLO_TRACE_UNIT("PYLOOPT");

void VelaImplOptions::trace(VelaTraceStream& stream) const {
  stream << "(char*)m_apiProfile=" << static_cast<const char*>(m_apiProfile)
         << "; (char*)m_errorProfile=" << static_cast<const char*>(m_errorProfile)
         << "; m_options=";
  stream.setRadix(VelaTraceRadix::hex);
  stream << m_options;
  stream.setRadix(VelaTraceRadix::dec);
  stream << "; m_status=" << m_status << "; m_ilsOutgoing=" << m_ilsOutgoing << "; m_theme=";
  m_theme.trace(stream);
  stream << "; m_syncpoint=";
  m_syncpoint.trace(stream);
}

void VelaImplCommonPutOptions::populate(PYLPUTOPT& options, PYLSYNC& sync, uint32_t& theme) const {
  std::memcpy(options.APIProfile, m_apiProfile, sizeof options.APIProfile);
  std::memcpy(options.ErrorProfile, m_errorProfile, sizeof options.ErrorProfile);
  options.Options = m_options;
  options.hToILS = outgoingIls();
  options.TermRequested = static_cast<int32_t>(m_status);
  fillSync(sync);
  theme = static_cast<uint32_t>(*m_theme);
}

void VelaImplCommonPutOptions::capture(const PYLPUTOPT& options, uint32_t theme) {
  m_status = static_cast<uint32_t>(options.TermRequested);
  setTheme(theme);
}

void VelaImplExceptionOptions::trace(VelaTraceStream& stream) const {
  VelaImplOptions::trace(stream);
  stream << "m_service=" << static_cast<const char*>(m_service) << "; ";
}

void VelaImplCommonGetOptions::populate(PYLGETOPT& options, PYLSYNC& sync, uint32_t& theme) const {
  std::memcpy(options.APIProfile, m_apiProfile, sizeof options.APIProfile);
  std::memcpy(options.ErrorProfile, m_errorProfile, sizeof options.ErrorProfile);
  options.TermRequested = static_cast<int32_t>(m_status);
  uint32_t word = m_options;
  if (!(word & PYLGOPT_USETHEME)) word |= PYLGOPT_ANYTHEME;
  if (m_waitTimeout != 0) word |= PYLGOPT_WAIT;
  options.ReceiveOptions = word;
  options.WaitLen = m_waitTimeout;
  options.SubjectStyle = m_subjectStyle;
  options.hToILS = outgoingIls();
  std::memcpy(options.MsgId, static_cast<const void*>(m_msgId), PYL_ID_SIZE);
  std::memcpy(options.CorrelId, static_cast<const void*>(m_correlId), PYL_ID_SIZE);
  fillSync(sync);
  theme = static_cast<uint32_t>(*m_theme);
}

void VelaImplCommonGetOptions::capture(const PYLGETOPT& options, uint32_t theme) {
  m_status = static_cast<uint32_t>(options.TermRequested);
  m_subjectStyle = options.SubjectStyle;
  setTheme(theme);
}

void VelaImplCommonGetOptions::trace(VelaTraceStream& stream) const {
  VelaImplOptions::trace(stream);
  stream << "m_waitTimeout=" << m_waitTimeout << "; m_subjectStyle=" << m_subjectStyle
         << "; m_msgId=";
  m_msgId.trace(stream);
  stream << "m_correlId=";
  m_correlId.trace(stream);
}

VelaImplGetOptions::VelaImplGetOptions(const VelaImplGetOptions& other)
    : VelaImplCommonGetOptions(other), m_signal(other.m_signal) {
  setSecurityDef(other.m_security);
}

VelaImplGetOptions& VelaImplGetOptions::operator=(const VelaImplGetOptions& other) {
  if (this == &other) return *this;
  VelaImplCommonGetOptions::operator=(other);
  m_signal = other.m_signal;
  setSecurityDef(other.m_security);
  return *this;
}

void VelaImplGetOptions::setSignal(unsigned long value) {
  PYLO_TRACE("VelaImplGetOptions::setSignal");
  PYLO_TRACE_ARGS(this, args << "signal=" << value << "; ");
  useSignal(true);
  m_signal = static_cast<uint32_t>(value);
}

void VelaImplGetOptions::setSecurityDef(const VelaSecurityDef& definition) {
  PYLO_TRACE("VelaImplGetOptions::setSecurityDef");
  PYLO_TRACE_ARGS(this, args << "def="; definition.trace(args); args << "; ");
  VelaImplSecurity* source = VelaImplAccess::impl(definition);
  VelaImplSecurity* target = VelaImplAccess::impl(m_security);
  if (source && target) source->populate(*target);
}

void VelaImplGetOptions::populate(PYLGETOPT& options, PYLSYNC& sync, uint32_t& theme) const {
  VelaImplCommonGetOptions::populate(options, sync, theme);
  options.Signal = static_cast<int32_t>(m_signal);
  VelaImplSecurity* security = VelaImplAccess::impl(m_security);
  options.pSecurity = security ? static_cast<PYLSECDEF*>(*security) : nullptr;
}

void VelaImplGetOptions::trace(VelaTraceStream& stream) const {
  VelaImplCommonGetOptions::trace(stream);
  stream << "m_signal=" << m_signal << "; m_security=";
  m_security.trace(stream);
}

void VelaImplReportOptions::populate(PYLEPOPT_1& options, PYLSYNC& sync, uint32_t& theme) const {
  uint32_t actions = m_disabled;
  options.DefaultAction = m_default;
  if (m_default != 0) actions |= PYLEPOPT_USE_DEFAULT_ACTION;
  // A default action of notify overrides a suppressed notification.
  if (m_default & VELA_REPORT_NOTIFY) actions &= ~PYLEPOPT_NO_NOTIFY;
  if (m_errorProfile[0] != '\0') {
    std::memcpy(options.ErrorProfileName, m_errorProfile, sizeof options.ErrorProfileName);
    actions |= PYLEPOPT_USE_PROFILE_NAME;
  }
  options.ErrorOptions = actions;
  m_syncpoint.populate(sync);
  theme = static_cast<uint32_t>(*m_theme);
}

void VelaImplReportOptions::trace(VelaTraceStream& stream) const {
  stream << "m_default=";
  stream.setRadix(VelaTraceRadix::hex);
  stream << m_default << "; m_disabled=" << m_disabled;
  stream.setRadix(VelaTraceRadix::dec);
  stream << "; (char*)m_errorProfile=" << static_cast<const char*>(m_errorProfile) << "; m_theme=";
  m_theme.trace(stream);
  stream << "; m_syncpoint=";
  m_syncpoint.trace(stream);
}
