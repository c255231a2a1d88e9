// Storables and exception messages.
#include <new>

#include "frame/handle_trace.h"
#include "frame/impl_access.h"
#include "messages/impl_exception_message.h"
#include "messages/impl_incoming.h"
#include "messages/impl_outgoing.h"
#include "messages/message_members.h"
#include "pylo/vela_pubsub.h"
#include "pylo/vela_storable.h"

PYLO_TRACE_UNIT("PYLOSTOR");

// ---- VelaStorable

PYLO_TYPED(VelaStorable)
PYLO_CORE_SETTERS(VelaStorable)
PYLO_GET(VelaStorable, int, priority, m_impl->record().Priority, 0)
PYLO_GET(VelaStorable, Vela::Persistence, persistence,
         static_cast<Vela::Persistence>(m_impl->record().Persistence), Vela::NotPersistent)
PYLO_GET(VelaStorable, int, format, m_impl->record().Format, 0)
PYLO_GET(VelaStorable, int, expiry, m_impl->record().Expiry, 0)
PYLO_GET(VelaStorable, int, codepage, m_impl->record().CodePage, 0)
PYLO_GET(VelaStorable, int, encoding, m_impl->record().Encoding, 0)
PYLO_GET(VelaStorable, int, backoutCount, m_impl->record().BackoutCount, 0)
PYLO_GET(VelaStorable, const char*, formatName, m_impl->record().FormatName, "")
PYLO_GET(VelaStorable, void*, msgBuffer, m_impl->getMsgBuffer(), nullptr)
PYLO_GET(VelaStorable, int, msgDataLength, m_impl->getMsgLength(), 0)
PYLO_GET(VelaStorable, VelaTimestamp, timestamp, m_impl->getTimestamp(), VelaTimestamp())
PYLO_GET(VelaStorable, const VelaMsgId&, msgId, m_impl->msgId(), pylo::noId())
PYLO_GET(VelaStorable, const VelaMsgId&, correlId, m_impl->correlId(), pylo::noId())
PYLO_GET(VelaStorable, const VelaTheme&, theme, m_impl->theme(), pylo::noTheme())
PYLO_FORWARD(VelaStorable, setTheme, const VelaTheme&, setTheme(*value))

VelaStorable::VelaStorable() : m_impl(new (std::nothrow) VelaImplStorable) {
  // As with the other messages, m_impl stays null when memory runs out; the getters above then
  // return their last argument, for example 0 or pylo::noId().
  PYLO_TRACE("VelaStorable::VelaStorable");
  PYLO_TRACE_THIS();
}

VelaStorable::VelaStorable(const void* data, int length) : VelaStorable() {
  PYLO_TRACE("VelaStorable::VelaStorable");
  PYLO_TRACE_ARGS(this, args << "data=" << data << "; length=" << length << "; ");
  // Null data or a zero length leaves the storable empty, whatever the other argument says:
  // (nullptr, 10) gives length 0 and ("abc", 0) a null buffer. A negative length is not caught
  // here and goes on to the setter.
  if (data && length != 0) setMsgBuffer(data, length);
}

// Takes over the impl without adding a reference; the destructor releases it.
VelaStorable::VelaStorable(VelaImplStorable* impl) : m_impl(impl) {
  PYLO_TRACE("VelaStorable::VelaStorable");
  PYLO_TRACE_ARGS(this, args << "impl=" << static_cast<const void*>(impl) << "; ");
}

// A copy gets an impl of its own and then the contents, where requests and responses share one
// impl between copies. Changing or deleting either storable therefore leaves the other alone.
VelaStorable::VelaStorable(const VelaStorable& other)
    : VelaTypeBase(other), VelaTraceable(other), m_impl(new (std::nothrow) VelaImplStorable) {
  PYLO_TRACE("VelaStorable::VelaStorable");
  PYLO_TRACE_ARGS(this, args << "msg="; other.trace(args); args << "; ");
  // Both sides can lack an impl after a failed allocation; the copy then stays empty.
  if (m_impl && other.m_impl) *m_impl = *other.m_impl;
}

VelaStorable& VelaStorable::operator=(const VelaStorable& other) {
  PYLO_TRACE("VelaStorable::operator =");
  PYLO_TRACE_ARGS(this, args << "msg="; other.trace(args); args << "; ");
  // The impl pointers are compared because on self-assignment the copy would read from the very
  // impl it is overwriting. A target without an impl does not get one here and stays without.
  if (m_impl && other.m_impl && m_impl != other.m_impl) *m_impl = *other.m_impl;
  return *this;
}

VelaStorable::~VelaStorable() {
  PYLO_TRACE("VelaStorable::~VelaStorable");
  PYLO_TRACE_THIS();
  // Gives back the reference instead of deleting the impl directly, as its lifetime is counted by
  // the shareable base.
  VelaImplShareable::release(m_impl);
}

