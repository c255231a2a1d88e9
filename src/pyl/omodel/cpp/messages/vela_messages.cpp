// The request and response classes of a conversation.
#include <new>

#include "frame/handle_trace.h"
#include "messages/impl_incoming.h"
#include "messages/impl_outgoing.h"
#include "messages/message_members.h"
#include "pylo/vela_messages.h"

PYLO_TRACE_UNIT("PYLOMSG");

namespace pylo {

// Getters that return an id by reference need an object to refer to when their message has no
// impl. The static is built on first use and outlives the call, so the reference stays valid where
// one to a temporary would not.
const VelaMsgId& noId() {
  static const VelaMsgId kNone;
  return kNone;
}

// Serves the theme getters in the same way as noId serves the id getters.
const VelaTheme& noTheme() {
  static const VelaTheme kNone;
  return kNone;
}

}  // namespace pylo

// ---- VelaClientRequest

PYLO_TYPED(VelaClientRequest)
PYLO_SHARED_MESSAGE(VelaClientRequest, "req")
PYLO_OUTGOING_MEMBERS(VelaClientRequest)
PYLO_CLIENT_PUT_MEMBERS(VelaClientRequest)
PYLO_MESSAGE_BUFFER(VelaClientRequest, setTagBuffer)

VelaClientRequest::VelaClientRequest() : m_impl(new (std::nothrow) VelaImplClientRequest) {
  // The allocation does not throw, so m_impl can be null from here on, and code that uses it
  // directly has to check it first.
  PYLO_TRACE("VelaClientRequest::VelaClientRequest");
  PYLO_TRACE_THIS();
}

// Delegating first means the impl has been set up before the name is stored in it.
VelaClientRequest::VelaClientRequest(const char* serviceName) : VelaClientRequest() {
  PYLO_TRACE("VelaClientRequest::VelaClientRequest");
  PYLO_TRACE_ARGS(this, args << "serviceName=" << serviceName << "; ");
  setServiceName(serviceName);
}

// Builds on the shorter constructor, so the service name is in place before the data. A
// constructor cannot return the setter's bool; a caller that needs it calls setMsgBuffer
// afterwards.
VelaClientRequest::VelaClientRequest(const char* serviceName, const void* msgBuffer, int msgLength)
    : VelaClientRequest(serviceName) {
  setMsgBuffer(msgBuffer, msgLength);
}

// The last link of the chain: service name, then message data, then tag data.
VelaClientRequest::VelaClientRequest(const char* serviceName, const void* msgBuffer, int msgLength,
                                     const void* tagBuffer, int tagLength)
    : VelaClientRequest(serviceName, msgBuffer, msgLength) {
  setTagBuffer(tagBuffer, tagLength);
}

// Reports success without touching the message, so whatever the setters stored stays as it is.
bool VelaClientRequest::marshalRequest() { return true; }

// ---- VelaBeResponse

PYLO_TYPED(VelaBeResponse)
PYLO_SHARED_MESSAGE(VelaBeResponse, "resp")
PYLO_OUTGOING_MEMBERS(VelaBeResponse)
PYLO_MESSAGE_BUFFER(VelaBeResponse, setTagBuffer)
PYLO_FORWARD(VelaBeResponse, setNotification, bool, putOptions().setNotification(value))
PYLO_FORWARD(VelaBeResponse, setIncrementRetryCount, bool,
             putOptions().setIncrementRetryCount(value))

VelaBeResponse::VelaBeResponse(const VelaTheme& theme)
    : m_impl(new (std::nothrow) VelaImplElementResponse(*theme)) {
  // By now the impl has been built from the number that *theme yields, such as 77, not from the
  // theme object.
  PYLO_TRACE("VelaBeResponse::VelaBeResponse");
  PYLO_TRACE_ARGS(this, args << "theme="; theme.trace(args); args << "; ");
}

