// Bytes as scripts pass them: a record handed to Parse as an array of
// bytes, and Write's result read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "com/ptr.h"
#include "com/safearray.h"

namespace zemxhf_test {

// The record's bytes as a script hands them over: an array of bytes.
inline com::Variant bytesOf(const std::string& data) {
  com::Variant v;
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(data.size()));
  void* elements = nullptr;
  EXPECT_EQ(SafeArrayAccessData(v.parray, &elements), S_OK);
  std::copy(data.begin(), data.end(), static_cast<char*>(elements));
  SafeArrayUnaccessData(v.parray);
  return v;
}

// The bytes of a Write result (VT_VARIANT elements, one byte each).
inline std::string bytesIn(const com::Variant& v) {
  EXPECT_EQ(v.vt, VT_ARRAY | VT_VARIANT);
  std::string out;
  if (v.vt != (VT_ARRAY | VT_VARIANT)) return out;
  LONG upper = -1;
  SafeArrayGetUBound(v.parray, 1, &upper);
  for (LONG i = 0; i <= upper; ++i) {
    com::Variant element;
    SafeArrayGetElement(v.parray, &i, &element);
    EXPECT_EQ(element.vt, VT_I2);
    out += static_cast<char>(element.iVal);
  }
  return out;
}

}  // namespace zemxhf_test
