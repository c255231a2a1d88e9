// Messages kept on storage queues (VelaStorable, a value: a copy owns its
// own data) and exception messages for the exception-message service
// (VelaExceptionMessage, a handle whose copies share).
#pragma once

#include "pylo/vela_frame.h"
#include "pylo/vela_messages.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_values.h"

class VelaImplAccess;
class VelaImplStorable;
class VelaImplExceptionMessage;
class VelaPublication;

// The setters of the message core a storable and an exception message share.
#define PYLO_CORE_MESSAGE_SETTERS                     \
  void setPriority(int priority);                     \
  void setPersistence(Vela::Persistence persistence); \
  void setFormat(int format);                         \
  void setExpiry(int expiry);                         \
  void setCodepage(int codepage);                     \
  void setEncoding(int encoding);                     \
  void setFormatName(const char* name);               \
  bool setMsgBuffer(const void* buffer, int length);  \
  void setMsgId(const VelaMsgId& id);                 \
  void setCorrelId(const VelaMsgId& id);

class PYLO_EXPORT VelaStorable : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  static void* operator new(std::size_t size) { return VelaAllocator::operator new(size); }
  static void operator delete(void* block) { VelaAllocator::operator delete(block); }

  VelaStorable();
  // The data are set only when data is not null and length not 0.
  VelaStorable(const void* data, int length);
  // A deep copy: the two share nothing.
  VelaStorable(const VelaStorable& other);
  VelaStorable& operator=(const VelaStorable& other);
  ~VelaStorable() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  int priority() const;
  Vela::Persistence persistence() const;
  int format() const;
  int expiry() const;
  int codepage() const;
  int encoding() const;
  int backoutCount() const;
  const char* formatName() const;
  void* msgBuffer() const;
  int msgDataLength() const;
  VelaTimestamp timestamp() const;
  const VelaMsgId& msgId() const;
  const VelaMsgId& correlId() const;
  const VelaTheme& theme() const;
  PYLO_CORE_MESSAGE_SETTERS
  void setTheme(const VelaTheme& theme);

 protected:
  explicit VelaStorable(VelaImplStorable* impl);
  // Runs just before the store; false stops it (PYLORC_MARSHAL_STORABLE).
  virtual bool marshalForStorage();

 private:
  friend class VelaImplAccess;
  VelaImplStorable* m_impl;
};

class PYLO_EXPORT VelaExceptionMessage : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  VelaExceptionMessage();
  // From the message whose handling failed: a copy of its data, so the
  // source may go first.
  explicit VelaExceptionMessage(const VelaClientRequest& msg);
  explicit VelaExceptionMessage(const VelaClientResponse& msg);
  explicit VelaExceptionMessage(const VelaBeRequest& msg);
  explicit VelaExceptionMessage(const VelaBeResponse& msg);
  explicit VelaExceptionMessage(const VelaStorable& msg);
  explicit VelaExceptionMessage(const VelaPublication& msg);
  // The user data are set only when buffer is not null and length not 0.
  VelaExceptionMessage(const void* buffer, int length);
  VelaExceptionMessage(const VelaExceptionMessage& other);
  VelaExceptionMessage& operator=(const VelaExceptionMessage& other);
  ~VelaExceptionMessage() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  // Vela::ExceptionElement bits; 63 all.
  void setElements(unsigned long elements);
  void setCallType(Vela::CallType callType);
  void setStatus(Vela::ErrorStatus status);
  // Secondary when which is 1, primary for any other value.
  void setCompCode(Vela::ErrorSubclass which, Vela::CompCode code);
  void setReturnCode(Vela::ErrorSubclass which, int code);
  void setReason(Vela::ErrorSubclass which, int reason);
  void setOperationType(Vela::ErrorSubclass which, int type);
  void setPosition(Vela::ErrorSubclass which, int position);
  void setErrorType(Vela::ErrorSubclass which, Vela::ErrorType type);
  // At most 199 characters.
  void setAdditionalInfo(Vela::ErrorSubclass which, const char* text);
  // Refers to the caller's data until the message is put.
  bool setUserBuffer(const void* buffer, int length);

  const VelaMsgId& msgId() const;
  const VelaMsgId& correlId() const;
  // The theme the last successful putException returned.
  const VelaTheme& theme() const;
  PYLO_CORE_MESSAGE_SETTERS
  void setFeedback(int feedback);
  void setMsgName(const char* name);
  bool setTagBuffer(const void* buffer, int length);

 private:
  friend class VelaImplAccess;
  VelaImplExceptionMessage* m_impl;
};
