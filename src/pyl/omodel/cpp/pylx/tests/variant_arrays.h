// Test helpers shared by the object API's and the COM server's state tests:
// the elements of a vector of VARIANTs, a vector made of elements, and two
// states compared.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "com/bstr.h"
#include "com/ptr.h"
#include "com/safearray.h"

namespace pylx_arrays {

// Copies of the elements, whatever the lower bound.
inline std::vector<com::Variant> elementsOf(const VARIANT& v) {
  std::vector<com::Variant> out;
  EXPECT_EQ(v.vt, VT_ARRAY | VT_VARIANT);
  if (v.vt != (VT_ARRAY | VT_VARIANT)) return out;
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(v.parray, 1, &lower);
  SafeArrayGetUBound(v.parray, 1, &upper);
  for (LONG i = lower; i <= upper; ++i) {
    com::Variant element;
    EXPECT_EQ(SafeArrayGetElement(v.parray, &i, element.put()), S_OK);
    out.push_back(element);
  }
  return out;
}

// A vector of copies of the elements with the given lower bound.
inline com::Variant vectorOf(const std::vector<com::Variant>& elements, LONG lower = 0) {
  com::Variant v;
  v.vt = VT_ARRAY | VT_VARIANT;
  v.parray = SafeArrayCreateVector(VT_VARIANT, lower, static_cast<ULONG>(elements.size()));
  for (size_t i = 0; i < elements.size(); ++i) {
    LONG index = lower + static_cast<LONG>(i);
    SafeArrayPutElement(v.parray, &index, &elements[i]);
  }
  return v;
}

// Two states are equal element by element (vectors by their bytes).
inline bool sameState(const VARIANT& a, const VARIANT& b) {
  std::vector<com::Variant> x = elementsOf(a), y = elementsOf(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].vt != y[i].vt) return false;
    switch (x[i].vt) {
      case VT_BSTR:
        if (com::compareBstr(x[i].bstrVal, y[i].bstrVal) != 0) return false;
        break;
      case VT_ARRAY | VT_UI1: {
        LONG ux = -1, uy = -1;
        SafeArrayGetUBound(x[i].parray, 1, &ux);
        SafeArrayGetUBound(y[i].parray, 1, &uy);
        if (ux != uy) return false;
        for (LONG j = 0; j <= ux; ++j) {
          uint8_t p = 0, q = 0;
          SafeArrayGetElement(x[i].parray, &j, &p);
          SafeArrayGetElement(y[i].parray, &j, &q);
          if (p != q) return false;
        }
        break;
      }
      default:
        if (x[i].ullVal != y[i].ullVal && x[i].vt != VT_BOOL) return false;
        if (x[i].vt == VT_BOOL && x[i].boolVal != y[i].boolVal) return false;
    }
  }
  return true;
}

}  // namespace pylx_arrays
