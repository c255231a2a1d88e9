// The message classes: requests and responses of both sessions, storables,
// exception messages, publications and subscriptions. Each holds one
// object-API message in copying mode (the bytes a setter is given are
// copied, so the caller's VARIANT may go at once); its message properties
// come from PylxMessageImpl, its put settings from PylxCmnPutOptImpl, and
// its state travels through DISPID 99.
#pragma once

#include "com/ptr.h"
#include "frame/stream_state.h"
#include "messages/message_properties.h"
#include "options/option_bases.h"
#include "pylo/pylx_state.h"
#include "server/module.h"

namespace pylx {

// The request a client fills in, empty until then.
class PylxClientRequest : public VelaClientRequest {
 public:
  PylxClientRequest() { PylxMessageView(*this).beSmart(); }
};

// Put settings the outgoing messages share with the options classes.
#define PYLX_PUT_BOOL(Name) \
  HRESULT put_##Name(VARIANT_BOOL v) override { return PutOptions::put_##Name(v); }
#define PYLX_PUT_OPTIONS_COMMON                                                                 \
  HRESULT put_Theme(int32_t v) override { return PutOptions::put_Theme(v); }                    \
  HRESULT get_Theme(int32_t* v) override { return PutOptions::get_Theme(v); }                   \
  HRESULT put_ApiProfileName(BSTR v) override { return PutOptions::put_ApiProfileName(v); }     \
  HRESULT put_ErrorProfileName(BSTR v) override { return PutOptions::put_ErrorProfileName(v); } \
  PYLX_PUT_BOOL(RetainTheme)                                                                    \
  PYLX_PUT_BOOL(CloseTheme)                                                                     \
  PYLX_PUT_BOOL(NoEms)                                                                          \
  PYLX_PUT_BOOL(TermSupported)                                                                  \
  PYLX_PUT_BOOL(SuppressErrorProfile)
#define PYLX_PUT_OPTIONS_CLIENT \
  PYLX_PUT_BOOL(NewTheme)       \
  PYLX_PUT_BOOL(UseTheme)       \
  PYLX_PUT_BOOL(Datagram)       \
  PYLX_PUT_BOOL(COD)            \
  PYLX_PUT_BOOL(COA)
#define PYLX_PUT_OPTIONS_SENDING \
  PYLX_PUT_BOOL(NoSyncAllowed)   \
  PYLX_PUT_BOOL(NoNotification)  \
  PYLX_PUT_BOOL(NoTransformation)

// The frame every message class shares: its inner message, the message
// core it shows, its class id and DISPID 99.
template <class I, class Message>
class PylxMessageClass : public com::ObjectRoot, public PylxMessageImpl<I> {
 public:
  PylxMessageClass() {
    PylxMessageView(inner_).beSmart();
    this->hookDispids({99});
  }
  Message& inner() { return inner_; }

 protected:
  PylxMessageView view() const override { return PylxMessageView(inner_); }
  IUnknown* ilsOwner() override { return this->identity(); }
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                  HRESULT* hr) override {
    return answerStreamState(id, flags, params, inner_, result, hr);
  }
  // The theme a received message or a storable carries.
  HRESULT giveTheme(int32_t* out) const {
    PYLX_TRACE_THIS("PylxMessageImpl::get_Theme");
    return giveNumber(out, static_cast<int32_t>(static_cast<unsigned long>(inner_.theme())));
  }

  Message inner_;
};

// A message a session's get made: it keeps that session alive.
template <class I, class Message>
class PylxReceivedClass : public PylxMessageClass<I, Message> {
 public:
  void setSession(IUnknown* session) { session_ = com::Ptr<IUnknown>(session); }
  HRESULT get_Theme(int32_t* out) override { return this->giveTheme(out); }

 protected:
  ~PylxReceivedClass() override { session_.reset(); }
  IUnknown* ilsOwner() override { return session_.get(); }

 private:
  com::Ptr<IUnknown> session_;
};

class CVelaClientResponse : public PylxReceivedClass<IVelaClientResponse, PylxClientResponse> {
 public:
  IUnknown* findInterface(REFIID iid);

 protected:
  const CLSID& classId() const override { return CLSID_VelaClientResponse; }
};

class CVelaBeRequest : public PylxReceivedClass<IVelaBeRequest, PylxBeRequest> {
 public:
  IUnknown* findInterface(REFIID iid);

 protected:
  const CLSID& classId() const override { return CLSID_VelaBeRequest; }
};

class CVelaClientRequest : public PylxMessageClass<IVelaClientRequest, PylxClientRequest>,
                           public PylxCmnPutOptImpl<VelaClientRequest>,
                           public com::SupportErrorInfo {
 public:
  CVelaClientRequest() : com::SupportErrorInfo(VELAXLib::coclass::VelaClientRequest()) {}
  IUnknown* findInterface(REFIID iid);

  PYLX_PUT_OPTIONS_COMMON
  PYLX_PUT_OPTIONS_CLIENT
  PYLX_PUT_OPTIONS_SENDING
  HRESULT put_Selector(int32_t v) override { return PutOptions::put_Selector(v); }
  HRESULT put_SyncpointDef(IVelaSyncpointDef* v) override {
    return PutOptions::put_SyncpointDef(v);
  }
  HRESULT put_ILSData(IVelaILSData* data) override;
  HRESULT put_SecurityDef(IVelaSecurityDef* definition) override;
  HRESULT put_ServiceName(BSTR name) override;

 protected:
  using PutOptions = PylxCmnPutOptImpl<VelaClientRequest>;
  VelaClientRequest& options() override { return inner_; }
  const CLSID& classId() const override { return CLSID_VelaClientRequest; }
};

