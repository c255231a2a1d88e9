/*
 * Carries object arguments across the COM boundary in two ways. The state pair goes through
 * IDispatch::Invoke on one reserved DISPID, while the other two functions take a pointer out of a
 * VARIANT: the first by QueryInterface, with a reference the caller must release, the second as a
 * bare value.
 */
#include "frame/interface_args.h"

#include "frame/trace.h"

namespace pylx {

HRESULT getState(IDispatch* object, VARIANT* state) {
  if (!object) return E_POINTER;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // *state is initialised without being cleared, so it must own nothing on entry or that value
  // leaks.
  VariantInit(state);
  return object->Invoke(kStateDispid, IID_NULL, 0x400, DISPATCH_PROPERTYGET, &none, state, nullptr,
                        nullptr);
}

HRESULT putState(IDispatch* object, VARIANT& state) {
  if (!object) return E_POINTER;
  // A property put has to name its value DISPID_PROPERTYPUT; standard Invoke implementations
  // refuse it otherwise.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&state, &named, 1, 1};
  return object->Invoke(kStateDispid, IID_NULL, 0x400, DISPATCH_PROPERTYPUT, &params, nullptr,
                        nullptr, nullptr);
}

}  // namespace pylx

HRESULT getInterfaceFromVariant(const VARIANT* value, const IID& iid, void** out, bool optional) {
  PYLX_TRACE_FUNCTION("getInterfaceFromVariant");
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!value) return optional ? S_OK : E_INVALIDARG;
  if (value->vt == (VT_BYREF | VT_VARIANT)) {
    if (!value->pvarVal) return optional ? S_OK : E_INVALIDARG;
    value = value->pvarVal;
  }
  IUnknown* object = nullptr;
  switch (value->vt) {
    case VT_EMPTY:
    case VT_NULL:
    // Automation passes an omitted optional argument as VT_ERROR.
    case VT_ERROR:
      break;
    case VT_DISPATCH:
      object = value->pdispVal;
      break;
    case VT_UNKNOWN:
      object = value->punkVal;
      break;
    case VT_BYREF | VT_DISPATCH:
      object = value->ppdispVal ? *value->ppdispVal : nullptr;
      break;
    case VT_BYREF | VT_UNKNOWN:
      object = value->ppunkVal ? *value->ppunkVal : nullptr;
      break;
    default:
      return E_INVALIDARG;
  }
  if (!object) return optional ? S_OK : E_INVALIDARG;
  if (FAILED(object->QueryInterface(iid, out))) {
    *out = nullptr;
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT extractGlobalSynContextFromVariant(VARIANT value, void** context) {
  PYLX_TRACE_FUNCTION("extractGlobalSynContextFromVariant");
  if (!context) return E_POINTER;
  switch (value.vt) {
    // The step through uint32_t prevents sign extension where pointers have 64 bits: -1 becomes
    // 0xFFFFFFFF.
    case VT_I4:
      *context = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(value.lVal)));
      return S_OK;
    case VT_DISPATCH:
      *context = value.pdispVal;
      return S_OK;
    case VT_UNKNOWN:
      *context = value.punkVal;
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}
