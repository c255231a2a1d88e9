// The operations both public sessions forward to their implementation,
// written once (PYLO_SESSION_OPERATIONS of vela_sessions.h).
#pragma once

#include "frame/method_trace.h"
#include "frame/typed_members.h"

// A session whose implementation could not be allocated fails every call.
#define PYLO_SESSION_CALL(expression, empty) return m_impl ? (expression) : (empty)

#define PYLO_SESSION_MEMBERS(Class)                                                              \
  PYLO_TYPED(Class)                                                                              \
  Class::~Class() {                                                                              \
    PYLO_TRACE(#Class "::~" #Class);                                                             \
    PYLO_TRACE_THIS();                                                                           \
    VelaImplShareable::release(m_impl);                                                          \
  }                                                                                              \
  bool Class::disconnect() { PYLO_SESSION_CALL(m_impl->disconnect(), true); }                    \
  bool Class::isConnected() const { return m_impl && m_impl->connectionHandle() != 0; }          \
  Class::operator unsigned long() const { return m_impl ? m_impl->connectionHandle() : 0; }      \
  unsigned long Class::operator*() const { return static_cast<unsigned long>(*this); }           \
  bool Class::commitLocal() { PYLO_SESSION_CALL(m_impl->commitLocal(), false); }                 \
  bool Class::rollbackLocal() { PYLO_SESSION_CALL(m_impl->rollbackLocal(), false); }             \
  bool Class::closeTheme(const VelaTheme& theme) {                                               \
    PYLO_SESSION_CALL(m_impl->closeTheme(static_cast<uint32_t>(*theme)), false);                 \
  }                                                                                              \
  bool Class::deleteStorageQueue(const char* name) {                                             \
    PYLO_SESSION_CALL(m_impl->deleteStorageQueue(name), false);                                  \
  }                                                                                              \
  bool Class::putException(VelaExceptionMessage& message, const VelaExceptionOptions& options) { \
    PYLO_SESSION_CALL(m_impl->putException(message, options), false);                            \
  }                                                                                              \
  bool Class::reportError(VelaExceptionMessage& message, unsigned long& actions,                 \
                          const VelaReportOptions& options) {                                    \
    PYLO_SESSION_CALL(m_impl->reportError(message, actions, options), false);                    \
  }                                                                                              \
  bool Class::sendAlert(const VelaLogInformation& info) {                                        \
    PYLO_SESSION_CALL(m_impl->sendAlert(info), false);                                           \
  }                                                                                              \
  bool Class::writeLog(const VelaLogInformation& info) {                                         \
    PYLO_SESSION_CALL(m_impl->writeLog(info), false);                                            \
  }                                                                                              \
  bool Class::writeSysLog(const VelaLogInformation& info) {                                      \
    PYLO_SESSION_CALL(m_impl->writeSysLog(info), false);                                         \
  }                                                                                              \
  VelaILSData* Class::getILSData() const { PYLO_SESSION_CALL(m_impl->getILSData(), nullptr); }   \
  bool Class::anyError() const { return m_impl && m_impl->anyError(); }                          \
  VelaError& Class::error() {                                                                    \
    static VelaError none;                                                                       \
    return m_impl ? m_impl->getError() : none;                                                   \
  }                                                                                              \
  void Class::resetError() {                                                                     \
    if (m_impl) m_impl->resetError();                                                            \
  }