class CVelaBeResponse : public PylxMessageClass<IVelaBeResponse, VelaBeResponse>,
                        public PylxCmnPutOptImpl<VelaBeResponse>,
                        public com::SupportErrorInfo {
 public:
  CVelaBeResponse() : com::SupportErrorInfo(VELAXLib::coclass::VelaBeResponse()) {}
  IUnknown* findInterface(REFIID iid);

  PYLX_PUT_OPTIONS_COMMON
  PYLX_PUT_OPTIONS_SENDING
  PYLX_PUT_BOOL(IncrementRetryCount)
  HRESULT put_Selector(int32_t v) override { return PutOptions::put_Selector(v); }
  HRESULT put_SyncpointDef(IVelaSyncpointDef* v) override {
    return PutOptions::put_SyncpointDef(v);
  }
  HRESULT put_Notification(VARIANT_BOOL b) override;
  HRESULT put_ILSData(IVelaILSData* data) override;
  HRESULT put_SecurityDef(IVelaSecurityDef* definition) override;

 protected:
  using PutOptions = PylxCmnPutOptImpl<VelaBeResponse>;
  VelaBeResponse& options() override { return inner_; }
  const CLSID& classId() const override { return CLSID_VelaBeResponse; }
};

class CVelaStorable : public PylxMessageClass<IVelaStorable, VelaStorable>,
                      public com::SupportErrorInfo {
 public:
  CVelaStorable() : com::SupportErrorInfo(VELAXLib::coclass::VelaStorable()) {}
  IUnknown* findInterface(REFIID iid);
  // The queue a retrieve took it from, kept alive with its session.
  void setQueue(IUnknown* queue) { queue_ = com::Ptr<IUnknown>(queue); }

  HRESULT put_Theme(int32_t theme) override;
  HRESULT get_Theme(int32_t* out) override { return giveTheme(out); }

 protected:
  ~CVelaStorable() override { queue_.reset(); }
  const CLSID& classId() const override { return CLSID_VelaStorable; }

 private:
  com::Ptr<IUnknown> queue_;
};

class CVelaExceptionMessage : public PylxMessageClass<IVelaExceptionMessage, VelaExceptionMessage>,
                              public com::SupportErrorInfo {
 public:
  CVelaExceptionMessage() : com::SupportErrorInfo(VELAXLib::coclass::VelaExceptionMessage()) {}
  IUnknown* findInterface(REFIID iid);

  HRESULT put_Elements(int32_t elements) override;
  HRESULT put_CallType(int32_t type) override;
  HRESULT put_Status(int32_t status) override;
  HRESULT put_CompCode(int32_t which, int32_t code) override;
  HRESULT put_ReturnCode(int32_t which, int32_t code) override;
  HRESULT put_Reason(int32_t which, int32_t reason) override;
  HRESULT put_OperationType(int32_t which, int32_t type) override;
  HRESULT put_Position(int32_t which, int32_t position) override;
  HRESULT put_ErrorType(int32_t which, int32_t type) override;
  HRESULT put_AdditionalInfo(int32_t which, BSTR text) override;
  HRESULT SetUserBuffer(VARIANT buffer, int32_t length) override;
  HRESULT get_Theme(int32_t* out) override { return giveTheme(out); }

 protected:
  const CLSID& classId() const override { return CLSID_VelaExceptionMessage; }
};

class CVelaPublication : public PylxMessageClass<IVelaPublication, PylxPublication>,
                         public PylxCmnPutOptImpl<VelaPublication>,
                         public com::SupportErrorInfo {
 public:
  CVelaPublication() : com::SupportErrorInfo(VELAXLib::coclass::VelaPublication()) {}
  IUnknown* findInterface(REFIID iid);

  PYLX_PUT_OPTIONS_COMMON
  PYLX_PUT_OPTIONS_CLIENT
  PYLX_PUT_OPTIONS_SENDING
  HRESULT put_Selector(VELAPUTSELECTOR v) override { return PutOptions::put_Selector(v); }
  HRESULT put_SyncpointDef(IDispatch* syncpoint) override;
  HRESULT put_ILSData(IDispatch* data) override;
  HRESULT put_SecurityDef(IDispatch* definition) override;
  HRESULT put_Subject(IDispatch* subject) override;
  HRESULT put_ServiceName(BSTR name) override;
  HRESULT put_Retain(VARIANT_BOOL b) override;

 protected:
  using PutOptions = PylxCmnPutOptImpl<VelaPublication>;
  VelaPublication& options() override { return inner_; }
  const CLSID& classId() const override { return CLSID_VelaPublication; }
};

class CVelaSubscription : public PylxMessageClass<IVelaSubscription, PylxSubscription>,
                          public PylxCmnPutOptImpl<VelaSubscription> {
 public:
  IUnknown* findInterface(REFIID iid);

  PYLX_PUT_OPTIONS_COMMON
  PYLX_PUT_OPTIONS_CLIENT
  HRESULT put_SyncpointDef(IDispatch* syncpoint) override;
  HRESULT put_ILSData(IDispatch* data) override;
  HRESULT put_SecurityDef(IDispatch* definition) override;
  HRESULT put_Subject(IDispatch* subject) override;
  HRESULT put_ServiceName(BSTR name) override;
  HRESULT put_NewPubsOnly(VARIANT_BOOL b) override;
  HRESULT put_OnRequest(VARIANT_BOOL b) override;

 protected:
  using PutOptions = PylxCmnPutOptImpl<VelaSubscription>;
  VelaSubscription& options() override { return inner_; }
  const CLSID& classId() const override { return CLSID_VelaSubscription; }
};

#undef PYLX_PUT_BOOL
#undef PYLX_PUT_OPTIONS_COMMON
#undef PYLX_PUT_OPTIONS_CLIENT
#undef PYLX_PUT_OPTIONS_SENDING

}  // namespace pylx
