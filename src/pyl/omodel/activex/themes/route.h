// One hop of a workflow.
#pragma once

#include "pylo/pylx_themes.h"
#include "server/module.h"

namespace pylx {

class CVelaRoute : public com::ObjectRoot, public com::Dispatch<IVelaRoute> {
 public:
  CVelaRoute() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  PylxRoute& inner() { return inner_; }

  HRESULT put_Type(VELAAPPTYPE value) override;
  HRESULT get_Type(VELAAPPTYPE* out) override;
  HRESULT put_Flags(int32_t value) override;
  HRESULT get_Flags(int32_t* out) override;
  HRESULT put_TargetQueue(BSTR text) override;
  HRESULT get_TargetQueue(BSTR* out) override;
  HRESULT put_TargetElement(BSTR text) override;
  HRESULT get_TargetElement(BSTR* out) override;
  HRESULT put_TargetComponent(BSTR text) override;
  HRESULT get_TargetComponent(BSTR* out) override;
  HRESULT put_TargetCodePage(BSTR text) override;
  HRESULT get_TargetCodePage(BSTR* out) override;
  HRESULT put_SourceService(BSTR text) override;
  HRESULT get_SourceService(BSTR* out) override;
  HRESULT put_SourceFlow(BSTR text) override;
  HRESULT get_SourceFlow(BSTR* out) override;
  HRESULT put_SourceOperation(BSTR text) override;
  HRESULT get_SourceOperation(BSTR* out) override;
  HRESULT Clone(IVelaRoute** out) override;
  HRESULT get__Handle(int32_t* out) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  PylxRoute inner_;
};

}  // namespace pylx
