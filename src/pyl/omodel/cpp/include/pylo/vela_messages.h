// The messages of a conversation: a client puts a VelaClientRequest and gets
// a VelaClientResponse; a business element gets a VelaBeRequest and puts a
// VelaBeResponse on the request's theme.
//
// Copies are handles on one message (a setter called through one copy is
// seen through all). A message built by the application refers to the
// application's buffers, which stay alive and unchanged until it is put.
// A received message keeps the buffers the messaging layer gave it until it
// goes or a setter replaces them. Requests and responses the library creates
// are allocated through VelaAllocator and deleted by the caller.
#pragma once

#include "pylo/vela_frame.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_values.h"

class VelaImplAccess;
class VelaImplMsgIncoming;
class VelaImplClientRequest;
class VelaImplElementResponse;

// What the two received-message classes offer.
#define PYLO_RECEIVED_MESSAGE_GETTERS                         \
  Vela::MsgType msgType() const;                              \
  int priority() const;                                       \
  Vela::Persistence persistence() const;                      \
  int format() const;                                         \
  int feedback() const;                                       \
  int expiry() const;                                         \
  int codepage() const;                                       \
  int encoding() const;                                       \
  unsigned long status() const;                               \
  int backoutCount() const;                                   \
  const char* formatName() const;                             \
  const char* msgName() const;                                \
  void* msgBuffer() const;                                    \
  int msgDataLength() const;                                  \
  void* tagBuffer() const;                                    \
  int tagDataLength() const;                                  \
  VelaTimestamp timestamp() const;                            \
  const VelaMsgId& msgId() const;                             \
  const VelaMsgId& correlId() const;                          \
  const VelaTheme& theme() const;                             \
  /* A new object the caller deletes; null when none came. */ \
  VelaILSData* getILSData() const;

// The put settings every outgoing message has.
#define PYLO_OUTGOING_MESSAGE_SETTERS                                      \
  const VelaMsgId& msgId() const;                                          \
  const VelaMsgId& correlId() const;                                       \
  const VelaTheme& theme() const;                                          \
  VelaILSData* getILSData() const;                                         \
  void setPriority(int priority);                                          \
  void setPersistence(Vela::Persistence persistence);                      \
  void setFormat(int format);                                              \
  void setFeedback(int feedback);                                          \
  void setExpiry(int expiry);                                              \
  void setCodepage(int codepage);                                          \
  void setEncoding(int encoding);                                          \
  /* Format -1 and the name, at most 131 characters. */                    \
  void setFormatName(const char* name);                                    \
  void setMsgName(const char* name);                                       \
  bool setMsgBuffer(const void* buffer, int length);                       \
  void setMsgId(const VelaMsgId& id);                                      \
  void setCorrelId(const VelaMsgId& id);                                   \
  void setTheme(const VelaTheme& theme);                                   \
  void setSelector(Vela::PutSelector selector);                            \
  void setRetainTheme(bool on);                                            \
  void setCloseTheme(bool on);                                             \
  void setNoSyncAllowed(bool on);                                          \
  void setNoEms(bool on);                                                  \
  void setNoNotification(bool on);                                         \
  void setNoTransformation(bool on);                                       \
  void setTermSupported(bool on);                                          \
  void setSuppressErrorProfile(bool on);                                   \
  void setApiProfileName(const char* name);                                \
  void setErrorProfileName(const char* name);                              \
  void setILSData(const VelaILSData& data);                                \
  void setSyncpointDef(const VelaSyncpointDef& syncpoint);                 \
  /* A copy of the definition's buffers; later changes do not reach it. */ \
  void setSecurityDef(const VelaSecurityDef& definition);

// The settings only a client's requests, publications and subscriptions have.
#define PYLO_CLIENT_PUT_SETTERS \
  void setNewTheme(bool on);    \
  void setUseTheme(bool on);    \
  void setDatagram(bool on);    \
  void setCOA(bool on);         \
  void setCOD(bool on);         \
  /* At most 132 characters. */ \
  void setServiceName(const char* name);

class PYLO_EXPORT VelaClientRequest : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  explicit VelaClientRequest(const char* serviceName);
  VelaClientRequest(const char* serviceName, const void* msgBuffer, int msgLength);
  VelaClientRequest(const char* serviceName, const void* msgBuffer, int msgLength,
                    const void* tagBuffer, int tagLength);
  VelaClientRequest(const VelaClientRequest& other);
  VelaClientRequest& operator=(const VelaClientRequest& other);
  ~VelaClientRequest() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  PYLO_OUTGOING_MESSAGE_SETTERS
  PYLO_CLIENT_PUT_SETTERS
  bool setTagBuffer(const void* buffer, int length);

 protected:
  VelaClientRequest();
  // Runs just before the put; false stops it (PYLORC_MARSHAL_REQUEST).
  virtual bool marshalRequest();

 private:
  friend class VelaImplAccess;
  VelaImplClientRequest* m_impl;
};

class PYLO_EXPORT VelaClientResponse : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  static void* operator new(std::size_t size) { return VelaAllocator::operator new(size); }
  static void operator delete(void* block) { VelaAllocator::operator delete(block); }

  VelaClientResponse(const VelaClientResponse& other);
  VelaClientResponse& operator=(const VelaClientResponse& other);
  ~VelaClientResponse() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  PYLO_RECEIVED_MESSAGE_GETTERS
  // The subject a publication was published on.
  const char* subject() const;

 protected:
  VelaClientResponse();
  // Adopts impl with the reference the caller held.
  explicit VelaClientResponse(VelaImplMsgIncoming* impl);

 private:
  friend class VelaImplAccess;
  VelaImplMsgIncoming* m_impl;
};

class PYLO_EXPORT VelaBeRequest : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  static void* operator new(std::size_t size) { return VelaAllocator::operator new(size); }
  static void operator delete(void* block) { VelaAllocator::operator delete(block); }

  VelaBeRequest(const VelaBeRequest& other);
  VelaBeRequest& operator=(const VelaBeRequest& other);
  ~VelaBeRequest() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  PYLO_RECEIVED_MESSAGE_GETTERS

 protected:
  VelaBeRequest();
  explicit VelaBeRequest(VelaImplMsgIncoming* impl);

 private:
  friend class VelaImplAccess;
  VelaImplMsgIncoming* m_impl;
};

class PYLO_EXPORT VelaBeResponse : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  explicit VelaBeResponse(const VelaTheme& theme = VelaTheme());
  VelaBeResponse(const VelaTheme& theme, const void* msgBuffer, int msgLength);
  VelaBeResponse(const VelaTheme& theme, const void* msgBuffer, int msgLength,
                 const void* tagBuffer, int tagLength);
  // The answer to request: its theme and its ids, copied in, so the request
  // may be deleted before the response is put. Null: a default theme.
  explicit VelaBeResponse(const VelaBeRequest* request);
  VelaBeResponse(const VelaBeResponse& other);
  VelaBeResponse& operator=(const VelaBeResponse& other);
  ~VelaBeResponse() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  PYLO_OUTGOING_MESSAGE_SETTERS
  bool setTagBuffer(const void* buffer, int length);
  void setNotification(bool on);
  void setIncrementRetryCount(bool on);

 protected:
  explicit VelaBeResponse(VelaImplElementResponse* impl);
  // Runs just before the put; false stops it (PYLORC_MARSHAL_RESPONSE).
  virtual bool marshalResponse();

 private:
  friend class VelaImplAccess;
  VelaImplElementResponse* m_impl;
};
