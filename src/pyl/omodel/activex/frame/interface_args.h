// Object arguments: the interface a VARIANT argument carries, and the state
// of an argument object read through DISPID 99.
#pragma once

#include "com/interfaces.h"
#include "com/variant.h"

namespace pylx {

// The reserved DISPID through which objects hand their state to each other.
inline constexpr DISPID kStateDispid = 99;

// The state of object through a property get of DISPID 99 into *state.
HRESULT getState(IDispatch* object, VARIANT* state);

// The state written into object through a property put of DISPID 99.
HRESULT putState(IDispatch* object, VARIANT& state);

}  // namespace pylx

// *out set to the interface iid of the object value carries (through one
// VT_BYREF|VT_VARIANT). A missing value (VT_EMPTY, VT_NULL, VT_ERROR or a
// null object) gives S_OK and null when optional, else E_INVALIDARG, as do
// other types and objects without iid.
HRESULT getInterfaceFromVariant(const VARIANT* value, const IID& iid, void** out, bool optional);

// The context of a global syncpoint: a VT_I4 value or a VT_DISPATCH or
// VT_UNKNOWN pointer taken whole (no reference added, never dereferenced);
// E_INVALIDARG and *context unchanged for any other type, by-reference
// forms included.
HRESULT extractGlobalSynContextFromVariant(VARIANT value, void** context);
