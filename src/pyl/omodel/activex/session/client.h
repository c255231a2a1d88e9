// The client session: connects, puts requests, publishes and subscribes,
// gets responses; the session operations come from PylxSessionDispatch.
// The obsolete interface is a tear-off over the same session.
#pragma once

#include "session/session_dispatch.h"

namespace pylx {

class CVelaClient : public com::ObjectRoot,
                    public PylxSessionDispatch<IVelaClient, VelaClient>,
                    public com::SupportErrorInfo {
 public:
  CVelaClient();
  IUnknown* findInterface(REFIID iid);

  HRESULT Connect(BSTR name, int32_t options, VARIANT security, BSTR model, VARIANT ilsData,
                  VARIANT access) override;
  HRESULT Put(IDispatch* request) override;
  HRESULT Publish(IDispatch* message, VARIANT subject) override;
  HRESULT Subscribe(IDispatch* message, VARIANT subject) override;
  HRESULT Unsubscribe(IDispatch* message, VARIANT subject) override;
  HRESULT Get(VARIANT options, IVelaClientResponse** out) override;
  HRESULT UnsubscribeAll(IDispatch* subscription) override;
  HRESULT RequestUpdates(IDispatch* subscription) override;
  HRESULT DeletePublication(IDispatch* publication) override;
  HRESULT InterpretMessage(IDispatch* response, int32_t options, IVelaMessageInfo** out) override;

  // What both interfaces do, with the caller's IID; a response holds via.
  HRESULT put(const IID& iid, IDispatch* request);
  HRESULT pubSub(const IID& iid, int operation, IDispatch* message, const VARIANT& subject);
  HRESULT get(const IID& iid, const VARIANT& options, IUnknown* via, IVelaClientResponse** out);

  enum PubSubOperation { kPublish, kSubscribe, kUnsubscribe };

 protected:
  VelaClient& session() override { return session_; }
  const CLSID& classId() const override { return CLSID_VelaClient; }
  IUnknown* owner() override { return identity(); }

 private:
  VelaClient session_;
};

class CVelaClient1 : public com::TearOffRoot<CVelaClient>, public com::Dispatch<IVelaClient1> {
 public:
  IUnknown* findInterface(REFIID iid);

  HRESULT Connect(BSTR name, int32_t options, VARIANT security, BSTR model) override;
  HRESULT Put(IVelaClientRequest* request) override;
  HRESULT Publish(IVelaClientRequest* request, IVelaSubject1* subject) override;
  HRESULT Subscribe(IVelaClientRequest* request, IVelaSubject1* subject) override;
  HRESULT Unsubscribe(IVelaClientRequest* request, IVelaSubject1* subject) override;
  HRESULT Get(VARIANT options, IVelaClientResponse** out) override;
  PYLX_OBSOLETE_SESSION_MEMBERS(IID_IVelaClient1)
};

}  // namespace pylx
