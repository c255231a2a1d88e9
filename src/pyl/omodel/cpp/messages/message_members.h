// The members the public message classes share, each written once and
// stamped into the classes that offer it. A public message whose
// implementation could not be allocated answers with empty values.
#pragma once

#include "frame/forwarding.h"
#include "frame/method_trace.h"
#include "frame/typed_members.h"
#include "values/value_access.h"

namespace pylo {
const VelaMsgId& noId();
const VelaTheme& noTheme();
}  // namespace pylo

#define PYLO_GET(Class, Type, member, expression, empty) \
  Type Class::member() const { return m_impl ? (expression) : (empty); }

// Copy construction, assignment and destruction of a class whose copies
// share the implementation; `arg` names the source in the trace.
#define PYLO_SHARED_MESSAGE(Class, arg)                                      \
  Class::Class(const Class& other)                                           \
      : VelaTypeBase(other), VelaTraceable(other), m_impl(other.m_impl) {    \
    PYLO_TRACE(#Class "::" #Class);                                          \
    PYLO_TRACE_ARGS(this, args << arg "="; other.trace(args); args << "; "); \
    VelaImplShareable::lock(m_impl);                                         \
  }                                                                          \
  Class& Class::operator=(const Class& other) {                              \
    PYLO_TRACE(#Class "::operator =");                                       \
    PYLO_TRACE_ARGS(this, args << arg "="; other.trace(args); args << "; "); \
    shareImpl(m_impl, other.m_impl);                                         \
    return *this;                                                            \
  }                                                                          \
  Class::~Class() {                                                          \
    PYLO_TRACE(#Class "::~" #Class);                                         \
    PYLO_TRACE_THIS();                                                       \
    VelaImplShareable::release(m_impl);                                      \
  }

#define PYLO_MESSAGE_BUFFER(Class, member)             \
  bool Class::member(const void* buffer, int length) { \
    return m_impl && m_impl->member(buffer, length);   \
  }

// Getters of received messages.
#define PYLO_RECEIVED_MEMBERS(Class)                                                            \
  PYLO_GET(Class, Vela::MsgType, msgType, static_cast<Vela::MsgType>(m_impl->record().MsgType), \
           Vela::MsgDatagram)                                                                   \
  PYLO_GET(Class, int, priority, m_impl->record().Priority, 0)                                  \
  PYLO_GET(Class, Vela::Persistence, persistence,                                               \
           static_cast<Vela::Persistence>(m_impl->record().Persistence), Vela::NotPersistent)   \
  PYLO_GET(Class, int, format, m_impl->record().Format, 0)                                      \
  PYLO_GET(Class, int, feedback, m_impl->record().Feedback, 0)                                  \
  PYLO_GET(Class, int, expiry, m_impl->record().Expiry, 0)                                      \
  PYLO_GET(Class, int, codepage, m_impl->record().CodePage, 0)                                  \
  PYLO_GET(Class, int, encoding, m_impl->record().Encoding, 0)                                  \
  PYLO_GET(Class, unsigned long, status, m_impl->record().Status, 0)                            \
  PYLO_GET(Class, int, backoutCount, m_impl->record().BackoutCount, 0)                          \
  PYLO_GET(Class, const char*, formatName, m_impl->record().FormatName, "")                     \
  PYLO_GET(Class, const char*, msgName, m_impl->record().MsgName, "")                           \
  PYLO_GET(Class, void*, msgBuffer, m_impl->getMsgBuffer(), nullptr)                            \
  PYLO_GET(Class, int, msgDataLength, m_impl->getMsgLength(), 0)                                \
  PYLO_GET(Class, void*, tagBuffer, m_impl->getTagBuffer(), nullptr)                            \
  PYLO_GET(Class, int, tagDataLength, m_impl->getTagLength(), 0)                                \
  PYLO_GET(Class, VelaTimestamp, timestamp, m_impl->getTimestamp(), VelaTimestamp())            \
  PYLO_GET(Class, const VelaMsgId&, msgId, m_impl->msgId(), pylo::noId())                       \
  PYLO_GET(Class, const VelaMsgId&, correlId, m_impl->correlId(), pylo::noId())                 \
  PYLO_GET(Class, const VelaTheme&, theme, m_impl->theme(), pylo::noTheme())                    \
  PYLO_GET(Class, VelaILSData*, getILSData, m_impl->getILSData(), nullptr)

// The core setters of messages that are put.
#define PYLO_CORE_SETTERS(Class)                                                \
  PYLO_FORWARD(Class, setPriority, int, setPriority(value))                     \
  PYLO_FORWARD(Class, setPersistence, Vela::Persistence, setPersistence(value)) \
  PYLO_FORWARD(Class, setFormat, int, setFormat(value))                         \
  PYLO_FORWARD(Class, setExpiry, int, setExpiry(value))                         \
  PYLO_FORWARD(Class, setCodepage, int, setCodepage(value))                     \
  PYLO_FORWARD(Class, setEncoding, int, setEncoding(value))                     \
  PYLO_FORWARD(Class, setFormatName, const char*, setFormatName(value))         \
  PYLO_FORWARD(Class, setMsgId, const VelaMsgId&, setMsgId(value))              \
  PYLO_FORWARD(Class, setCorrelId, const VelaMsgId&, setCorrelId(value))        \
  PYLO_MESSAGE_BUFFER(Class, setMsgBuffer)

// The put settings of outgoing messages.
#define PYLO_PUT_SETTINGS(Class)                                                                  \
  PYLO_GET(Class, const VelaTheme&, theme, m_impl->putOptions().getTheme(), pylo::noTheme())      \
  PYLO_GET(Class, VelaILSData*, getILSData, m_impl->getILSData(), nullptr)                        \
  PYLO_FORWARD(Class, setPriority, int, setPriority(value))                                       \
  PYLO_FORWARD(Class, setPersistence, Vela::Persistence, setPersistence(value))                   \
  PYLO_FORWARD(Class, setFeedback, int, setFeedback(value))                                       \
  PYLO_FORWARD(Class, setExpiry, int, setExpiry(value))                                           \
  PYLO_FORWARD(Class, setMsgName, const char*, setMsgName(value))                                 \
  PYLO_FORWARD(Class, setTheme, const VelaTheme&, putOptions().setTheme(*value))                  \
  PYLO_FORWARD(Class, setRetainTheme, bool, putOptions().setRetainTheme(value))                   \
  PYLO_FORWARD(Class, setCloseTheme, bool, putOptions().setCloseTheme(value))                     \
  PYLO_FORWARD(Class, setNoEms, bool, putOptions().setNoEms(value))                               \
  PYLO_FORWARD(Class, setTermSupported, bool, putOptions().setTermSupported(value))               \
  PYLO_FORWARD(Class, setSuppressErrorProfile, bool, putOptions().setSuppressErrorProfile(value)) \
  PYLO_FORWARD(Class, setApiProfileName, const char*, putOptions().setApiProfile(value))          \
  PYLO_FORWARD(Class, setErrorProfileName, const char*, putOptions().setErrorProfile(value))      \
  PYLO_FORWARD(Class, setILSData, const VelaILSData&,                                             \
               putOptions().setILSData(VelaImplAccess::impl(value)))                              \
  PYLO_FORWARD(Class, setSyncpointDef, const VelaSyncpointDef&,                                   \
               putOptions().setSyncpoint(syncOf(value)))                                          \
  PYLO_FORWARD(Class, setSecurityDef, const VelaSecurityDef&, setSecurityDef(value))

// What every outgoing message with data offers (PYLO_OUTGOING_MESSAGE_SETTERS).
#define PYLO_OUTGOING_MEMBERS(Class)                                                      \
  PYLO_PUT_SETTINGS(Class)                                                                \
  PYLO_GET(Class, const VelaMsgId&, msgId, m_impl->msgId(), pylo::noId())                 \
  PYLO_GET(Class, const VelaMsgId&, correlId, m_impl->correlId(), pylo::noId())           \
  PYLO_FORWARD(Class, setFormat, int, setFormat(value))                                   \
  PYLO_FORWARD(Class, setCodepage, int, setCodepage(value))                               \
  PYLO_FORWARD(Class, setEncoding, int, setEncoding(value))                               \
  PYLO_FORWARD(Class, setFormatName, const char*, setFormatName(value))                   \
  PYLO_FORWARD(Class, setMsgId, const VelaMsgId&, setMsgId(value))                        \
  PYLO_FORWARD(Class, setCorrelId, const VelaMsgId&, setCorrelId(value))                  \
  PYLO_FORWARD(Class, setSelector, Vela::PutSelector, putOptions().setSelector(value))    \
  PYLO_FORWARD(Class, setNoSyncAllowed, bool, putOptions().setNoSyncAllowed(value))       \
  PYLO_FORWARD(Class, setNoNotification, bool, putOptions().setNoNotification(value))     \
  PYLO_FORWARD(Class, setNoTransformation, bool, putOptions().setNoTransformation(value)) \
  PYLO_MESSAGE_BUFFER(Class, setMsgBuffer)

// The settings of a client's puts (PYLO_CLIENT_PUT_SETTERS).
#define PYLO_CLIENT_PUT_MEMBERS(Class)                                    \
  PYLO_FORWARD(Class, setNewTheme, bool, putOptions().setNewTheme(value)) \
  PYLO_FORWARD(Class, setUseTheme, bool, putOptions().setUseTheme(value)) \
  PYLO_FORWARD(Class, setDatagram, bool, putOptions().setDatagram(value)) \
  PYLO_FORWARD(Class, setCOA, bool, putOptions().setCOA(value))           \
  PYLO_FORWARD(Class, setCOD, bool, putOptions().setCOD(value))           \
  PYLO_FORWARD(Class, setServiceName, const char*, setServiceName(value))
