// What both session classes answer beyond their interfaces: property gets
// of DISPID 95 (a storage queue of this session), 96 (a directory agent of
// it) and 97 (the connection handle, also by the exact name "Handle").
#pragma once

#include "directory/local_agent.h"
#include "storage/local_queue.h"
#include "storage/storage_queue.h"

namespace pylx {

inline constexpr DISPID kLocalQueueDispid = 95;
inline constexpr DISPID kLocalAgentDispid = 96;
inline constexpr DISPID kHandleDispid = 97;

// A new local object of type Local bound to session (held through holder)
// into result as VT_DISPATCH.
template <class Local, class I, class Session>
HRESULT giveLocalObject(IUnknown* holder, Session& session, VARIANT* result) {
  I* made = nullptr;
  HRESULT hr =
      AxHelper::createAxObject<Local>(&made, [&](Local& local) { local.bind(holder, &session); });
  if (FAILED(hr)) {
    PYLX_WARN("Failed to create ActiveX object");
    return hr;
  }
  VariantClear(result);
  result->vt = VT_DISPATCH;
  result->pdispVal = made;
  return S_OK;
}

template <class Session>
bool answerSessionHook(DISPID id, WORD flags, VARIANT* result, HRESULT* hr, IUnknown* holder,
                       Session& session) {
  if (!(flags & DISPATCH_PROPERTYGET)) return false;
  if (id != kLocalQueueDispid && id != kLocalAgentDispid && id != kHandleDispid) return false;
  *hr = guarded([&] {
    if (!result) return E_POINTER;
    if (id == kLocalQueueDispid) {
      PYLX_TRACE_FUNCTION("PylxContextImpl::createLocalQueue");
      return giveLocalObject<CLocalStorageQueue<Session>, IVelaStorageQueue>(holder, session,
                                                                             result);
    }
    if (id == kLocalAgentDispid) {
      PYLX_TRACE_FUNCTION("PylxContextImpl::createLocalAgent");
      return giveLocalObject<CLocalDirectoryAgent<Session>, IVelaDirectoryAgent>(holder, session,
                                                                                 result);
    }
    VariantClear(result);
    result->vt = VT_I4;
    result->lVal = static_cast<int32_t>(*session);
    return S_OK;
  });
  return true;
}

inline HRESULT resolveHandleName(LPOLESTR* names, UINT count, DISPID* ids) {
  return resolveAliases(names, count, ids, {u"Handle"}, kHandleDispid);
}

}  // namespace pylx