// The theme is settled by the delegated constructor before the data is set.
VelaBeResponse::VelaBeResponse(const VelaTheme& theme, const void* msgBuffer, int msgLength)
    : VelaBeResponse(theme) {
  setMsgBuffer(msgBuffer, msgLength);
}

VelaBeResponse::VelaBeResponse(const VelaTheme& theme, const void* msgBuffer, int msgLength,
                               const void* tagBuffer, int tagLength)
    : VelaBeResponse(theme, msgBuffer, msgLength) {
  setTagBuffer(tagBuffer, tagLength);
}

// Answers a request by taking over its theme and ids. The impl starts out with defaults, and they
// stay if there is no request to read.
VelaBeResponse::VelaBeResponse(const VelaBeRequest* request)
    : m_impl(new (std::nothrow) VelaImplElementResponse) {
  PYLO_TRACE("VelaBeResponse::VelaBeResponse");
  PYLO_TRACE_ARGS(this, args << "request=" << static_cast<const void*>(request) << "; ");
  // A null request is tolerated: it is logged and leaves a response with a null theme and empty
  // ids.
  if (!request) {
    PYLO_WARN("Got null pointer.");
    return;
  }
  // The lines below reach into the impl directly, so a failed allocation has to end the work here.
  if (!m_impl) return;
  // The theme goes into the put options, from where populate later hands it out: a request with
  // theme 77 gives a response that is put with 77.
  m_impl->putOptions().setTheme(*request->theme());
  // The ids are shared with the request's; they keep their bytes when the
  // request goes first.
  m_impl->setMsgId(request->msgId());
  m_impl->setCorrelId(request->correlId());
}

// Keeps the pointer as it is and adds no reference, so the caller hands over the one it holds.
VelaBeResponse::VelaBeResponse(VelaImplElementResponse* impl) : m_impl(impl) {
  PYLO_TRACE("VelaBeResponse::VelaBeResponse");
  PYLO_TRACE_ARGS(this, args << "impl=" << static_cast<const void*>(impl) << "; ");
}

bool VelaBeResponse::marshalResponse() { return true; }

// ---- VelaClientResponse

PYLO_TYPED(VelaClientResponse)
PYLO_SHARED_MESSAGE(VelaClientResponse, "resp")
PYLO_RECEIVED_MEMBERS(VelaClientResponse)
PYLO_GET(VelaClientResponse, const char*, subject, m_impl->record().SubjectName, "")

VelaClientResponse::VelaClientResponse() : m_impl(new (std::nothrow) VelaImplMsgIncoming) {
  // If the allocation failed, getters fall back to a substitute value, as subject does with an
  // empty string.
  PYLO_TRACE("VelaClientResponse::VelaClientResponse");
  PYLO_TRACE_THIS();
}

VelaClientResponse::VelaClientResponse(VelaImplMsgIncoming* impl) : m_impl(impl) {
  PYLO_TRACE("VelaClientResponse::VelaClientResponse");
  PYLO_TRACE_ARGS(this, args << "impl=" << static_cast<const void*>(impl) << "; ");
}

// ---- VelaBeRequest

PYLO_TYPED(VelaBeRequest)
PYLO_SHARED_MESSAGE(VelaBeRequest, "req")
PYLO_RECEIVED_MEMBERS(VelaBeRequest)

VelaBeRequest::VelaBeRequest() : m_impl(new (std::nothrow) VelaImplMsgIncoming) {
  PYLO_TRACE("VelaBeRequest::VelaBeRequest");
  PYLO_TRACE_THIS();
}

// Takes over the impl without adding a reference. A derived class can pass a newly created impl
// straight in and need not release it.
VelaBeRequest::VelaBeRequest(VelaImplMsgIncoming* impl) : m_impl(impl) {
  PYLO_TRACE("VelaBeRequest::VelaBeRequest");
  PYLO_TRACE_ARGS(this, args << "impl=" << static_cast<const void*>(impl) << "; ");
}
