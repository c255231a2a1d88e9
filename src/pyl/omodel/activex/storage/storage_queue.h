// The storage queue a script creates: it asks the session it is opened
// through for a queue of that session (DISPID 95) and forwards to it.
#pragma once

#include "com/ptr.h"
#include "server/module.h"

namespace pylx {

class CVelaStorageQueue : public com::ObjectRoot,
                          public com::Dispatch<IVelaStorageQueue>,
                          public com::SupportErrorInfo {
 public:
  CVelaStorageQueue() : com::SupportErrorInfo(VELAXLib::coclass::VelaStorageQueue()) {}
  IUnknown* findInterface(REFIID iid);

  HRESULT get_IsOpen(VARIANT_BOOL* out) override;
  HRESULT Close() override;
  HRESULT Store(IDispatch* storable, VARIANT options) override;
  HRESULT Retrieve(VARIANT options, IVelaStorable** out) override;
  HRESULT Open(IDispatch* session, BSTR name, int32_t options, BSTR model) override;

 protected:
  // "ClientOpen" and "BeOpen", the old names, are Open.
  HRESULT unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) override;

 private:
  com::Ptr<IVelaStorageQueue> remote_;
};

class CVelaStorageQueue1 : public com::TearOffRoot<CVelaStorageQueue>,
                           public com::Dispatch<IVelaStorageQueue1> {
 public:
  IUnknown* findInterface(REFIID iid);
  HRESULT ClientOpen(IVelaClient1* client, BSTR name, int32_t options, BSTR model) override {
    return owner().Open(client, name, options, model);
  }
  HRESULT BeOpen(IVelaBusinessElement1* element, BSTR name, int32_t options, BSTR model) override {
    return owner().Open(element, name, options, model);
  }
  HRESULT get_IsOpen(VARIANT_BOOL* out) override { return owner().get_IsOpen(out); }
  HRESULT Close() override { return owner().Close(); }
  HRESULT Store(IVelaStorable* storable, VARIANT options) override {
    return owner().Store(storable, options);
  }
  HRESULT Retrieve(VARIANT options, IVelaStorable** out) override {
    return owner().Retrieve(options, out);
  }
};

// Names that only unknownNamesHook knows, given `id` when every unknown
// name is one of them (a case-sensitive match); else DISP_E_UNKNOWNNAME.
HRESULT resolveAliases(LPOLESTR* names, UINT count, DISPID* ids,
                       std::initializer_list<std::u16string_view> aliases, DISPID id);

// A new object of a session through its hidden DISPID (95 queue, 96 agent)
// into *made: E_INVALIDARG unless session is a client or business element.
HRESULT askSession(IDispatch* session, DISPID hidden, VARIANT* made);

}  // namespace pylx
