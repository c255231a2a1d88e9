// Messages an application puts: the message core with its put settings and
// security definition; client requests add the service name, publications
// and subscriptions their subject and flags.
#pragma once

#include "frame/text_field.h"
#include "messages/impl_message.h"
#include "options/impl_options.h"
#include "values/impl_small_values.h"

class VelaImplMsgOutgoing : public VelaImplMessage {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxMessageAccess;
  VelaImplCommonPutOptions& putOptions() { return m_put; }
  const VelaImplCommonPutOptions& putOptions() const { return m_put; }
  // A copy of the definition's buffers.
  void setSecurityDef(const VelaSecurityDef& definition);
  // Fills the put options and sync record and gives the theme to put on.
  virtual void populate(PYLPUTOPT& options, PYLSYNC& sync, uint32_t& theme);
  // The inline-service data a put returned, with the session it came on.
  void setIncomingILSData(uint32_t handle, VelaImplConnectionOwner* context);
  void trace(VelaTraceStream& stream) const override;

 private:
  VelaImplCommonPutOptions m_put;
  VelaSecurityDef m_security;
};

class VelaImplClientRequest : public VelaImplMsgOutgoing {
 public:
  // At most 132 characters; null clears it.
  void setServiceName(const char* name) { copyTextField(m_service, name); }
  const char* serviceName() const { return m_service; }
  void trace(VelaTraceStream& stream) const override;

 private:
  char m_service[PYL_TEXT_FIELD + 1] = {};
};

class VelaImplElementResponse : public VelaImplMsgOutgoing {
 public:
  explicit VelaImplElementResponse(unsigned long theme = 0) { putOptions().setTheme(theme); }
};

class VelaImplPublication : public VelaImplClientRequest {
 public:
  VelaImplSubject& subject() { return m_subject; }
  const VelaImplSubject& subject() const { return m_subject; }
  void setRetain(bool retain) { m_retain = retain; }
  bool retain() const { return m_retain; }
  void trace(VelaTraceStream& stream) const override;

 private:
  VelaImplSubject m_subject;
  bool m_retain = false;
};

class VelaImplSubscription : public VelaImplClientRequest {
 public:
  VelaImplSubject& subject() { return m_subject; }
  const VelaImplSubject& subject() const { return m_subject; }
  void setNewPubsOnly(bool on) { m_newPubsOnly = on; }
  void setOnRequest(bool on) { m_onRequest = on; }
  // The subscribe flags these settings add.
  uint32_t subscribeFlags() const {
    return (m_newPubsOnly ? PYLPS_NEW_PUBLICATIONS_ONLY : 0u) |
           (m_onRequest ? PYLPS_PUBLICATION_ON_REQUEST : 0u);
  }
  void trace(VelaTraceStream& stream) const override;

 private:
  VelaImplSubject m_subject;
  bool m_newPubsOnly = false;
  bool m_onRequest = false;
};
