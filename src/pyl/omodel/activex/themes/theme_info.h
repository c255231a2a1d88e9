// What a theme holds (workflow, retry count, confirm flags, end-to-end
// information, trailers, theme id), and the opaque end-to-end information.
#pragma once

#include "pylo/pylx_themes.h"
#include "server/module.h"

namespace pylx {

class CVelaEteInfo : public com::ObjectRoot, public com::Dispatch<IVelaEteInfo> {
 public:
  CVelaEteInfo() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  PylxEteInfo& inner() { return inner_; }

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  PylxEteInfo inner_;
};

class CVelaThemeInfo : public com::ObjectRoot, public com::Dispatch<IVelaThemeInfo> {
 public:
  CVelaThemeInfo() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  PylxThemeInfo& inner() { return inner_; }

  HRESULT put_Workflow(IDispatch* workflow) override;
  HRESULT get_Workflow(IVelaWorkflow** out) override;
  HRESULT put_RetryCount(int32_t value) override;
  HRESULT get_RetryCount(int32_t* out) override;
  HRESULT put_ConfirmFlags(VELACONFIRMFLAG value) override;
  HRESULT get_ConfirmFlags(VELACONFIRMFLAG* out) override;
  HRESULT put_EteInfo(IDispatch* info) override;
  HRESULT get_EteInfo(IVelaEteInfo** out) override;
  HRESULT put_Trailers(IDispatch* trailers) override;
  HRESULT get_Trailers(IVelaTrailerList** out) override;
  HRESULT put_ThemeId(VARIANT id) override;
  HRESULT get_ThemeId(VARIANT* out) override;
  HRESULT Clone(IVelaThemeInfo** out) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  PylxThemeInfo inner_;
};

}  // namespace pylx
