// The business-element session: connects, gets requests, puts responses
// and tells whether a termination indicator came; the session operations
// come from PylxSessionDispatch. The obsolete interface is a tear-off.
#pragma once

#include "session/session_dispatch.h"

namespace pylx {

class CVelaBusinessElement : public com::ObjectRoot,
                             public PylxSessionDispatch<IVelaBusinessElement, VelaBusinessElement>,
                             public com::SupportErrorInfo {
 public:
  CVelaBusinessElement();
  IUnknown* findInterface(REFIID iid);

  HRESULT Connect(BSTR name, int32_t options, VARIANT security, BSTR model, VARIANT ilsData,
                  VARIANT access) override;
  HRESULT Get(VARIANT options, IVelaBeRequest** out) override;
  HRESULT Put(IDispatch* response) override;
  HRESULT get_IsTermIndicator(VARIANT_BOOL* out) override;
  HRESULT InterpretMessage(IDispatch* request, int32_t options, IVelaMessageInfo** out) override;

  // What both interfaces do, with the caller's IID; a request holds via.
  HRESULT get(const IID& iid, const VARIANT& options, IUnknown* via, IVelaBeRequest** out);
  HRESULT put(const IID& iid, IDispatch* response);

 protected:
  VelaBusinessElement& session() override { return session_; }
  const CLSID& classId() const override { return CLSID_VelaBusinessElement; }
  IUnknown* owner() override { return identity(); }

 private:
  VelaBusinessElement session_;
};

class CVelaBusinessElement1 : public com::TearOffRoot<CVelaBusinessElement>,
                              public com::Dispatch<IVelaBusinessElement1> {
 public:
  IUnknown* findInterface(REFIID iid);

  HRESULT Connect(BSTR name, int32_t options, VARIANT security, BSTR model) override;
  HRESULT Get(VARIANT options, IVelaBeRequest** out) override {
    return owner().get(IID_IVelaBusinessElement1, options,
                       static_cast<IVelaBusinessElement1*>(this), out);
  }
  HRESULT Put(IVelaBeResponse* response) override {
    return owner().put(IID_IVelaBusinessElement1, response);
  }
  HRESULT get_IsTermIndicator(VARIANT_BOOL* out) override {
    return owner().get_IsTermIndicator(out);
  }
  PYLX_OBSOLETE_SESSION_MEMBERS(IID_IVelaBusinessElement1)
};

}  // namespace pylx
