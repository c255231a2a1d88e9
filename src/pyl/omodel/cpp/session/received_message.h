// The get of both sessions: one get of the messaging layer, the received
// message wrapped in a temporary public object, and the session's factory
// asked for the object handed to the caller.
#pragma once

#include <new>

#include "frame/impl_access.h"
#include "messages/impl_incoming.h"
#include "options/impl_options.h"
#include "session/impl_context.h"

// A caller's buffer as a length and its memory: the length is a size, and
// room is claimed only with memory behind it.
inline bool usableCallerBuffer(const void* buffer, const int* length) {
  return length && *length >= 0 && (buffer || *length == 0);
}

// With msgLength null the messaging layer allocates the buffers; otherwise
// the caller's buffers take the message and, on a null result, the lengths
// say what it needs. A negative length, or a positive one without a buffer,
// is refused (PYLORC_BUFFER_ERROR) before the messaging layer is called,
// the lengths untouched. termIndicator (may be null) takes bit 0 of the
// status of a successful get. Impl is the received message's
// implementation.
template <class Public, class Impl = VelaImplMsgIncoming, class Options, class Factory>
Public* receiveMessage(VelaImplContext& session, uint32_t callType,
                       const VelaImplContext::GetCall& call, int createFailure,
                       const Options& options, void* msgBuffer, int* msgLength, void* tagBuffer,
                       int* tagLength, Factory factory, bool* termIndicator = nullptr) {
  const bool allocate = msgLength == nullptr;
  if (!allocate &&
      (!usableCallerBuffer(msgBuffer, msgLength) || !usableCallerBuffer(tagBuffer, tagLength))) {
    session.fail(PYLORC_BUFFER_ERROR, callType, __LINE__, "receiveMessage",
                 "Invalid buffer length");
    return nullptr;
  }
  VelaImplContext::Received received;
  received.message = newMessageRecord();
  if (!allocate) {
    received.message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(*msgLength), msgBuffer};
    received.message.TagBuffer = PYLBUFFER{0, static_cast<uint32_t>(*tagLength), tagBuffer};
  }
  Public* created = nullptr;
  auto* settings = VelaImplAccess::impl(options);
  if (settings && session.checkConnected(callType, __LINE__) &&
      session.getMessage(call, *settings, allocate, received)) {
    if (termIndicator) *termIndicator = (received.options.TermRequested & 1) != 0;
    auto* impl = new (std::nothrow)
        Impl(received.message, received.theme, received.options.hFromILS, &session);
    Public* prototype = impl ? VelaImplAccess::adopt<Public>(impl) : nullptr;
    if (prototype && factory(*prototype, created) && created) {
      settings->capture(received.options, received.theme);
    } else {
      created = nullptr;
      // The report carries the message as received, so an exception action
      // can keep it before it goes.
      session.fail(createFailure, callType, __LINE__, "receiveMessage", nullptr,
                   impl ? &impl->record() : &received.message, received.theme, &received.sync);
    }
    // The created object, if any, holds its own reference on the message;
    // otherwise the message and its buffers go here.
    if (prototype)
      delete prototype;
    else if (impl)
      impl->releaseInstance();
    else
      freeLibraryBuffers(received.message);
  }
  if (!allocate && !created) {
    *msgLength = received.message.MsgLen;
    *tagLength = received.message.TagLen;
  }
  return created;
}