// Changes nothing and reports success, so the data set so far is what the storable holds.
bool VelaStorable::marshalForStorage() {
  PYLO_TRACE("VelaStorable::marshalForStorage");
  PYLO_TRACE_THIS();
  // The traced result is a fixed text and has to be kept in step with the value returned below.
  PYLO_NOTE_EXIT("1");
  return true;
}

// ---- VelaExceptionMessage

PYLO_TYPED(VelaExceptionMessage)
PYLO_SHARED_MESSAGE(VelaExceptionMessage, "msg")
PYLO_CORE_SETTERS(VelaExceptionMessage)
PYLO_FORWARD(VelaExceptionMessage, setFeedback, int, setFeedback(value))
PYLO_FORWARD(VelaExceptionMessage, setMsgName, const char*, setMsgName(value))
PYLO_MESSAGE_BUFFER(VelaExceptionMessage, setTagBuffer)
PYLO_MESSAGE_BUFFER(VelaExceptionMessage, setUserBuffer)
PYLO_GET(VelaExceptionMessage, const VelaMsgId&, msgId, m_impl->msgId(), pylo::noId())
PYLO_GET(VelaExceptionMessage, const VelaMsgId&, correlId, m_impl->correlId(), pylo::noId())
PYLO_GET(VelaExceptionMessage, const VelaTheme&, theme, m_impl->theme(), pylo::noTheme())
PYLO_FORWARD(VelaExceptionMessage, setElements, unsigned long,
             setElements(static_cast<uint32_t>(value)))
PYLO_FORWARD(VelaExceptionMessage, setCallType, Vela::CallType, setCallType(value))
PYLO_FORWARD(VelaExceptionMessage, setStatus, Vela::ErrorStatus,
             setStatus(static_cast<uint32_t>(value)))

// The fields of one result of the exception's error data.
#define PYLO_RESULT_SETTER(member, Type, field)                                                \
  void VelaExceptionMessage::member(Vela::ErrorSubclass which, Type value) {                   \
    if (m_impl)                                                                                \
      m_impl->result(which).field = static_cast<decltype(m_impl->result(which).field)>(value); \
  }
PYLO_RESULT_SETTER(setCompCode, Vela::CompCode, CompCode)
PYLO_RESULT_SETTER(setReturnCode, int, ReturnCode)
PYLO_RESULT_SETTER(setReason, int, Reason)
PYLO_RESULT_SETTER(setOperationType, int, OpType)
PYLO_RESULT_SETTER(setPosition, int, Position)
PYLO_RESULT_SETTER(setErrorType, Vela::ErrorType, ErrorType)

void VelaExceptionMessage::setAdditionalInfo(Vela::ErrorSubclass which, const char* text) {
  // The text goes through the impl and not through the field macro above, because it has to be cut
  // to its field: 300 characters come out as 199.
  if (m_impl) m_impl->setAdditionalInfo(which, text);
}

VelaExceptionMessage::VelaExceptionMessage() : m_impl(new (std::nothrow) VelaImplExceptionMessage) {
  PYLO_TRACE("VelaExceptionMessage::VelaExceptionMessage");
  PYLO_TRACE_THIS();
}

namespace {

// A new exception message whose core is a copy of the source's.
template <class Message>
VelaImplExceptionMessage* copiedFrom(const Message& msg) {
  const auto* source = VelaImplAccess::impl(msg);
  // A source without an impl still gives a usable exception message, one with default contents.
  return source ? new (std::nothrow) VelaImplExceptionMessage(*source)
                : new (std::nothrow) VelaImplExceptionMessage;
}

}  // namespace

// Defines one converting constructor for each message class. The copy is made in the initializer,
// so the exception message no longer depends on the source, which may be deleted right afterwards,
// as may the data a received request pointed to.
#define PYLO_EXCEPTION_FROM(Source)                                                         \
  VelaExceptionMessage::VelaExceptionMessage(const Source& msg) : m_impl(copiedFrom(msg)) { \
    PYLO_TRACE("VelaExceptionMessage::VelaExceptionMessage");                               \
    PYLO_TRACE_ARGS(this, args << "msg="; msg.trace(args); args << "; ");                   \
  }
// A further message class needs a line here, a declaration in the header and an impl type that
// VelaImplExceptionMessage can be built from.
PYLO_EXCEPTION_FROM(VelaClientRequest)
PYLO_EXCEPTION_FROM(VelaClientResponse)
PYLO_EXCEPTION_FROM(VelaBeRequest)
PYLO_EXCEPTION_FROM(VelaBeResponse)
PYLO_EXCEPTION_FROM(VelaStorable)
PYLO_EXCEPTION_FROM(VelaPublication)

VelaExceptionMessage::VelaExceptionMessage(const void* buffer, int length)
    : VelaExceptionMessage() {
  PYLO_TRACE("VelaExceptionMessage::VelaExceptionMessage");
  PYLO_TRACE_ARGS(this, args << "buffer=" << buffer << "; length=" << length << "; ");
  // The data becomes the user buffer, not the message buffer, unlike in the similar constructor of
  // VelaStorable. Null data or a zero length sets nothing.
  if (buffer && length != 0) setUserBuffer(buffer, length);
}
