/*
 * Lets a script-created storage queue work on a session it learns about at Open. Open asks the
 * session object for a queue through a hidden property, keeps that queue in remote_, and the other
 * methods forward to it. While remote_ is empty, get_IsOpen answers false and Close, Store and
 * Retrieve fail with E_FAIL. A successful Close empties remote_ again, so the object can be opened
 * anew, also on another session. The obsolete interface is a tear-off whose calls end in the same
 * methods.
 */
#include "storage/storage_queue.h"

#include <algorithm>

#include "frame/interface_args.h"
#include "frame/object_arguments.h"
#include "frame/trace.h"

namespace pylx {

HRESULT resolveAliases(LPOLESTR* names, UINT count, DISPID* ids,
                       std::initializer_list<std::u16string_view> aliases, DISPID id) {
  if (!names || !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) {
    // Names that already have an id keep it; just the unknown ones are checked.
    if (ids[i] != DISPID_UNKNOWN) continue;
    const std::u16string_view name = names[i] ? std::u16string_view(names[i]) : u"";
    if (std::find(aliases.begin(), aliases.end(), name) == aliases.end()) return DISP_E_UNKNOWNNAME;
  }
  // Ids are written after all names have passed, so a failed request leaves the array as it was:
  // "ClientOpen" together with "Other" gives DISP_E_UNKNOWNNAME and neither gets an id.
  for (UINT i = 0; i < count; ++i)
    if (ids[i] == DISPID_UNKNOWN) ids[i] = id;
  return S_OK;
}

HRESULT askSession(IDispatch* session, DISPID hidden, VARIANT* made) {
  com::Ptr<IDispatch> typed;
  // The client interface is tried first, so a business element passes through the trace line below
  // on its normal way. Failing here is no error yet.
  if (FAILED(session->QueryInterface(IID_IVelaClient, typed.putVoid())) || !typed) {
    PYLX_TRACE_LINE("!!! - %s\n", "Failed to extract client");
    if (FAILED(session->QueryInterface(IID_IVelaBusinessElement, typed.putVoid())) || !typed) {
      PYLX_WARN("Failed to extract element");
      return E_INVALIDARG;
    }
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // On success the new object arrives in *made as a VT_DISPATCH variant, which the caller has to
  // release.
  HRESULT hr = typed->Invoke(hidden, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                             made, nullptr, nullptr);
  if (FAILED(hr))
    PYLX_TRACE_LINE("### Warning - Failed to get pointer to remote interface: 0x%08x\n",
                    static_cast<unsigned>(hr));
  return hr;
}

IUnknown* CVelaStorageQueue::findInterface(REFIID iid) {
  if (iid == IID_IVelaStorageQueue || iid == IID_IDispatch)
    return static_cast<IVelaStorageQueue*>(this);
  if (iid == IID_IVelaStorageQueue1) return com::TearOff<CVelaStorageQueue1>::create(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  return nullptr;
}

HRESULT CVelaStorageQueue::get_IsOpen(VARIANT_BOOL* out) {
  PYLX_TRACE_THIS("CVelaStorageQueue::get_IsOpen");
  if (!out) return E_POINTER;
  if (!remote_) {
    *out = VARIANT_FALSE;
    return S_OK;
  }
  return remote_->get_IsOpen(out);
}

HRESULT CVelaStorageQueue::Close() {
  PYLX_TRACE_THIS("CVelaStorageQueue::Close");
  if (!remote_) return E_FAIL;
  HRESULT hr = remote_->Close();
  // Dropped on success alone: after a failed Close the queue is still held, and the caller can try
  // again.
  if (SUCCEEDED(hr)) remote_.reset();
  return hr;
}

HRESULT CVelaStorageQueue::Store(IDispatch* storable, VARIANT options) {
  PYLX_TRACE_THIS("CVelaStorageQueue::Store");
  return remote_ ? remote_->Store(storable, options) : E_FAIL;
}

HRESULT CVelaStorageQueue::Retrieve(VARIANT options, IVelaStorable** out) {
  PYLX_TRACE_THIS("CVelaStorageQueue::Retrieve");
  return remote_ ? remote_->Retrieve(options, out) : E_FAIL;
}

// An open queue passes the call on; otherwise a new queue of the session
// given replaces the one held.
HRESULT CVelaStorageQueue::Open(IDispatch* session, BSTR name, int32_t options, BSTR model) {
  PYLX_TRACE_MEMBER("CVelaStorageQueue::Open", PYLX_ARG("options", options));
  return guarded([&] {
    if (!session || !name) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    VARIANT_BOOL open = VARIANT_FALSE;
    // A queue that is still open is not replaced. Its Open ignores the session argument and works
    // on the session it was bound to when made.
    if (remote_ && SUCCEEDED(remote_->get_IsOpen(&open)) && open == VARIANT_TRUE)
      return remote_->Open(session, name, options, model);
    com::Variant made;
    HRESULT hr = askSession(session, 95, made.put());
    if (FAILED(hr)) return hr;
    // The old queue goes only once the session has delivered a new one, so a failing askSession
    // leaves the held queue in place.
    remote_.reset();
    hr = getInterfaceFromVariant(&made, IID_IVelaStorageQueue, remote_.putVoid(), false);
    if (FAILED(hr)) {
      PYLX_WARN("Failed to get interface from variant");
      return hr;
    }
    // If this fails, remote_ stays set but not open, and the next Open asks the session for a
    // fresh queue.
    return remote_->Open(session, name, options, model);
  });
}

HRESULT CVelaStorageQueue::unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) {
  // Both old names take the same four arguments in the same order as Open, so giving them its id
  // is enough.
  return resolveAliases(names, count, ids, {u"ClientOpen", u"BeOpen"}, 7);
}

IUnknown* CVelaStorageQueue1::findInterface(REFIID iid) {
  if (iid == IID_IVelaStorageQueue1) return static_cast<IVelaStorageQueue1*>(this);
  return nullptr;
}

}  // namespace pylx
