// The store, retrieve and report option classes.
#pragma once

#include "options/option_bases.h"
#include "server/module.h"

namespace pylx {

class CVelaStoreOptions : public com::ObjectRoot,
                          public com::Dispatch<IVelaStoreOptions>,
                          public PylxCmnPutOptImpl<VelaStoreOptions> {
 public:
  CVelaStoreOptions() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaStoreOptions& inner() { return inner_; }

  HRESULT put_Selector(int32_t v) override { return Base::put_Selector(v); }
  HRESULT put_NoSyncAllowed(VARIANT_BOOL v) override { return Base::put_NoSyncAllowed(v); }
  HRESULT put_ApiProfileName(BSTR v) override { return Base::put_ApiProfileName(v); }
  HRESULT put_NewTheme(VARIANT_BOOL v) override { return Base::put_NewTheme(v); }
  HRESULT put_UseTheme(VARIANT_BOOL v) override { return Base::put_UseTheme(v); }
  HRESULT put_RetainTheme(VARIANT_BOOL v) override { return Base::put_RetainTheme(v); }
  HRESULT put_CloseTheme(VARIANT_BOOL v) override { return Base::put_CloseTheme(v); }
  HRESULT put_SyncpointDef(IVelaSyncpointDef* v) override { return Base::put_SyncpointDef(v); }

 protected:
  using Base = PylxCmnPutOptImpl<VelaStoreOptions>;
  VelaStoreOptions& options() override { return inner_; }
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                  HRESULT* hr) override {
    return answerStreamState(id, flags, params, inner_, result, hr);
  }

 private:
  VelaStoreOptions inner_;
};

class CVelaRetrieveOptions : public com::ObjectRoot,
                             public com::Dispatch<IVelaRetrieveOptions>,
                             public PylxCmnGetOptImpl<VelaRetrieveOptions> {
 public:
  CVelaRetrieveOptions() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaRetrieveOptions& inner() { return inner_; }

  HRESULT put_ApiProfileName(BSTR v) override { return Base::put_ApiProfileName(v); }
  HRESULT put_ErrorProfileName(BSTR v) override { return Base::put_ErrorProfileName(v); }
  HRESULT put_Operation(int32_t v) override { return Base::put_Operation(v); }
  HRESULT put_Selector(int32_t v) override { return Base::put_Selector(v); }
  HRESULT put_MsgId(VARIANT v) override { return Base::put_MsgId(v); }
  HRESULT put_CorrelId(VARIANT v) override { return Base::put_CorrelId(v); }
  HRESULT put_Theme(int32_t v) override { return Base::put_Theme(v); }
  HRESULT put_CloseTheme(VARIANT_BOOL v) override { return Base::put_CloseTheme(v); }
  HRESULT put_RetainTheme(VARIANT_BOOL v) override { return Base::put_RetainTheme(v); }
  HRESULT put_UseTheme(VARIANT_BOOL v) override { return Base::put_UseTheme(v); }
  HRESULT put_AnyTheme(VARIANT_BOOL v) override { return Base::put_AnyTheme(v); }
  HRESULT put_WaitInterval(int32_t v) override { return Base::put_WaitInterval(v); }
  HRESULT put_WaitIndefinite(VARIANT_BOOL v) override { return Base::put_WaitIndefinite(v); }
  HRESULT put_NoEms(VARIANT_BOOL v) override { return Base::put_NoEms(v); }
  HRESULT put_NoNotification(VARIANT_BOOL v) override { return Base::put_NoNotification(v); }
  HRESULT put_SyncpointDef(IVelaSyncpointDef* v) override { return Base::put_SyncpointDef(v); }

 protected:
  using Base = PylxCmnGetOptImpl<VelaRetrieveOptions>;
  VelaRetrieveOptions& options() override { return inner_; }
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                  HRESULT* hr) override {
    return answerStreamState(id, flags, params, inner_, result, hr);
  }

 private:
  VelaRetrieveOptions inner_;
};

class CVelaReportOptions : public com::ObjectRoot, public com::Dispatch<IVelaReportOptions> {
 public:
  CVelaReportOptions() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaReportOptions& inner() { return inner_; }

  HRESULT put_ErrorProfileName(BSTR name) override;
  HRESULT put_DefaultActions(int32_t actions) override;
  HRESULT put_NoAlert(VARIANT_BOOL b) override;
  HRESULT put_NoEms(VARIANT_BOOL b) override;
  HRESULT put_NoNotification(VARIANT_BOOL b) override;
  HRESULT put_NoTransformation(VARIANT_BOOL b) override;
  HRESULT put_SyncpointDef(IVelaSyncpointDef* syncpoint) override;
  HRESULT put_Theme(int32_t theme) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                  HRESULT* hr) override {
    return answerStreamState(id, flags, params, inner_, result, hr);
  }

 private:
  VelaReportOptions inner_;
};

