#include "directory/directory_agent.h"

#include "frame/interface_args.h"
#include "frame/object_arguments.h"
#include "frame/trace.h"
#include "storage/storage_queue.h"

namespace pylx {

IUnknown* CVelaDirectoryAgent::findInterface(REFIID iid) {
  if (iid == IID_IVelaDirectoryAgent || iid == IID_IDispatch)
    return static_cast<IVelaDirectoryAgent*>(this);
  if (iid == IID_IVelaDirectoryAgent1) return com::TearOff<CVelaDirectoryAgent1>::create(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  return nullptr;
}

namespace {

HRESULT noRemote() {
  PYLX_WARN("No remote interface available.");
  return E_FAIL;
}

}  // namespace

HRESULT CVelaDirectoryAgent::get_Matches(VARIANT_BOOL* modified, int32_t* matches) {
  PYLX_TRACE_THIS("CVelaDirectoryAgent::get_Matches");
  return remote_ ? remote_->get_Matches(modified, matches) : noRemote();
}

HRESULT CVelaDirectoryAgent::Item(int32_t index, VARIANT_BOOL* modified, IVelaDirectoryItem** out) {
  PYLX_TRACE_THIS("CVelaDirectoryAgent::Item");
  return remote_ ? remote_->Item(index, modified, out) : noRemote();
}

HRESULT CVelaDirectoryAgent::DeleteItem(BSTR dn, BSTR userId, BSTR password) {
  PYLX_TRACE_THIS("CVelaDirectoryAgent::DeleteItem");
  return remote_ ? remote_->DeleteItem(dn, userId, password) : noRemote();
}

HRESULT CVelaDirectoryAgent::StoreItem(IDispatch* item, BSTR userId, BSTR password) {
  PYLX_TRACE_THIS("CVelaDirectoryAgent::StoreItem");
  return remote_ ? remote_->StoreItem(item, userId, password) : noRemote();
}

HRESULT CVelaDirectoryAgent::Lookup(IDispatch* session, BSTR start, BSTR name,
                                    VELADASEARCHTYPE type, VELADASEARCHOPTION option) {
  PYLX_TRACE_THIS("CVelaDirectoryAgent::Lookup");
  return guarded([&] {
    if (!session || !start || !name) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    com::Variant made;
    HRESULT hr = askSession(session, 96, made.put());
    if (FAILED(hr)) return hr;
    remote_.reset();
    hr = getInterfaceFromVariant(&made, IID_IVelaDirectoryAgent, remote_.putVoid(), false);
    if (FAILED(hr)) {
      PYLX_WARN("Failed to get interface from variant");
      return hr;
    }
    return remote_->Lookup(session, start, name, type, option);
  });
}

HRESULT CVelaDirectoryAgent::unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) {
  return resolveAliases(names, count, ids, {u"ClientLookup", u"BeLookup"}, 7);
}

IUnknown* CVelaDirectoryAgent1::findInterface(REFIID iid) {
  if (iid == IID_IVelaDirectoryAgent1) return static_cast<IVelaDirectoryAgent1*>(this);
  return nullptr;
}

HRESULT CVelaDirectoryAgent1::ClientLookup(IVelaClient1* client, BSTR start, BSTR name,
                                           int32_t type, int32_t option) {
  return owner().Lookup(client, start, name, static_cast<VELADASEARCHTYPE>(type),
                        static_cast<VELADASEARCHOPTION>(option));
}

HRESULT CVelaDirectoryAgent1::BeLookup(IVelaBusinessElement1* element, BSTR start, BSTR name,
                                       int32_t type, int32_t option) {
  return owner().Lookup(element, start, name, static_cast<VELADASEARCHTYPE>(type),
                        static_cast<VELADASEARCHOPTION>(option));
}

HRESULT CVelaDirectoryAgent1::get_Matches(VARIANT_BOOL* modified, int32_t* matches) {
  int32_t count = 0;
  HRESULT hr = owner().get_Matches(modified, &count);
  if (matches) *matches = count;
  return hr;
}

HRESULT CVelaDirectoryAgent1::Item(int32_t index, VARIANT_BOOL* modified,
                                   IVelaDirectoryItem1** out) {
  if (!out) return E_POINTER;
  com::Ptr<IVelaDirectoryItem> item;
  HRESULT hr = owner().Item(index, modified, item.put());
  if (FAILED(hr)) return hr;
  *out = nullptr;
  if (item) item->QueryInterface(IID_IVelaDirectoryItem1, reinterpret_cast<void**>(out));
  return hr;
}

}  // namespace pylx
