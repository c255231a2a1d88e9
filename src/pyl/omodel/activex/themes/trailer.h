// One persistent trailer of a theme.
#pragma once

#include "pylo/pylx_themes.h"
#include "server/module.h"

namespace pylx {

class CVelaTrailer : public com::ObjectRoot, public com::Dispatch<IVelaTrailer> {
 public:
  CVelaTrailer() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  PylxTrailer& inner() { return inner_; }

  HRESULT put_Type(VELAILSTYPE value) override;
  HRESULT get_Type(VELAILSTYPE* out) override;
  HRESULT put_Method(int32_t value) override;
  HRESULT get_Method(int32_t* out) override;
  HRESULT put_Data(VARIANT data) override;
  HRESULT get_Data(VARIANT* out) override;
  HRESULT get_DataAsString(BSTR* out) override;
  HRESULT Clone(IVelaTrailer** out) override;
  HRESULT get__Handle(int32_t* out) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  PylxTrailer inner_;
};

}  // namespace pylx
