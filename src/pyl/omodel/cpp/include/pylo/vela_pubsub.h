// Publish and subscribe: a publication and a subscription are put like a
// client request, with a subject and their flags (VelaClient::publish,
// subscribe, requestUpdates, deletePublication, unsubscribe,
// unsubscribeAll). Copies share one implementation.
#pragma once

#include "pylo/vela_frame.h"
#include "pylo/vela_messages.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_values.h"

class VelaImplAccess;
class VelaImplPublication;
class VelaImplSubscription;

class PYLO_EXPORT VelaPublication : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  VelaPublication(const char* serviceName, const VelaSubject& subject);
  VelaPublication(const VelaPublication& other);
  VelaPublication& operator=(const VelaPublication& other);
  ~VelaPublication() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  // A copy: later changes of subject do not reach the publication.
  void setSubject(const VelaSubject& subject);
  void setRetain(bool retain);
  PYLO_OUTGOING_MESSAGE_SETTERS
  PYLO_CLIENT_PUT_SETTERS

 protected:
  VelaPublication();
  // Runs just before a publish; false stops it (PYLORC_MARSHAL_REQUEST).
  virtual bool marshalRequest();

 private:
  friend class VelaImplAccess;
  VelaImplPublication* m_impl;
};

class PYLO_EXPORT VelaSubscription : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  VelaSubscription(const char* serviceName, const VelaSubject& subject);
  VelaSubscription(const VelaSubscription& other);
  VelaSubscription& operator=(const VelaSubscription& other);
  ~VelaSubscription() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  void setSubject(const VelaSubject& subject);
  void setNewPubsOnly(bool on);
  void setOnRequest(bool on);

  const VelaTheme& theme() const;
  VelaILSData* getILSData() const;
  void setPriority(int priority);
  void setPersistence(Vela::Persistence persistence);
  void setFeedback(int feedback);
  void setExpiry(int expiry);
  void setMsgName(const char* name);
  void setTheme(const VelaTheme& theme);
  void setRetainTheme(bool on);
  void setCloseTheme(bool on);
  void setNoEms(bool on);
  void setTermSupported(bool on);
  void setSuppressErrorProfile(bool on);
  void setApiProfileName(const char* name);
  void setErrorProfileName(const char* name);
  void setILSData(const VelaILSData& data);
  void setSyncpointDef(const VelaSyncpointDef& syncpoint);
  void setSecurityDef(const VelaSecurityDef& definition);
  PYLO_CLIENT_PUT_SETTERS

 protected:
  VelaSubscription();

 private:
  friend class VelaImplAccess;
  VelaImplSubscription* m_impl;
};
