// Object arguments of the members that read another object's state: one
// required (a wrong kind is E_INVALIDARG), one optional in a VARIANT, one
// read and handed to a setter, and a state written back after a call.
#pragma once

#include <utility>

#include "frame/guarded.h"
#include "frame/stream_state.h"
#include "frame/trace.h"

namespace pylx {

// argument queried for I into typed: E_POINTER for null, E_INVALIDARG for
// an object without I.
template <class I>
HRESULT queryArgument(IUnknown* argument, com::Ptr<I>& typed) {
  if (!argument) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  if (FAILED(argument->QueryInterface(I::typeInfo().iid, typed.putVoid())) || !typed) {
    PYLX_WARN("QueryInterface() failed");
    return E_INVALIDARG;
  }
  return S_OK;
}

// The state of an object answering I read into target.
template <class I, class Target>
HRESULT readArgumentState(I* typed, Target& target) {
  HRESULT hr = getInnerOMObjectFromAxInterface<I>(typed, target);
  if (FAILED(hr)) PYLX_WARN("Failed to convert interface to object");
  return hr;
}

// An optional argument in a VARIANT: missing leaves target as it is; a value
// that holds no object answering I is E_INVALIDARG.
template <class I, class Target>
HRESULT readOptionalArgument(const VARIANT& value, Target& target) {
  com::Ptr<I> typed;
  HRESULT hr = getInterfaceFromVariant(&value, I::typeInfo().iid, typed.putVoid(), true);
  if (FAILED(hr)) {
    PYLX_WARN("Failed to get interface from variant");
    return hr;
  }
  return typed ? readArgumentState(typed.get(), target) : S_OK;
}

// An object argument answering I read into a fresh Value handed to set;
// nothing changes when it is refused.
template <class I, class Value, class Set>
HRESULT putObjectArgument(IUnknown* argument, Set&& set) {
  Value fresh;
  HRESULT hr = getInnerOMObjectFromAxInterface<I>(argument, fresh);
  if (FAILED(hr)) {
    PYLX_WARN("Failed to convert interface to object");
    return hr;
  }
  set(fresh);
  return S_OK;
}

// The results of a call (the short form of the state) written back.
template <class I, class Source>
HRESULT writeBack(const Source& source, I* typed) {
  HRESULT hr = setInnerOMObjectToAxInterface<I>(source, typed, 2);
  if (FAILED(hr)) PYLX_WARN("Failed to convert object to interface");
  return hr;
}

}  // namespace pylx
