// The qualified-name object.
#pragma once

#include "server/module.h"
#include "zemphf/zem_qname.h"

namespace zemxhf {

class CZemQName : public com::ObjectRoot, public com::Dispatch<IZemQName> {
 public:
  CZemQName();
  IUnknown* findInterface(REFIID iid);
  void setValue(const ZemQName& name) { name_ = name; }

  HRESULT put_Name(BSTR text) override;
  HRESULT get_Name(BSTR* text) override;
  HRESULT put_NsUri(BSTR text) override;
  HRESULT get_NsUri(BSTR* text) override;
  HRESULT put_NsPrefix(BSTR text) override;
  HRESULT get_NsPrefix(BSTR* text) override;
  HRESULT put_LocalPart(BSTR text) override;
  HRESULT get_LocalPart(BSTR* text) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  ZemQName name_;
};

}  // namespace zemxhf
