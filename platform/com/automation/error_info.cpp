// Error objects and the thread's slot for one.
#include "com/error_info.h"

#include <new>

#include "com/ptr.h"
#include "ref_counted.h"

namespace {

class ErrorObject final : public com::detail::CountedObject<ICreateErrorInfo, IID_ICreateErrorInfo>,
                          public IErrorInfo {
  using Counted = com::detail::CountedObject<ICreateErrorInfo, IID_ICreateErrorInfo>;

 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (out && iid == IID_IErrorInfo) {
      *out = static_cast<IErrorInfo*>(this);
      AddRef();
      return S_OK;
    }
    return Counted::QueryInterface(iid, out);
  }
  ULONG AddRef() override { return Counted::AddRef(); }
  ULONG Release() override { return Counted::Release(); }

  HRESULT SetGUID(REFGUID id) override {
    guid_ = id;
    return S_OK;
  }
  HRESULT SetSource(LPCOLESTR text) override { return set(source_, text); }
  HRESULT SetDescription(LPCOLESTR text) override { return set(description_, text); }
  HRESULT SetHelpFile(LPCOLESTR text) override { return set(helpFile_, text); }
  HRESULT SetHelpContext(DWORD context) override {
    helpContext_ = context;
    return S_OK;
  }

  HRESULT GetGUID(GUID* id) override {
    if (!id) return E_INVALIDARG;
    *id = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* out) override { return get(source_, out); }
  HRESULT GetDescription(BSTR* out) override { return get(description_, out); }
  HRESULT GetHelpFile(BSTR* out) override { return get(helpFile_, out); }
  HRESULT GetHelpContext(DWORD* out) override {
    if (!out) return E_INVALIDARG;
    *out = helpContext_;
    return S_OK;
  }

 private:
  static HRESULT set(com::Bstr& field, LPCOLESTR text) {
    if (!text) {
      field = com::Bstr();
      return S_OK;
    }
    BSTR copy = SysAllocString(text);
    if (!copy) return E_OUTOFMEMORY;
    field = com::Bstr::adopt(copy);
    return S_OK;
  }
  static HRESULT get(const com::Bstr& field, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = field.get() ? com::makeBstr(field.view()) : nullptr;
    return field.get() && !*out ? E_OUTOFMEMORY : S_OK;
  }

  GUID guid_ = GUID_NULL;
  com::Bstr source_, description_, helpFile_;
  DWORD helpContext_ = 0;
};

// The thread's error object; released when the thread ends.
struct Slot {
  IErrorInfo* info = nullptr;
  ~Slot() {
    if (info) info->Release();
  }
};
thread_local Slot slot;

}  // namespace

extern "C" {

HRESULT CreateErrorInfo(ICreateErrorInfo** out) {
  if (!out) return E_INVALIDARG;
  *out = new (std::nothrow) ErrorObject;
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  if (info) info->AddRef();
  IErrorInfo* old = slot.info;
  slot.info = info;
  if (old) old->Release();
  return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** out) {
  if (reserved != 0 || !out) return E_INVALIDARG;
  *out = slot.info;
  slot.info = nullptr;
  return *out ? S_OK : S_FALSE;
}

}  // extern "C"

namespace com {

HRESULT raiseError(HRESULT hr, const IID& iid, std::u16string_view source,
                   std::u16string_view description, std::u16string_view helpFile,
                   DWORD helpContext) {
  try {
    ICreateErrorInfo* raw = nullptr;
    if (FAILED(CreateErrorInfo(&raw))) return hr;
    auto create = Ptr<ICreateErrorInfo>::adopt(raw);
    create->SetGUID(iid);
    if (!source.empty()) create->SetSource(Bstr(source).get());
    create->SetDescription(Bstr(description).get());
    if (!helpFile.empty()) create->SetHelpFile(Bstr(helpFile).get());
    create->SetHelpContext(helpContext);
    Ptr<IErrorInfo> info;
    if (SUCCEEDED(create.query(IID_IErrorInfo, &info))) SetErrorInfo(0, info.get());
  } catch (...) {
  }
  return hr;
}

}  // namespace com
