// Small pieces every getter of the value classes shares.
#pragma once

#include "com/server.h"

namespace zemxhf {

inline VARIANT_BOOL vbool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// *out = value, or E_POINTER for a null out.
template <class T, class U>
HRESULT give(T* out, U value) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(value);
  return S_OK;
}

// The variant a VT_BYREF|VT_VARIANT argument refers to (one level), else itself.
inline const VARIANT& dereferenced(const VARIANT& value) {
  return value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal ? *value.pvarVal : value;
}

}  // namespace zemxhf
