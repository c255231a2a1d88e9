#include "messages/impl_message.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "frame/impl_access.h"
#include "frame/text_field.h"
#include "values/impl_ils_data.h"
#include "values/impl_msg_id.h"

PYLMSG newMessageRecord() {
  PYLMSG m{};
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = PYLMSG_VERSION_3;
  m.MsgType = PYLMSGTYPE_DATAGRAM;
  m.Priority = m.Persistence = m.Format = m.Feedback = m.Expiry = m.CodePage = m.Encoding =
      PYL_FROM_PROFILE;
  m.BackoutCount = -1;
  return m;
}

void freeLibraryBuffers(PYLMSG& record) {
  for (PYLBUFFER* buffer : {&record.MsgBuffer, &record.TagBuffer})
    if (buffer->Status & PYLBUFFER_LIBRARY) {
      pylFreeBuffer(0, buffer);
      *buffer = PYLBUFFER{};
    }
}

VelaImplMessage::VelaImplMessage()
    : VelaImplConnectionData(&keepCopiesOf, &dropLibraryDataOf),
      m_msg(newMessageRecord()),
      m_msgId(bindId(0, m_msg.MsgId)),
      m_correlId(bindId(1, m_msg.CorrelId)) {}

VelaImplMessage::VelaImplMessage(const PYLMSG& record, uint32_t ilsHandle,
                                 VelaImplConnectionOwner* context)
    : VelaImplConnectionData(&keepCopiesOf, &dropLibraryDataOf),
      m_msg(record),
      m_msgId(bindId(0, m_msg.MsgId)),
      m_correlId(bindId(1, m_msg.CorrelId)),
      m_ils(0) {
  setIlsHandle(ilsHandle, true);
  holdContext(context);
}

void VelaImplMessage::setIlsHandle(uint32_t handle, bool madeForIt) {
  m_ils = handle;
  m_ilsKept =
      handle ? VelaKeptILSData::make(madeForIt ? handle : 0) : VelaSharedRef<VelaKeptILSData>();
}

VelaImplMessage::VelaImplMessage(const VelaImplMessage& other)
    : VelaImplShareable(),
      VelaImplConnectionData(&keepCopiesOf, &dropLibraryDataOf),
      m_msg(newMessageRecord()),
      m_msgId(bindId(0, m_msg.MsgId)),
      m_correlId(bindId(1, m_msg.CorrelId)) {
  copyFrom(other);
}

VelaImplMessage& VelaImplMessage::operator=(const VelaImplMessage& other) {
  if (this == &other) return *this;
  clear();
  // Ids shared with other objects keep the bytes they showed; this record
  // gets fresh ones.
  unbindIds();
  m_msgId = bindId(0, m_msg.MsgId);
  m_correlId = bindId(1, m_msg.CorrelId);
  copyFrom(other);
  return *this;
}

VelaImplMessage::~VelaImplMessage() {
  // Not the virtual clear: the parts of derived classes are gone already.
  VelaImplMessage::clear();
  unbindIds();
}

VelaMsgId VelaImplMessage::bindId(int which, uint8_t* field) {
  // The message keeps the first reference, to detach the id later; the id
  // object takes one more.
  m_boundIds[which] = VelaImplMsgId::bound(field);
  VelaImplShareable::lock(m_boundIds[which]);
  return VelaImplAccess::wrapId(m_boundIds[which]);
}

void VelaImplMessage::rebindIds() {
  VelaImplShareable::lock(m_boundIds[0]);
  VelaImplShareable::lock(m_boundIds[1]);
  m_msgId = VelaImplAccess::wrapId(m_boundIds[0]);
  m_correlId = VelaImplAccess::wrapId(m_boundIds[1]);
}

void VelaImplMessage::unbindIds() {
  for (VelaImplMsgId*& id : m_boundIds) {
    if (id) id->detach();
    VelaImplShareable::release(id);
    id = nullptr;
  }
}

