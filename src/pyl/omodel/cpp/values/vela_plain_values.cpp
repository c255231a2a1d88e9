// The values that copy: subjects, syncpoint control, timestamps, log
// records (not copyable) and directory credentials.
#include <cstring>
#include <new>

#include "frame/handle_trace.h"
#include "frame/method_trace.h"
#include "pylo/vela_values.h"
#include "values/impl_dir_access.h"
#include "values/impl_log_info.h"
#include "values/impl_small_values.h"

PYLO_TRACE_UNIT("PYLOVAL2");

// ---- VelaSubject

VelaSubject::VelaSubject() : m_impl(new (std::nothrow) VelaImplSubject) {
  PYLO_TRACE("VelaSubject::VelaSubject");
  PYLO_TRACE_THIS();
}

VelaSubject::VelaSubject(const char* name, Vela::Style style) : VelaSubject() {
  setSubject(name);
  setSubjectStyle(style);
}

VelaSubject::VelaSubject(const VelaSubject& other) : VelaSubject() { *this = other; }

VelaSubject& VelaSubject::operator=(const VelaSubject& other) {
  if (m_impl && other.m_impl) *m_impl = *other.m_impl;
  return *this;
}

VelaSubject::~VelaSubject() {
  PYLO_TRACE("VelaSubject::~VelaSubject");
  PYLO_TRACE_THIS();
  delete m_impl;
}

void VelaSubject::setSubject(const char* name) {
  if (m_impl) m_impl->setName(name);
}

void VelaSubject::setSubjectStyle(Vela::Style style) {
  if (m_impl) m_impl->setStyle(static_cast<uint32_t>(style));
}

void VelaSubject::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaSubject", this, m_impl);
}

// ---- VelaSyncpointDef

VelaSyncpointDef::VelaSyncpointDef(Vela::SyncType type)
    : m_impl(new (std::nothrow) VelaImplSyncpoint(static_cast<int32_t>(type))) {}

VelaSyncpointDef::VelaSyncpointDef(void* context)
    : m_impl(new (std::nothrow) VelaImplSyncpoint(context)) {}

VelaSyncpointDef::VelaSyncpointDef(const VelaSyncpointDef& other) : VelaSyncpointDef() {
  *this = other;
}

VelaSyncpointDef& VelaSyncpointDef::operator=(const VelaSyncpointDef& other) {
  if (m_impl && other.m_impl) *m_impl = *other.m_impl;
  return *this;
}

VelaSyncpointDef::~VelaSyncpointDef() { delete m_impl; }

void VelaSyncpointDef::setType(Vela::SyncType type) {
  if (m_impl) m_impl->setType(static_cast<int32_t>(type));
}

void VelaSyncpointDef::setContext(void* context) {
  if (m_impl) m_impl->setContext(context);
}

void VelaSyncpointDef::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaSyncpointDef", this, m_impl);
}

// ---- VelaTimestamp

VelaTimestamp::VelaTimestamp(unsigned long seconds, unsigned long milliseconds)
    : m_impl(new (std::nothrow) VelaImplTimestamp(static_cast<uint32_t>(seconds),
                                                  static_cast<uint32_t>(milliseconds))) {}

VelaTimestamp::VelaTimestamp(const VelaTimestamp& other)
    : VelaTimestamp(other.seconds(), other.milliseconds()) {}

VelaTimestamp& VelaTimestamp::operator=(const VelaTimestamp& other) {
  setSeconds(other.seconds());
  setMilliseconds(other.milliseconds());
  return *this;
}

VelaTimestamp::~VelaTimestamp() { delete m_impl; }

unsigned long VelaTimestamp::seconds() const { return m_impl ? m_impl->m_seconds : 0; }

unsigned long VelaTimestamp::milliseconds() const { return m_impl ? m_impl->m_milliseconds : 0; }

void VelaTimestamp::setSeconds(unsigned long seconds) {
  if (m_impl) m_impl->m_seconds = static_cast<uint32_t>(seconds);
}

void VelaTimestamp::setMilliseconds(unsigned long milliseconds) {
  if (m_impl) m_impl->m_milliseconds = static_cast<uint32_t>(milliseconds);
}

