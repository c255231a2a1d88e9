// Making number values and reading results in the number tests.
#pragma once
#include <string>

#include "core/tests/test_support.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"

template <typename T, typename V>
ZemDcObjectRef num(V value) {
  return ZemDcObjectRef(
      zemDcCreate<T>(VobFastHeapRef(), static_cast<typename T::ValueType>(value)));
}

inline ZemDcObjectRef dbl(double value) {
  return zemDcCreate<ZemDcDouble>(VobFastHeapRef(), value);
}
inline ZemDcObjectRef flt(float value) { return zemDcCreate<ZemDcFloat>(VobFastHeapRef(), value); }

template <typename T>
ZemDcObjectRef textNum(const char* text) {
  VobRc rc;
  ZemDcObjectRef made = zemDcCreate<T>(VobFastHeapRef(), rc, VobUniString(text), false);
  EXPECT_FALSE(rc.isError()) << text << ": " << rc.getMsg();
  return made;
}

// "Type(text)" of a result, or "!" and the message of a failure.
inline std::string outcome(const ZemDcObjectRef& made, const VobRc& rc) {
  if (!made) return std::string("!") + (rc.getMsg() ? rc.getMsg() : "");
  return zemDcTraceForm(*made);
}
