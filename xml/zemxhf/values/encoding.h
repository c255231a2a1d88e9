// The encoding object (IZemEncoding over IZemEncoding1, one pointer) and
// the conversion of a message call's encoding argument.
#pragma once

#include "frame/helper.h"
#include "zemutil/encoding.h"

namespace zemxhf {

class CZemEncoding : public com::ObjectRoot, public com::Dispatch<IZemEncoding> {
 public:
  CZemEncoding();
  IUnknown* findInterface(REFIID iid);
  void makeOwned(ZemEncoding& encoding, IUnknown* owner) { encoding_.makeOwned(encoding, owner); }
  void setValue(const ZemEncoding& encoding) { encoding_.get() = encoding; }

  HRESULT get_CodePage(BSTR* name) override;
  HRESULT put_CodePage(BSTR name) override;
  HRESULT get_IsNativeCodePage(VARIANT_BOOL* flag) override;
  HRESULT get_IsDefaultCodePage(VARIANT_BOOL* flag) override;
  HRESULT get_ByteOrder(int32_t* order) override;
  HRESULT put_ByteOrder(int32_t order) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  OwnedValue<ZemEncoding> encoding_;
};

// ZemAxEncoding::extract: nothing (default), a code page name, or an
// encoding object; E_INVALIDARG and no change for anything else, a name
// included that the encoding cannot hold whole.
HRESULT extractEncoding(const VARIANT& argument, ZemEncoding& encoding);

}  // namespace zemxhf