void VelaTimestamp::set(const PYLTIMESTAMP& record) {
  if (m_impl) *m_impl = record;
}

void VelaTimestamp::get(PYLTIMESTAMP& record) const {
  if (m_impl) m_impl->populate(record);
}

namespace {
uint64_t keyOf(const VelaTimestamp& t) { return (uint64_t{t.seconds()} << 32) | t.milliseconds(); }
}  // namespace

bool VelaTimestamp::operator==(const VelaTimestamp& other) const {
  return keyOf(*this) == keyOf(other);
}
bool VelaTimestamp::operator!=(const VelaTimestamp& other) const {
  return keyOf(*this) != keyOf(other);
}
bool VelaTimestamp::operator<(const VelaTimestamp& other) const {
  return keyOf(*this) < keyOf(other);
}
bool VelaTimestamp::operator>(const VelaTimestamp& other) const {
  return keyOf(*this) > keyOf(other);
}
bool VelaTimestamp::operator<=(const VelaTimestamp& other) const { return !(*this > other); }
bool VelaTimestamp::operator>=(const VelaTimestamp& other) const { return !(*this < other); }

// ---- VelaLogInformation

VelaLogInformation::VelaLogInformation() : m_impl(new (std::nothrow) VelaImplLogInfo) {
  PYLO_TRACE("VelaLogInformation::VelaLogInformation");
  PYLO_TRACE_THIS();
}

VelaLogInformation::~VelaLogInformation() {
  PYLO_TRACE("VelaLogInformation::~VelaLogInformation");
  PYLO_TRACE_THIS();
  delete m_impl;
}

void VelaLogInformation::setSeverity(Vela::Severity severity) {
  if (m_impl) m_impl->setSeverity(static_cast<uint32_t>(severity));
}

void VelaLogInformation::setFormat(unsigned long format) {
  if (m_impl) m_impl->setFormat(static_cast<uint32_t>(format));
}

bool VelaLogInformation::setUserText(const char* text) {
  return m_impl && m_impl->setUserText(text);
}

bool VelaLogInformation::setUserData(const void* data, int length) {
  return m_impl && m_impl->setUserData(data, length);
}

bool VelaLogInformation::setUserData(const char* text) {
  if (!text) return false;
  const size_t length = std::strlen(text);
  return length <= INT32_MAX &&
         setUserData(static_cast<const void*>(text), static_cast<int>(length));
}

void VelaLogInformation::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaLogInformation", this, m_impl);
}

// ---- VelaDirectoryAccess

VelaDirectoryAccess::VelaDirectoryAccess() : m_impl(new (std::nothrow) VelaImplDirAccess) {}

VelaDirectoryAccess::VelaDirectoryAccess(const char* userId, const char* password)
    : VelaDirectoryAccess() {
  setUserId(userId);
  setPassword(password);
}

VelaDirectoryAccess::VelaDirectoryAccess(const VelaDirectoryAccess& other)
    : VelaTraceable(other),
      m_impl(other.m_impl ? new (std::nothrow) VelaImplDirAccess(*other.m_impl)
                          : new (std::nothrow) VelaImplDirAccess) {}

VelaDirectoryAccess& VelaDirectoryAccess::operator=(const VelaDirectoryAccess& other) {
  if (m_impl && other.m_impl) *m_impl = *other.m_impl;
  return *this;
}

VelaDirectoryAccess::~VelaDirectoryAccess() { delete m_impl; }

bool VelaDirectoryAccess::setUserId(const char* userId) {
  return m_impl && m_impl->setUserId(userId);
}

bool VelaDirectoryAccess::setPassword(const char* password) {
  return m_impl && m_impl->setPassword(password);
}

const char* VelaDirectoryAccess::getUserId() const { return m_impl ? m_impl->userId() : nullptr; }

const char* VelaDirectoryAccess::getPassword() const {
  return m_impl ? m_impl->password() : nullptr;
}

void VelaDirectoryAccess::trace(VelaTraceStream& stream) const {
  stream << "VelaDirectoryAccess<" << static_cast<const void*>(this)
         << ">(m_impl=" << static_cast<const void*>(m_impl) << "; )->*m_impl=";
  if (m_impl) m_impl->trace(stream);
}
