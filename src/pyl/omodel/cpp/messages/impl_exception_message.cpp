#include "messages/impl_exception_message.h"

#include <cstring>

#include "frame/text_field.h"

namespace {
constexpr uint32_t kElementFlags = 0x1F;
}

VelaImplExceptionMessage::VelaImplExceptionMessage() { resetException(); }

VelaImplExceptionMessage::VelaImplExceptionMessage(const VelaImplMessage& message)
    : VelaImplMessage(message) {
  resetException();
}

VelaImplExceptionMessage::~VelaImplExceptionMessage() {
  release(m_exception.UserData.UserBuf, m_userCopy);
}

void VelaImplExceptionMessage::resetException() {
  m_exception = PYLEXCEPTION{};
  m_exception.Signature = PYLEXCEPTION_SIGNATURE;
  m_exception.Version = PYLEXCEPTION_VERSION_2;
  m_exception.VelaConfData.Version = PYLEXCPART_VERSION_1;
  m_exception.SystemConfData.Version = PYLEXCPART_VERSION_1;
  m_exception.ErrorData.Version = PYLEXCPART_VERSION_1;
  m_exception.UserData.Version = PYLEXCPART_VERSION_1;
}

void VelaImplExceptionMessage::setAdditionalInfo(int which, const char* text) {
  copyTextField(result(which).Data, text);
}

bool VelaImplExceptionMessage::setUserBuffer(const void* buffer, int length) {
  PYLUSERDATA& user = m_exception.UserData;
  if (smart()) {
    int32_t kept = user.UserBufLen;
    if (!copyInto(user.UserBuf, kept, m_userCopy, buffer, length)) return false;
    user.UserBufLen = kept;
    return true;
  }
  release(user.UserBuf, m_userCopy);
  user.UserBuf.pBuffer = const_cast<void*>(buffer);
  user.UserBuf.BufLen = static_cast<uint32_t>(length < 0 ? 0 : length);
  user.UserBufLen = length;
  return true;
}

void VelaImplExceptionMessage::populate(PYLEXCEPTION& exception) const {
  std::memcpy(&exception, &m_exception, sizeof exception);
  exception.ExceptionFlags = m_elements & kElementFlags;
}

void VelaImplExceptionMessage::populate(PYLPUTOPT& options) const {
  if (options.Options != PYLOPT_FROM_PROFILE) options.Options |= (m_elements & kElementFlags) << 12;
  std::memcpy(options.MsgId, static_cast<const void*>(msgId()), PYL_ID_SIZE);
  std::memcpy(options.CorrelId, static_cast<const void*>(correlId()), PYL_ID_SIZE);
}

void VelaImplExceptionMessage::clear() {
  release(m_exception.UserData.UserBuf, m_userCopy);
  m_exception.UserData.UserBufLen = 0;
  VelaImplMessage::clear();
}

void VelaImplExceptionMessage::trace(VelaTraceStream& stream) const {
  VelaImplMessage::trace(stream);
  stream << "m_elements=" << m_elements << "; ";
}
