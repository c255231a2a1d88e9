// How a control document travels: as the string data of one message.
#include <cstring>
#include <new>

#include "yixshr/yix_base_connector.h"

// Kept as operators know it: a wait under three seconds gives an expiry
// of 0 or below (-1 never expires, -2 takes the profile's).
int32_t yixRequestExpiry(int32_t waitMs) { return waitMs / 1000 - 2; }

PYLMSG yixDefaultMessage() {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Priority = message.Persistence = message.Feedback = PYL_FROM_PROFILE;
  message.Expiry = message.CodePage = message.Encoding = PYL_FROM_PROFILE;
  message.Format = PYLFMT_BY_NAME;
  message.BackoutCount = -1;
  return message;
}

PYLPUTOPT yixDefaultPutOptions() {
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  return options;
}

PYLGETOPT yixGetOptions(uint32_t word, int32_t waitMs) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = word;
  options.WaitLen = waitMs;
  return options;
}

void yixReleaseMessageData(PYLMSG* message) {
  if (!message || message->MsgBuffer.Status != 0 || !message->MsgBuffer.pBuffer) return;
  delete[] static_cast<char*>(message->MsgBuffer.pBuffer);
  message->MsgBuffer = PYLBUFFER{0, 0, nullptr};
  message->MsgLen = 0;
}

bool BaseConnector::setXMLVelaMessage(ZEMHANDLE document, PYLMSG* message) {
  if (!message) return false;
  ZEMEXTOPT options{};
  options.Signature = ZEMEXTOPT_SIGNATURE;
  options.Version = 2;
  options.Options = ZEMEXTOPT_AUTO_ALLOC;
  options.Encoding.Signature = ZEMENC_SIGNATURE;
  options.Encoding.Version = 2;
  ZEMBUFFER data{};
  data.Signature = ZEMBUFFER_SIGNATURE;
  data.Version = 2;
  data.Owner = ZEMBUFFER_OWNER_LIBRARY;
  data.Encoding.Signature = ZEMENC_SIGNATURE;
  data.Encoding.Version = 2;
  if (!zemExtractMessageData(document, &options, &data, nullptr)) return false;
  char* copy = new (std::nothrow) char[data.DataLength + 1];
  if (!copy) {
    zemFreeBuffer(&data, nullptr, nullptr);
    return false;
  }
  std::memcpy(copy, data.Buffer, data.DataLength);
  copy[data.DataLength] = '\0';
  if ((message->MsgBuffer.Status & PYLBUFFER_LIBRARY) && message->MsgBuffer.pBuffer)
    pylFreeBuffer(0, &message->MsgBuffer);
  message->MsgBuffer.pBuffer = copy;
  message->MsgBuffer.BufLen = data.DataLength;
  message->MsgBuffer.Status = 0;
  message->MsgLen = static_cast<int32_t>(data.DataLength);
  zemFreeBuffer(&data, nullptr, nullptr);
  return true;
}