class CVelaGetOptions : public com::ObjectRoot,
                        public com::Dispatch<IVelaGetOptions>,
                        public PylxCmnGetOptImpl<VelaGetOptions> {
 public:
  CVelaGetOptions() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaGetOptions& inner() { return inner_; }

  HRESULT put_AllowNative(VARIANT_BOOL b) override;
  HRESULT put_TermSupported(VARIANT_BOOL v) override { return Base::put_TermSupported(v); }
  HRESULT put_SuppressErrorProfile(VARIANT_BOOL v) override {
    return Base::put_SuppressErrorProfile(v);
  }
  HRESULT put_ApiProfileName(BSTR v) override { return Base::put_ApiProfileName(v); }
  HRESULT put_ErrorProfileName(BSTR v) override { return Base::put_ErrorProfileName(v); }
  HRESULT put_Operation(int32_t v) override { return Base::put_Operation(v); }
  HRESULT put_Selector(int32_t v) override { return Base::put_Selector(v); }
  HRESULT put_AnyTheme(VARIANT_BOOL v) override { return Base::put_AnyTheme(v); }
  HRESULT put_UseTheme(VARIANT_BOOL v) override { return Base::put_UseTheme(v); }
  HRESULT put_RetainTheme(VARIANT_BOOL v) override { return Base::put_RetainTheme(v); }
  HRESULT put_CloseTheme(VARIANT_BOOL v) override { return Base::put_CloseTheme(v); }
  HRESULT put_MsgId(VARIANT v) override { return Base::put_MsgId(v); }
  HRESULT put_CorrelId(VARIANT v) override { return Base::put_CorrelId(v); }
  HRESULT put_Theme(int32_t v) override { return Base::put_Theme(v); }
  HRESULT put_WaitInterval(int32_t v) override { return Base::put_WaitInterval(v); }
  HRESULT put_WaitIndefinite(VARIANT_BOOL v) override { return Base::put_WaitIndefinite(v); }
  HRESULT put_NoEms(VARIANT_BOOL v) override { return Base::put_NoEms(v); }
  HRESULT put_NoNotification(VARIANT_BOOL v) override { return Base::put_NoNotification(v); }
  HRESULT put_SubjectStyle(int32_t v) override { return Base::put_SubjectStyle(v); }
  HRESULT put_SyncpointDef(IVelaSyncpointDef* v) override { return Base::put_SyncpointDef(v); }
  HRESULT put_ILSData(IVelaILSData* data) override;
  // A copy of the definition's state at the time of the put.
  HRESULT put_SecurityDef(IVelaSecurityDef* definition) override;

 protected:
  using Base = PylxCmnGetOptImpl<VelaGetOptions>;
  VelaGetOptions& options() override { return inner_; }
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                  HRESULT* hr) override {
    return answerStreamState(id, flags, params, inner_, result, hr);
  }

 private:
  VelaGetOptions inner_;
};

class CVelaExceptionOptions : public com::ObjectRoot,
                              public com::Dispatch<IVelaExceptionOptions>,
                              public PylxCmnPutOptImpl<VelaExceptionOptions> {
 public:
  CVelaExceptionOptions() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaExceptionOptions& inner() { return inner_; }

  HRESULT put_ServiceName(BSTR name) override;
  HRESULT put_NewTheme(VARIANT_BOOL v) override { return Base::put_NewTheme(v); }
  HRESULT put_UseTheme(VARIANT_BOOL v) override { return Base::put_UseTheme(v); }
  HRESULT put_RetainTheme(VARIANT_BOOL v) override { return Base::put_RetainTheme(v); }
  HRESULT put_CloseTheme(VARIANT_BOOL v) override { return Base::put_CloseTheme(v); }
  HRESULT put_Theme(int32_t v) override { return Base::put_Theme(v); }
  HRESULT put_Selector(int32_t v) override { return Base::put_Selector(v); }
  HRESULT put_NoSyncAllowed(VARIANT_BOOL v) override { return Base::put_NoSyncAllowed(v); }
  HRESULT put_ApiProfileName(BSTR v) override { return Base::put_ApiProfileName(v); }
  HRESULT put_ErrorProfileName(BSTR v) override { return Base::put_ErrorProfileName(v); }
  HRESULT put_NoEms(VARIANT_BOOL v) override { return Base::put_NoEms(v); }
  HRESULT put_NoNotification(VARIANT_BOOL v) override { return Base::put_NoNotification(v); }
  HRESULT put_NoTransformation(VARIANT_BOOL v) override { return Base::put_NoTransformation(v); }
  HRESULT put_TermSupported(VARIANT_BOOL v) override { return Base::put_TermSupported(v); }
  HRESULT put_SuppressErrorProfile(VARIANT_BOOL v) override {
    return Base::put_SuppressErrorProfile(v);
  }
  HRESULT put_SyncpointDef(IVelaSyncpointDef* v) override { return Base::put_SyncpointDef(v); }
  HRESULT put_IncrementRetryCount(VARIANT_BOOL v) override {
    return Base::put_IncrementRetryCount(v);
  }

 protected:
  using Base = PylxCmnPutOptImpl<VelaExceptionOptions>;
  VelaExceptionOptions& options() override { return inner_; }
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                  HRESULT* hr) override {
    return answerStreamState(id, flags, params, inner_, result, hr);
  }

 private:
  VelaExceptionOptions inner_;
};

}  // namespace pylx
