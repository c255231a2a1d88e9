// The mapping between a framework message and the messaging core's
// PYLMSG_3 record, for puts and for received messages.
#include <cstdio>
#include <cstring>

#include "yixfw320/yix_messages.h"

namespace {

yix_cid_type receivedKind(int32_t type, uint32_t status, yix_cid_type current) {
  switch (type) {
    case PYLMSGTYPE_DATAGRAM:
      return (status & PYLMSGSTATUS_RESPONSE_ALLOWED) ? yixServerRequest : yixServerDatagram;
    case PYLMSGTYPE_REQUEST:
      return yixServerRequest;
    case PYLMSGTYPE_RESPONSE:
    case PYLMSGTYPE_NOTIFY_RESPONSE:
      return yixClientResponse;
    default:
      return current;
  }
}

}  // namespace

void yixVelaMessage::encodeVelaData(HPYL connection, PYLMSG_3* m) const {
  std::memcpy(m->MsgId, velaMid_, sizeof m->MsgId);
  std::memcpy(m->CorrelId, velaCid_, sizeof m->CorrelId);
  m->Priority = priority_;
  m->Persistence = persistence_;
  if (format_[0] != 0) m->Format = PYLFMT_BY_NAME;
  static_assert(sizeof m->FormatName == kYixFormatNameSize);
  std::memcpy(m->FormatName, format_, sizeof m->FormatName);
  m->MsgLen = static_cast<int32_t>(getSize());
  if (m->MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(connection, &m->MsgBuffer);
  m->MsgBuffer = PYLBUFFER{0, getRoom(), getData()};
  m->Expiry = expiry_;
  m->CodePage = codePage_;
}

int yixVelaMessage::decodeVelaData(HPYL connection, PYLMSG_3* m, bool copy) {
  // The length must lie within the buffer that holds the data.
  if (m->MsgLen < 0 || static_cast<uint32_t>(m->MsgLen) > m->MsgBuffer.BufLen ||
      (m->MsgLen > 0 && !m->MsgBuffer.pBuffer))
    return -1;
  service_.clear();
  std::memcpy(velaMid_, m->MsgId, sizeof velaMid_);
  std::memcpy(velaCid_, m->CorrelId, sizeof velaCid_);
  messageTime_ = m->TimeStamp;
  backOutCount_ = static_cast<uint32_t>(m->BackoutCount);
  kind_ = receivedKind(m->MsgType, m->Status, kind_);
  setCID(kind_);
  priority_ = m->Priority;
  persistence_ = m->Persistence == 1 ? 1 : 0;
  status_ = m->Status;
  std::memset(format_, 0, sizeof format_);
  if (m->Format == PYLFMT_BY_NAME) {
    std::memcpy(format_, m->FormatName, strnlen(m->FormatName, sizeof m->FormatName));
  } else {
    char name[kYixFormatNameSize];
    std::snprintf(name, sizeof name, "pylMsg%8.8ld", static_cast<long>(m->Format));
    std::memcpy(format_, name, std::strlen(name));
  }
  expiry_ = m->Expiry;
  codePage_ = m->CodePage;
  auto length = static_cast<uint32_t>(m->MsgLen);
  // Only a block of the library can be taken over: it goes back through
  // pylFreeBuffer. Memory of the caller's own is copied.
  if (!copy && (m->MsgBuffer.Status & PYLBUFFER_LIBRARY))
    adoptLibraryBuffer(connection, m->MsgBuffer, length);
  else
    setData(m->MsgBuffer.pBuffer, length);
  return 0;
}
