#include "msg_record.h"

#include <cstdio>
#include <cstring>

#include "test_error.h"

void zemTestInitMsg(PYLMSG_3& message) {
  std::memset(&message, 0, sizeof message);
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Priority = message.Persistence = message.Format = message.Feedback = -2;
  message.Expiry = message.CodePage = message.Encoding = -2;
  message.BackoutCount = -1;
}

std::string zemTestFormatName(const PYLMSG_3& message) {
  if (message.Format == PYLFMT_BY_NAME)
    return std::string(message.FormatName, strnlen(message.FormatName, PYL_TEXT_FIELD));
  char text[32];
  std::snprintf(text, sizeof text, "pylMsg%08ld", static_cast<long>(message.Format));
  return text;
}

void zemTestSetFormatName(PYLMSG_3& message, const std::string& name) {
  message.Format = PYLFMT_BY_NAME;
  std::memset(message.FormatName, 0, PYL_TEXT_FIELD);
  std::memcpy(message.FormatName, name.data(), std::min<size_t>(name.size(), PYL_TEXT_FIELD));
}

void zemTestSetData(PYLMSG_3& message, const void* data, size_t length) {
  if (length > static_cast<size_t>(INT32_MAX)) throw ZemTestError("Message too large");
  if (message.MsgBuffer.Status == PYLBUFFER_LIBRARY) pylFreeBuffer(0, &message.MsgBuffer);
  message.MsgLen = static_cast<int32_t>(length);
  message.MsgBuffer.Status = 0;
  message.MsgBuffer.BufLen = static_cast<uint32_t>(length);
  message.MsgBuffer.pBuffer = const_cast<void*>(data);
}
