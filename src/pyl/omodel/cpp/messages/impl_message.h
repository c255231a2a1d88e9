// The message core shared by a public message and its copies: the message
// record, its two ids (bound to the record's fields), the inline-service
// data handle, the ownership of the data areas, and the session that
// received the message, held so that library buffers go back through it.
#pragma once

#include <cstdint>
#include <thread>

#include "frame/impl_connection_owner.h"
#include "frame/impl_shareable.h"
#include "pyl/pyl.h"
#include "pylo/vela_frame.h"
#include "pylo/vela_values.h"
#include "values/kept_ils_data.h"

class VelaImplMsgId;

class VelaImplMessage : public VelaImplShareable, public VelaImplConnectionData {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxMessageAccess;
  VelaImplMessage();
  // A received record; context (may be null) is held with its current
  // connection handle.
  VelaImplMessage(const PYLMSG& record, uint32_t ilsHandle, VelaImplConnectionOwner* context);
  // A deep copy: the new message owns copies of the data.
  VelaImplMessage(const VelaImplMessage& other);
  VelaImplMessage& operator=(const VelaImplMessage& other);
  ~VelaImplMessage() override;

  // From now on the buffer setters copy what they are given.
  void beSmart() { m_smart = true; }
  bool smart() const { return m_smart; }
  // Drops the data (owned copies freed, library buffers handed back), the
  // inline-service data handle and the session.
  virtual void clear();
  // Library data become copies of the message's own, handed back while
  // their connection still lives, and its inline-service data are kept.
  // False when memory ran out: what could not be copied stays the
  // library's. Touches only this class's members, as the session's list
  // requires.
  bool keepOwnCopies();

  bool setMsgBuffer(const void* data, int length);
  bool setTagBuffer(const void* data, int length);
  void* getMsgBuffer() const { return m_msg.MsgBuffer.pBuffer; }
  int getMsgLength() const { return m_msg.MsgLen; }
  void* getTagBuffer() const { return m_msg.TagBuffer.pBuffer; }
  int getTagLength() const { return m_msg.TagLen; }

  PYLMSG& record() { return m_msg; }
  const PYLMSG& record() const { return m_msg; }
  void setPriority(int v) { m_msg.Priority = v; }
  void setPersistence(int v) { m_msg.Persistence = v; }
  void setFormat(int v) { m_msg.Format = v; }
  void setFeedback(int v) { m_msg.Feedback = v; }
  void setExpiry(int v) { m_msg.Expiry = v; }
  void setCodepage(int v) { m_msg.CodePage = v; }
  void setEncoding(int v) { m_msg.Encoding = v; }
  // Format -1 and the name, at most 131 characters.
  void setFormatName(const char* name);
  void setMsgName(const char* name);
  VelaTimestamp getTimestamp() const;

  const VelaMsgId& msgId() const { return m_msgId; }
  const VelaMsgId& correlId() const { return m_correlId; }
  // The message shares id from now on; its record field no longer shows it.
  void setMsgId(const VelaMsgId& id);
  void setCorrelId(const VelaMsgId& id);

  uint32_t ilsHandle() const { return m_ils; }
  // A new object the caller owns, or null when there is no data.
  VelaILSData* getILSData() const;
  virtual void trace(VelaTraceStream& stream) const;

 protected:
  // Takes the session (when the message has none) for the data a put
  // returned.
  void holdContext(VelaImplConnectionOwner* context);
  // A handle of the layer's block, to be kept when the connection ends;
  // madeForIt: a block the layer made for this message (a get's or a
  // put's), closed with the last of its holders.
  void setIlsHandle(uint32_t handle, bool madeForIt = false);
  // Copies length bytes into storage the message owns, as a smart setter.
  bool copyInto(PYLBUFFER& buffer, int32_t& dataLength, bool& owned, const void* data, int length);
  // Hands a library buffer back or frees an owned copy, then forgets it.
  void release(PYLBUFFER& buffer, bool& owned);
  bool keepOwnCopy(PYLBUFFER& buffer, int32_t& dataLength, bool& owned);
  bool keepIlsData();

 private:
  bool setBuffer(PYLBUFFER& buffer, int32_t& dataLength, bool& owned, const void* data, int length);
  // Frees a library buffer or hands it back; keeping: under the session's
  // list lock, as a keeper runs.
  void letGoOfLibrary(PYLBUFFER buffer, bool keeping);
  // An id object bound to field, the record's id `which` (0 or 1).
  VelaMsgId bindId(int which, uint8_t* field);
  // The id objects show the record's fields again.
  void rebindIds();
  void unbindIds();
  void copyFrom(const VelaImplMessage& other);
  static bool keepCopiesOf(VelaImplConnectionData& holder);
  // Forgets a library buffer not copied (freed on the message's thread
  // while its connection lasts): the message then has no data there.
  void dropLibraryData(PYLBUFFER& buffer, int32_t& dataLength, bool owned);
  static void dropLibraryDataOf(VelaImplConnectionData& holder);

  PYLMSG m_msg{};
  // The bound ids, detached when the record goes.
  VelaImplMsgId* m_boundIds[2] = {};
  VelaMsgId m_msgId;
  VelaMsgId m_correlId;
  uint32_t m_ils = 0;
  // Shared with the data objects made from the handle.
  VelaSharedRef<VelaKeptILSData> m_ilsKept;
  bool m_smart = false;
  bool m_msgCopy = false;
  bool m_tagCopy = false;
  VelaImplConnectionOwner* m_context = nullptr;
  uint32_t m_connection = 0;
  // The thread that took the session on: the layer takes its buffers back
  // there only.
  std::thread::id m_holder;
};

// The defaults of a new message record.
PYLMSG newMessageRecord();
// Gives the messaging layer back the buffers it allocated for a received
// record no message object took; on the thread of the get only.
void freeLibraryBuffers(PYLMSG& record);
