// The message core behind a public message, as the COM server's message
// properties read and write it: the record's fields (the ids as the record
// holds them, which the id setters no longer change), the data and tag
// buffers and the copying mode in which the buffer setters keep copies.
#pragma once

#include <cstdint>

#include "pylo/vela_messages.h"
#include "pylo/vela_pubsub.h"
#include "pylo/vela_storable.h"

class VelaImplMessage;

// A storable a retrieve made goes into target as it is, with its copying
// mode and its data (the library's, when memory for a copy ran out);
// target's own implementation goes to retrieved.
PYLO_EXPORT void pylxTakeRetrieved(VelaStorable& target, VelaStorable& retrieved);

class PYLO_EXPORT PylxMessageView {
 public:
  explicit PylxMessageView(const VelaClientRequest& message);
  explicit PylxMessageView(const VelaClientResponse& message);
  explicit PylxMessageView(const VelaBeRequest& message);
  explicit PylxMessageView(const VelaBeResponse& message);
  explicit PylxMessageView(const VelaStorable& message);
  explicit PylxMessageView(const VelaExceptionMessage& message);
  explicit PylxMessageView(const VelaPublication& message);
  explicit PylxMessageView(const VelaSubscription& message);

  // From now on the buffer setters copy what they are given.
  void beSmart();

  int32_t msgType() const;
  int32_t priority() const;
  int32_t persistence() const;
  int32_t format() const;
  int32_t feedback() const;
  int32_t expiry() const;
  int32_t codepage() const;
  int32_t encoding() const;
  uint32_t status() const;
  int32_t backoutCount() const;
  void setPriority(int32_t value);
  void setPersistence(int32_t value);
  void setFormat(int32_t value);
  void setFeedback(int32_t value);
  void setExpiry(int32_t value);
  void setCodepage(int32_t value);
  void setEncoding(int32_t value);

  // The 24 id bytes of the record.
  const uint8_t* recordMsgId() const;
  const uint8_t* recordCorrelId() const;
  void setMsgId(const VelaMsgId& id);
  void setCorrelId(const VelaMsgId& id);

  const void* msgBuffer() const;
  int32_t msgLength() const;
  const void* tagBuffer() const;
  int32_t tagLength() const;
  bool setMsgBuffer(const void* data, int length);
  bool setTagBuffer(const void* data, int length);

  // Terminated texts of the record's fields.
  const char* formatName() const;
  const char* msgName() const;
  const char* subjectName() const;
  // Format -1 and the name; null is the empty name.
  void setFormatName(const char* name);
  void setMsgName(const char* name);

  VelaTimestamp timestamp() const;
  // A new object the caller deletes, or null when the message has none.
  VelaILSData* getILSData() const;

 private:
  VelaImplMessage* m_impl;
};
