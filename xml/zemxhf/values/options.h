// The message option objects: create, write and convert options.
#pragma once

#include "server/module.h"
#include "zemphf/zem_msg_options.h"

namespace zemxhf {

class CZemMsgCreateOptions : public com::ObjectRoot, public com::Dispatch<IZemMsgCreateOptions> {
 public:
  CZemMsgCreateOptions();
  IUnknown* findInterface(REFIID iid);
  HRESULT put_Options(int32_t bits) override;
  HRESULT get_Options(int32_t* bits) override;
  // A view of this object's encoding that keeps the object alive.
  HRESULT put_Encoding(IDispatch* encoding) override;
  HRESULT get_Encoding(IZemEncoding** encoding) override;
  HRESULT put_NsUri(BSTR uri) override;
  HRESULT get_NsUri(BSTR* uri) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  ZemMsgCreateOptions options_;
};

class CZemMsgWriteOptions : public com::ObjectRoot, public com::Dispatch<IZemMsgWriteOptions> {
 public:
  CZemMsgWriteOptions();
  IUnknown* findInterface(REFIID iid);
  HRESULT put_Options(int32_t bits) override;
  HRESULT get_Options(int32_t* bits) override;
  HRESULT put_Encoding(IDispatch* encoding) override;
  HRESULT get_Encoding(IZemEncoding** encoding) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  ZemMsgWriteOptions options_;
};

class CZemMsgConvertOptions : public com::ObjectRoot, public com::Dispatch<IZemMsgConvertOptions> {
 public:
  CZemMsgConvertOptions();
  IUnknown* findInterface(REFIID iid);
  HRESULT put_Options(int32_t bits) override;
  HRESULT get_Options(int32_t* bits) override;
  HRESULT put_NsUri(BSTR uri) override;
  HRESULT get_NsUri(BSTR* uri) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  ZemMsgConvertOptions options_;
};

}  // namespace zemxhf
