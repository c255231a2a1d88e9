#include "buffers/interpret_record.h"

#include <algorithm>

InterpretRecord::InterpretRecord(HPYL handle, const PYLMSG& message)
    : m_handle(handle),
      m_data(static_cast<size_t>(std::max(message.MsgLen, 0))),
      m_tag(static_cast<size_t>(std::max(message.TagLen, 0))) {
  info.Signature = PYLMSGINFO_SIGNATURE;
  info.Version = 2;
  info.Message.Signature = PYLMSG_SIGNATURE;
  info.Message.Version = PYLMSG_VERSION_3;
  info.Message.BackoutCount = -1;
  info.Message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(m_data.size()), m_data.data()};
  info.Message.TagBuffer = PYLBUFFER{0, static_cast<uint32_t>(m_tag.size()), m_tag.data()};
  info.Exception.Signature = PYLEXCEPTION_SIGNATURE;
  info.Exception.Version = PYLEXCEPTION_VERSION_2;
}

InterpretRecord::~InterpretRecord() {
  if (info.WorkFlow.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(m_handle, &info.WorkFlow);
  PYLBUFFER& user = info.Exception.UserData.UserBuf;
  if (user.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(m_handle, &user);
}