// The ids of a copy show the same bytes but are bound to its own record.
void VelaImplMessage::copyFrom(const VelaImplMessage& other) {
  const PYLBUFFER msgBuffer = m_msg.MsgBuffer;
  const PYLBUFFER tagBuffer = m_msg.TagBuffer;
  std::memcpy(&m_msg, &other.m_msg, sizeof m_msg);
  m_msg.MsgBuffer = msgBuffer;
  m_msg.TagBuffer = tagBuffer;
  m_msg.MsgLen = m_msg.TagLen = 0;
  std::memcpy(m_msg.MsgId, static_cast<const void*>(other.m_msgId), PYL_ID_SIZE);
  std::memcpy(m_msg.CorrelId, static_cast<const void*>(other.m_correlId), PYL_ID_SIZE);
  rebindIds();
  m_smart = false;
  m_ils = other.m_ils;
  m_ilsKept = other.m_ilsKept;
  // Only data that are really there are copied: a length the buffer cannot
  // hold copies nothing.
  auto copyArea = [this](PYLBUFFER& mine, int32_t& length, bool& owned, const PYLBUFFER& theirs,
                         int32_t theirLength) {
    if (theirLength == 0 || !theirs.pBuffer || theirLength < 0 ||
        theirs.BufLen < static_cast<uint32_t>(theirLength))
      return;
    copyInto(mine, length, owned, theirs.pBuffer, theirLength);
  };
  copyArea(m_msg.MsgBuffer, m_msg.MsgLen, m_msgCopy, other.m_msg.MsgBuffer, other.m_msg.MsgLen);
  copyArea(m_msg.TagBuffer, m_msg.TagLen, m_tagCopy, other.m_msg.TagBuffer, other.m_msg.TagLen);
  // Listed once its buffers are written: the session's list reads them
  // under its own lock only.
  if (m_ils != 0) holdContext(other.m_context);
}

void VelaImplMessage::holdContext(VelaImplConnectionOwner* context) {
  if (m_context || !context) return;
  context->lockInstance();
  m_context = context;
  m_connection = context->connectionHandle();
  m_holder = std::this_thread::get_id();
  context->enlist(*this);
}

void VelaImplMessage::release(PYLBUFFER& buffer, bool& owned) {
  if (owned)
    ::operator delete(buffer.pBuffer);
  else
    letGoOfLibrary(buffer, false);
  buffer = PYLBUFFER{};
  owned = false;
}

void VelaImplMessage::letGoOfLibrary(PYLBUFFER buffer, bool keeping) {
  if (!(buffer.Status & PYLBUFFER_LIBRARY) || !m_context || m_connection == 0) return;
  // On another thread the layer would refuse it and overwrite that
  // thread's last error: the session frees it on its own.
  if (std::this_thread::get_id() != m_holder) {
    if (keeping)
      m_context->handBackWhileKeeping(m_connection, buffer);
    else
      m_context->handBack(m_connection, buffer);
  } else if (m_context->connectionHandle() == m_connection) {
    pylFreeBuffer(0, &buffer);
  }
  // A library buffer of a connection since closed or replaced is only
  // forgotten: it went with its connection.
}

void VelaImplMessage::clear() {
  // Off the session's list first: an ending connection must not copy data
  // that are going here.
  if (m_context) m_context->delist(*this);
  release(m_msg.MsgBuffer, m_msgCopy);
  release(m_msg.TagBuffer, m_tagCopy);
  m_msg.MsgLen = m_msg.TagLen = 0;
  // A connection ended behind the session took the block, or leaves it
  // to the thread's end: a close would be refused.
  if (m_ilsKept.get() && (!m_context || m_context->connectionHandle() != m_connection))
    m_ilsKept.get()->disown();
  m_ils = 0;
  m_ilsKept = VelaSharedRef<VelaKeptILSData>();
  m_connection = 0;
  VelaImplShareable::release(m_context);
  m_context = nullptr;
}

bool VelaImplMessage::keepOwnCopy(PYLBUFFER& buffer, int32_t& dataLength, bool& owned) {
  if (owned || !(buffer.Status & PYLBUFFER_LIBRARY)) return true;
  const bool whole =
      dataLength > 0 && buffer.pBuffer && buffer.BufLen >= static_cast<uint32_t>(dataLength);
  PYLBUFFER copy{};
  int32_t copied = 0;
  bool copyOwned = false;
  if (!copyInto(copy, copied, copyOwned, buffer.pBuffer, whole ? dataLength : 0)) return false;
  // A keeper runs under the session's list lock, which handing the
  // library's buffer back takes too.
  letGoOfLibrary(buffer, true);
  buffer = copy;
  dataLength = copied;
  owned = copyOwned;
  return true;
}

