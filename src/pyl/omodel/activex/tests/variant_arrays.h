// Arrays the tests hand in and the bytes they read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "com/ptr.h"
#include "com/safearray.h"

namespace pylx_test {

inline com::Variant boolOf(VARIANT_BOOL value) {
  com::Variant v;
  v.vt = VT_BOOL;
  v.boolVal = value;
  return v;
}

// A one-dimensional array of element type vt.
template <class T>
com::Variant arrayOf(VARTYPE vt, const std::vector<T>& values, LONG lower = 0) {
  com::Variant v;
  v.vt = VT_ARRAY | vt;
  v.parray = SafeArrayCreateVector(vt, lower, static_cast<ULONG>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    LONG index = lower + static_cast<LONG>(i);
    SafeArrayPutElement(v.parray, &index, &values[i]);
  }
  return v;
}

// The bytes of a VT_ARRAY|VT_UI1 vector or of a VT_ARRAY|VT_VARIANT array
// of numbers, as the server hands bytes out.
inline std::vector<uint8_t> bytesOf(const VARIANT& v) {
  std::vector<uint8_t> bytes;
  if (!(v.vt & VT_ARRAY) || !v.parray) return bytes;
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(v.parray, 1, &lower);
  SafeArrayGetUBound(v.parray, 1, &upper);
  for (LONG i = lower; i <= upper; ++i) {
    com::Variant element;
    if ((v.vt & VT_TYPEMASK) == VT_VARIANT) {
      SafeArrayGetElement(v.parray, &i, element.put());
    } else {
      uint8_t byte = 0;
      SafeArrayGetElement(v.parray, &i, &byte);
      element = com::Variant::ofI4(byte);
    }
    VariantChangeType(&element, &element, 0, VT_I4);
    bytes.push_back(static_cast<uint8_t>(element.lVal));
  }
  return bytes;
}

}  // namespace pylx_test
