// The common form of every numeric VARIANT value on its way from one type to
// another: an exact decimal (integers, CY, DECIMAL, plain numeric text) or a
// double (R4, R8, DATE, text with an exponent). Rounding is half to even.
#pragma once

#include <string>

#include "com/variant.h"

namespace com::detail {

struct Number {
  enum Kind { kExact, kReal } kind = kExact;
  __int128 mantissa = 0;  // kExact: mantissa / 10^scale
  int scale = 0;          // 0 to 28
  double real = 0;        // kReal
  // kReal read from text: the text rounded to a float once (a float made
  // from `real` would be rounded twice).
  bool singleFromText = false;
  float single = 0;
};

// The number a numeric, boolean or empty VARIANT holds (not by reference);
// DISP_E_TYPEMISMATCH for any other type.
HRESULT numberOf(const VARIANT& value, Number* out);
// The number in text: blanks around, a sign, digits with one point, an
// exponent; DISP_E_TYPEMISMATCH for anything else.
HRESULT parseNumber(std::u16string_view text, Number* out);
// The number as a VARIANT of the numeric type vt (VT_I1 to VT_UI8, VT_INT,
// VT_UINT, VT_R4, VT_R8, VT_DATE, VT_CY, VT_DECIMAL, VT_BOOL); out is
// written only on success. DISP_E_OVERFLOW when it does not fit.
HRESULT storeNumber(const Number& number, VARTYPE vt, VARIANT* out);
// The number as text, in the invariant form ("-12.5", "1E+20");
// DISP_E_OVERFLOW for NaN and the infinities, which that form has no
// words for (as no real target takes them), and out stays as it was.
HRESULT formatNumber(const Number& number, std::u16string* out);
bool isNumericType(VARTYPE vt);

}  // namespace com::detail