void VelaImplMessage::dropLibraryData(PYLBUFFER& buffer, int32_t& dataLength, bool owned) {
  if (owned || !(buffer.Status & PYLBUFFER_LIBRARY)) return;
  letGoOfLibrary(buffer, true);
  buffer = PYLBUFFER{};
  dataLength = 0;
}

void VelaImplMessage::dropLibraryDataOf(VelaImplConnectionData& holder) {
  auto& message = static_cast<VelaImplMessage&>(holder);
  message.dropLibraryData(message.m_msg.MsgBuffer, message.m_msg.MsgLen, message.m_msgCopy);
  message.dropLibraryData(message.m_msg.TagBuffer, message.m_msg.TagLen, message.m_tagCopy);
}

bool VelaImplMessage::keepCopiesOf(VelaImplConnectionData& holder) {
  return static_cast<VelaImplMessage&>(holder).keepOwnCopies();
}

bool VelaImplMessage::keepOwnCopies() {
  const bool message = keepOwnCopy(m_msg.MsgBuffer, m_msg.MsgLen, m_msgCopy);
  const bool tag = keepOwnCopy(m_msg.TagBuffer, m_msg.TagLen, m_tagCopy);
  return message && tag && keepIlsData();
}

bool VelaImplMessage::keepIlsData() {
  // The layer lists a block for the thread that got it only; elsewhere it
  // refuses to end the connection too.
  if (m_ils == 0 || std::this_thread::get_id() != m_holder) return true;
  return VelaKeptILSData::keepInto(m_ilsKept, m_ils);
}

bool VelaImplMessage::copyInto(PYLBUFFER& buffer, int32_t& dataLength, bool& owned,
                               const void* data, int length) {
  if (length < 0 || (!data && length != 0)) return false;
  void* copy = nullptr;
  if (length > 0) {
    copy = ::operator new(static_cast<size_t>(length), std::nothrow);
    if (!copy) return false;
    std::memcpy(copy, data, static_cast<size_t>(length));
  }
  release(buffer, owned);
  buffer.pBuffer = copy;
  buffer.BufLen = static_cast<uint32_t>(length);
  dataLength = length;
  owned = copy != nullptr;
  return true;
}

bool VelaImplMessage::setBuffer(PYLBUFFER& buffer, int32_t& dataLength, bool& owned,
                                const void* data, int length) {
  if (m_smart) return copyInto(buffer, dataLength, owned, data, length);
  release(buffer, owned);
  buffer.pBuffer = const_cast<void*>(data);
  buffer.BufLen = static_cast<uint32_t>(length < 0 ? 0 : length);
  dataLength = length;
  return true;
}

bool VelaImplMessage::setMsgBuffer(const void* data, int length) {
  return setBuffer(m_msg.MsgBuffer, m_msg.MsgLen, m_msgCopy, data, length);
}

bool VelaImplMessage::setTagBuffer(const void* data, int length) {
  return setBuffer(m_msg.TagBuffer, m_msg.TagLen, m_tagCopy, data, length);
}

void VelaImplMessage::setFormatName(const char* name) {
  m_msg.Format = PYLFMT_BY_NAME;
  copyTextField(m_msg.FormatName, name);
}

void VelaImplMessage::setMsgName(const char* name) { copyTextField(m_msg.MsgName, name); }

VelaTimestamp VelaImplMessage::getTimestamp() const {
  return VelaTimestamp(static_cast<uint32_t>(m_msg.TimeStamp.Seconds),
                       static_cast<uint32_t>(m_msg.TimeStamp.Millisecs));
}

void VelaImplMessage::setMsgId(const VelaMsgId& id) { m_msgId = id; }

void VelaImplMessage::setCorrelId(const VelaMsgId& id) { m_correlId = id; }

VelaILSData* VelaImplMessage::getILSData() const {
  if (m_ils == 0) return nullptr;
  auto* impl = new (std::nothrow) VelaImplILSData(m_ils, m_context, m_connection, m_ilsKept.get());
  if (!impl) return nullptr;
  VelaILSData* data = VelaImplAccess::adopt<VelaILSData>(impl);
  if (!data) impl->releaseInstance();
  return data;
}

void VelaImplMessage::trace(VelaTraceStream& stream) const {
  stream << "m_smart=" << static_cast<int>(m_smart) << "; m_msgCopy=" << static_cast<int>(m_msgCopy)
         << "; m_tagCopy=" << static_cast<int>(m_tagCopy) << "; ";
}
