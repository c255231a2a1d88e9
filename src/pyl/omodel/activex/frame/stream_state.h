// DISPID 99 of the stream classes: a property get writes the inner object's
// full state, a property put replaces it from the argument; anything else
// is E_FAIL. Other DISPIDs go to the table.
#pragma once

#include "frame/ax_helper.h"
#include "frame/own_state.h"
#include "pylo/pylx_state.h"

namespace pylx {

template <class Inner>
bool answerStreamState(DISPID id, WORD flags, DISPPARAMS* params, Inner& inner, VARIANT* result,
                       HRESULT* hr) {
  if (id != kStateDispid) return false;
  if (flags & DISPATCH_PROPERTYGET) {
    *hr = result ? static_cast<HRESULT>(pylxWriteState(inner, 0, *result)) : E_POINTER;
  } else if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (!params || params->cArgs < 1 || !params->rgvarg) {
      *hr = E_INVALIDARG;
    } else {
      const VARIANT* state = &params->rgvarg[0];
      if (state->vt == (VT_BYREF | VT_VARIANT) && state->pvarVal) state = state->pvarVal;
      *hr = static_cast<HRESULT>(pylxReadState(inner, *state));
    }
  } else {
    *hr = E_FAIL;
  }
  return true;
}

// The state of an argument object answering I read into target (a fresh
// object the caller hands on only on success): E_POINTER for null, the
// failure of QueryInterface, of the state get or of the read.
template <class I, class Inner>
HRESULT getInnerOMObjectFromAxInterface(IUnknown* argument, Inner& target) {
  PYLX_TRACE_FUNCTION("AxHelper::getInnerOMObjectFromAxInterface");
  PYLX_TRACE_ARGS(args << "AxIntf=" << static_cast<const void*>(argument) << "; ");
  if (!argument) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  com::Ptr<I> typed;
  HRESULT hr = argument->QueryInterface(I::typeInfo().iid, typed.putVoid());
  if (FAILED(hr)) {
    PYLX_WARN("QueryInterface() failed");
    return hr;
  }
  if constexpr (kCopiesState<Inner>) {
    if (const Inner* own = ownInner<Inner>(typed.get())) {
      hr = static_cast<HRESULT>(pylxCopyState(*own, 0, target));
      if (FAILED(hr)) PYLX_WARN("Failed to read object");
      return hr;
    }
  }
  com::Variant state;
  hr = getState(typed.get(), &state);
  if (FAILED(hr)) {
    PYLX_WARN("Failed to get property");
    return hr;
  }
  hr = static_cast<HRESULT>(pylxReadState(target, state));
  if (FAILED(hr)) PYLX_WARN("Failed to read object");
  return hr;
}

// Writes source's state of the given version (2: the results of a session
// call only) into the object answering I, through its DISPID 99 put.
template <class I, class Inner>
HRESULT setInnerOMObjectToAxInterface(const Inner& source, IUnknown* target, unsigned version) {
  PYLX_TRACE_FUNCTION("AxHelper::setInnerOMObjectToAxInterface");
  PYLX_TRACE_ARGS(args << "AxIntf=" << static_cast<const void*>(target) << "; ");
  if (!target) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  com::Ptr<I> typed;
  HRESULT hr = target->QueryInterface(I::typeInfo().iid, typed.putVoid());
  if (FAILED(hr)) {
    PYLX_WARN("QueryInterface() failed");
    return hr;
  }
  if constexpr (kCopiesState<Inner>) {
    if (Inner* own = ownInner<Inner>(typed.get())) {
      hr = static_cast<HRESULT>(pylxCopyState(source, version, *own));
      if (FAILED(hr)) PYLX_WARN("Failed to hand the state back to the object");
      return hr;
    }
  }
  com::Variant state;
  hr = static_cast<HRESULT>(pylxWriteState(source, version, state));
  if (FAILED(hr)) {
    PYLX_WARN("Failed to write object");
    return hr;
  }
  hr = putState(typed.get(), state);
  if (FAILED(hr)) PYLX_WARN("Failed to hand the state back to the object");
  return hr;
}

}  // namespace pylx
