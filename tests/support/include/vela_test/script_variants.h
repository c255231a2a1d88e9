// VARIANTs a script host may pass by mistake: a bare type, a script's
// variable (by reference, possibly null) and a byte matrix where a vector
// is wanted. For tests of programs that link the COM layer (com).
#pragma once

#include "com/ptr.h"
#include "com/safearray.h"

namespace vela_test {

inline com::Variant ofType(VARTYPE vt) {
  com::Variant v;
  v.vt = vt;
  return v;
}

inline com::Variant variableOf(com::Variant* to) {
  com::Variant v;
  v.vt = VT_BYREF | VT_VARIANT;
  v.pvarVal = to;
  return v;
}

// Three by two bytes.
inline com::Variant byteMatrix() {
  SAFEARRAYBOUND bounds[2] = {{3, 0}, {2, 0}};
  com::Variant v;
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = SafeArrayCreate(VT_UI1, 2, bounds);
  return v;
}

}  // namespace vela_test
