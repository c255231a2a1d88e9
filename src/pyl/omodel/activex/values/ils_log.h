// Inline-service data buffers and the log information a session writes or
// sends. Both take bytes by the data-length rules (frame/data_length.h).
#pragma once

#include "com/ptr.h"
#include "pylo/pylx_state.h"
#include "server/module.h"

namespace pylx {

class CVelaILSData : public com::ObjectRoot,
                     public com::Dispatch<IVelaILSData>,
                     public com::SupportErrorInfo {
 public:
  CVelaILSData();
  IUnknown* findInterface(REFIID iid);
  VelaILSData& inner() { return inner_; }
  // The object that handed the data out, kept alive while this one lives.
  void setOwner(IUnknown* owner) { owner_ = com::Ptr<IUnknown>(owner); }

  HRESULT put_Replace(VARIANT_BOOL b) override;
  HRESULT SetBuffer(VARIANT buffer, int32_t length, int32_t number, int32_t type) override;
  HRESULT GetBuffer(int32_t* length, int32_t number, int32_t type, VARIANT* buffer) override;
  HRESULT GetNextBuffer(int32_t* length, int32_t* number, int32_t* type, VARIANT* buffer) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;

 private:
  com::Ptr<IUnknown> owner_;
  VelaILSData inner_;
};

class CVelaLogInformation : public com::ObjectRoot,
                            public com::Dispatch<IVelaLogInformation>,
                            public com::SupportErrorInfo {
 public:
  CVelaLogInformation();
  IUnknown* findInterface(REFIID iid);
  VelaLogInformation& inner() { return inner_; }

  HRESULT put_UserText(BSTR text) override;
  HRESULT put_Severity(VELALOGINFOSEVERITY severity) override;
  HRESULT put_Format(int32_t format) override;
  HRESULT SetUserData(VARIANT data, int32_t length) override;
  // Errors name the interface the call came through.
  HRESULT setUserData(const IID& iid, const VARIANT& data, int32_t length);

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;

 private:
  VelaLogInformation inner_;
};

// The obsolete interface, forwarding to the owner.
class CVelaLogInformation1 : public com::TearOffRoot<CVelaLogInformation>,
                             public com::Dispatch<IVelaLogInformation1> {
 public:
  IUnknown* findInterface(REFIID iid);
  HRESULT put_UserText(BSTR text) override { return owner().put_UserText(text); }
  HRESULT put_Severity(int32_t severity) override {
    return owner().put_Severity(static_cast<VELALOGINFOSEVERITY>(severity));
  }
  HRESULT put_Format(int32_t format) override { return owner().put_Format(format); }
  HRESULT SetUserData(VARIANT data, int32_t length) override {
    return owner().setUserData(IID_IVelaLogInformation1, data, length);
  }
};

}  // namespace pylx
