// Inner objects across the COM boundary: a new coclass object around an
// inner object (sharing its implementation), and an inner object read from
// an argument object's state.
#pragma once

#include <new>

#include "frame/interface_args.h"
#include "frame/trace.h"
#include "server/module.h"

namespace pylx {

struct AxHelper {
  // A new object of coclass C, filled by fill(C&) before it is handed out
  // through I (reference count 1, the caller's); *out is null on failure.
  template <class C, class I, class Fill>
  static HRESULT createAxObject(I** out, Fill&& fill) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* object = com::ComObject<C>::createRaw(module());
    if (!object) {
      PYLX_WARN("CreateInstance() failed");
      return E_OUTOFMEMORY;
    }
    object->AddRef();
    HRESULT hr = S_OK;
    try {
      hr = object->QueryInterface(I::typeInfo().iid, reinterpret_cast<void**>(out));
      if (FAILED(hr)) {
        PYLX_WARN("QueryInterface() failed");
      } else {
        fill(static_cast<C&>(*object));
      }
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    }
    object->Release();
    if (FAILED(hr) && *out) {
      (*out)->Release();
      *out = nullptr;
    }
    return hr;
  }

  // A new object of coclass C whose inner object is assigned from inner,
  // handed out through I (reference count 1, the caller's).
  template <class C, class I, class Inner>
  static HRESULT createAxObjectWithImpl(const Inner& inner, I** out) {
    return createAxObject<C>(out, [&](C& object) { object.inner() = inner; });
  }

  // The state of argument (which must answer I) loaded into target:
  // E_POINTER for null, E_INVALIDARG when it lacks I, else the failure of
  // the state get or of the load. target is a fresh object the caller then
  // hands on; on failure it may hold anything.
  template <class I, class Target>
  static HRESULT readArgument(IDispatch* argument, Target& target) {
    if (!argument) return E_POINTER;
    com::Ptr<I> typed;
    if (FAILED(argument->QueryInterface(I::typeInfo().iid, typed.putVoid())) || !typed)
      return E_INVALIDARG;
    com::Variant state;
    HRESULT hr = getState(typed.get(), &state);
    if (SUCCEEDED(hr)) hr = target.load(state);
    return hr;
  }
};

}  // namespace pylx
