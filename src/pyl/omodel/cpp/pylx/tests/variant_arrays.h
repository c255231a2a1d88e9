// Test helpers shared by the object API's and the COM server's state tests:
// the elements of a vector of VARIANTs, and a vector made of elements.
#pragma once

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace pylx_arrays
