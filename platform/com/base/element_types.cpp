/*
 * Holds the size of each array element type in one switch and derives the by-value type test from
 * it.
 */
#include "element_types.h"

namespace com::detail {

UINT elementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(void*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    case VT_DECIMAL:
      return sizeof(DECIMAL);
    default:
      return 0;
  }
}

// VT_EMPTY and VT_NULL are values although no array holds them; VT_VARIANT is the reverse, an
// element type but not a value type.
bool knownValueType(VARTYPE vt) {
  return vt == VT_EMPTY || vt == VT_NULL || (vt != VT_VARIANT && elementSize(vt) != 0);
}

}  // namespace com::detail
