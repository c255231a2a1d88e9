// The operations both public sessions forward to their implementation,
// written once (PYLO_SESSION_OPERATIONS of vela_sessions.h).
#pragma once

#include <type_traits>

#include "frame/method_trace.h"
#include "frame/typed_members.h"

#define PYLO_IS_CLIENT(Class) std::is_same_v<Class, VelaClient>

// A session whose implementation could not be allocated fails every call.
#define PYLO_SESSION_CALL(expression, empty) return m_impl ? (expression) : (empty)

#define PYLO_SESSION_MEMBERS(Class)                                                               \
  PYLO_TYPED(Class)                                                                               \
  Class::~Class() {                                                                               \
    PYLO_TRACE(#Class "::~" #Class);                                                              \
    PYLO_TRACE_THIS();                                                                            \
    if (m_impl && m_impl->count() > 1) m_impl->keepDataPastTheThread();                           \
    VelaImplShareable::release(m_impl);                                                           \
  }                                                                                               \
  bool Class::disconnect() { PYLO_SESSION_CALL(m_impl->disconnect(), true); }                     \
  bool Class::isConnected() const { return m_impl && m_impl->connectionHandle() != 0; }           \
  Class::operator unsigned long() const { return m_impl ? m_impl->connectionHandle() : 0; }       \
  unsigned long Class::operator*() const { return static_cast<unsigned long>(*this); }            \
  bool Class::commitLocal() { PYLO_SESSION_CALL(m_impl->commitLocal(), false); }                  \
  bool Class::rollbackLocal() { PYLO_SESSION_CALL(m_impl->rollbackLocal(), false); }              \
  bool Class::closeTheme(const VelaTheme& theme) {                                                \
    PYLO_SESSION_CALL(m_impl->closeTheme(static_cast<uint32_t>(*theme)), false);                  \
  }                                                                                               \
  bool Class::deleteStorageQueue(const char* name) {                                              \
    PYLO_SESSION_CALL(m_impl->deleteStorageQueue(name), false);                                   \
  }                                                                                               \
  bool Class::putException(VelaExceptionMessage& message, const VelaExceptionOptions& options) {  \
    PYLO_SESSION_CALL(m_impl->putException(message, options), false);                             \
  }                                                                                               \
  bool Class::reportError(VelaExceptionMessage& message, unsigned long& actions,                  \
                          const VelaReportOptions& options) {                                     \
    PYLO_SESSION_CALL(m_impl->reportError(message, actions, options), false);                     \
  }                                                                                               \
  bool Class::sendAlert(const VelaLogInformation& info) {                                         \
    PYLO_SESSION_CALL(m_impl->sendAlert(info), false);                                            \
  }                                                                                               \
  bool Class::writeLog(const VelaLogInformation& info) {                                          \
    PYLO_SESSION_CALL(m_impl->writeLog(info), false);                                             \
  }                                                                                               \
  bool Class::writeSysLog(const VelaLogInformation& info) {                                       \
    PYLO_SESSION_CALL(m_impl->writeSysLog(info), false);                                          \
  }                                                                                               \
  bool Class::queryTheme(VelaThemeInfo& info, const VelaTheme& theme) {                           \
    PYLO_SESSION_CALL(                                                                            \
        m_impl->queryTheme(info, static_cast<uint32_t>(*theme), PYLO_IS_CLIENT(Class)), false);   \
  }                                                                                               \
  bool Class::buildTheme(VelaTheme& newTheme, const VelaTheme& theme, const VelaThemeInfo& info,  \
                         unsigned int options, bool close) {                                      \
    PYLO_SESSION_CALL(m_impl->buildTheme(newTheme, static_cast<uint32_t>(*theme), info, options,  \
                                         close, PYLO_IS_CLIENT(Class)),                           \
                      false);                                                                     \
  }                                                                                               \
  bool Class::copyTheme(VelaTheme& newTheme, const VelaTheme& theme) {                            \
    PYLO_SESSION_CALL(m_impl->copyTheme(newTheme, static_cast<uint32_t>(*theme)), false);         \
  }                                                                                               \
  bool Class::mergeEteInfo(VelaTheme& newTheme, const VelaTheme& theme, const VelaEteInfo& info,  \
                           bool close) {                                                          \
    PYLO_SESSION_CALL(m_impl->mergeEteInfo(newTheme, static_cast<uint32_t>(*theme), info, close), \
                      false);                                                                     \
  }                                                                                               \
  bool Class::insertWorkflow(VelaTheme& newTheme, const VelaTheme& theme,                         \
                             const VelaBusinessService& service, bool close) {                    \
    PYLO_SESSION_CALL(                                                                            \
        m_impl->insertWorkflow(newTheme, static_cast<uint32_t>(*theme), service, close, false),   \
        false);                                                                                   \
  }                                                                                               \
  bool Class::replaceWorkflow(VelaTheme& newTheme, const VelaTheme& theme,                        \
                              const VelaBusinessService& service, bool close) {                   \
    PYLO_SESSION_CALL(                                                                            \
        m_impl->insertWorkflow(newTheme, static_cast<uint32_t>(*theme), service, close, true),    \
        false);                                                                                   \
  }                                                                                               \
  bool Class::setBusinessFlow(const VelaBusinessFlow& flow) {                                     \
    PYLO_SESSION_CALL(m_impl->setBusinessFlow(flow), false);                                      \
  }                                                                                               \
  VelaILSData* Class::getILSData() const { PYLO_SESSION_CALL(m_impl->getILSData(), nullptr); }    \
  bool Class::anyError() const { return m_impl && m_impl->anyError(); }                           \
  VelaError& Class::error() {                                                                     \
    static VelaError none;                                                                        \
    return m_impl ? m_impl->getError() : none;                                                    \
  }                                                                                               \
  void Class::resetError() {                                                                      \
    if (m_impl) m_impl->resetError();                                                             \
  }
