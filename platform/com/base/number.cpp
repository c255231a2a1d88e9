/*
 * Converts VARIANT scalars and text by way of Number, which is either exact, a 128-bit mantissa
 * divided by a power of ten, or a double. numberOf and parseNumber fill a Number, and storeNumber
 * and formatNumber turn it into the wanted type or into text. Integers, currency, DECIMAL and
 * plain decimal text enter in exact form, so rounding is left to the step that knows the target.
 * The store functions build a local VARIANT and assign it only after the range checks pass, so a
 * failure leaves the target unchanged.
 */
#include "number.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "oslayer/c_locale.h"

namespace com::detail {

namespace {

using Int128 = __int128;
constexpr int kMaxScale = 28;
constexpr int kDoubleDigits = 15;  // significant digits a double gives a DECIMAL
constexpr size_t kMaxTextLength = 400;
const Int128 kDecimalLimit = Int128{1} << 96;  // DECIMAL mantissas are below 2^96

// n may be at most 38: 10^38 is the largest power of ten an Int128 holds.
Int128 powerOfTen(int n) {
  Int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// mantissa / 10^digits, half to even.
Int128 divideRounded(Int128 mantissa, int digits) {
  if (digits <= 0) return mantissa;
  const Int128 p = powerOfTen(digits);
  Int128 q = mantissa / p;
  const Int128 r = mantissa % p;
  const Int128 twice = (r < 0 ? -r : r) * 2;
  // The quotient was cut toward zero, so rounding moves it away from zero by one. With one digit
  // dropped, 25 gives 2, 35 gives 4 and -25 gives -2.
  if (twice > p || (twice == p && (q % 2 != 0))) q += mantissa < 0 ? -1 : 1;
  return q;
}

// The integer value, rounded; false when it cannot be a 128-bit integer.
bool roundedInteger(const Number& n, Int128* out) {
  if (n.kind == Number::kExact) {
    *out = divideRounded(n.mantissa, n.scale);
    return true;
  }
  // An Int128 holds up to about 1.7e38; converting a larger double, an infinity or a NaN would be
  // undefined.
  if (!std::isfinite(n.real) || std::fabs(n.real) >= 1e38) return false;
  *out = static_cast<Int128>(std::nearbyint(n.real));
  return true;
}

// The integer in decimal, with a '-' when negative; the count of characters.
int decimalDigits(Int128 value, char* out, size_t size) {
  Int128 magnitude = value < 0 ? -value : value;
  char reversed[48];
  int count = 0;
  // A do loop, so that zero still yields one digit.
  do {
    reversed[count++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  int length = 0;
  if (value < 0) out[length++] = '-';
  while (count > 0 && static_cast<size_t>(length) + 1 < size) out[length++] = reversed[--count];
  out[length] = '\0';
  return length;
}

// mantissa "e-" scale: the exact number as text, which strtod and strtof
// round once, where dividing in floating point would round twice.
struct ExactText {
  char text[48];
  explicit ExactText(const Number& n) {
    // Mantissa 12345 with scale 2 becomes "12345e-2".
    const int length = decimalDigits(n.mantissa, text, sizeof text);
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "e-%d", n.scale);
  }
};

// True when the value is a whole number that a type with this many mantissa bits holds exactly, so
// a plain cast loses nothing and the text route can be skipped.
bool exactInteger(const Number& n, int bits) {
  const Int128 limit = Int128{1} << bits;
  return n.scale == 0 && n.mantissa < limit && n.mantissa > -limit;
}

double realOf(const Number& n) {
  if (n.kind == Number::kReal) return n.real;
  if (exactInteger(n, 53)) return static_cast<double>(n.mantissa);
  return osl::cStrtod(ExactText(n).text, nullptr);
}

float singleOf(const Number& n) {
  // Text that was parsed as a real has its own float value; narrowing the double instead would
  // round twice.
  if (n.kind == Number::kReal) return n.singleFromText ? n.single : static_cast<float>(n.real);
  if (exactInteger(n, 24)) return static_cast<float>(n.mantissa);
  return osl::cStrtof(ExactText(n).text, nullptr);
}

// The exact form of a double with 15 significant digits, as the platform
// converts a double to DECIMAL; false for infinity, NaN and magnitudes no
// DECIMAL holds.
bool exactOf(const Number& n, Number* out) {
  if (n.kind == Number::kExact) {
    *out = n;
    return true;
  }
  if (!std::isfinite(n.real)) return false;
  char text[40];
  // One digit before the point and 14 after make 15. The loop below keeps digits only, so whatever
  // the locale prints as its decimal point is passed over.
  std::snprintf(text, sizeof text, "%.14e", n.real);
  // d.dddddddddddddde±x
  Int128 mantissa = 0;
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
  const int exponent = std::atoi(p + 1);
  // The 15 digits are read as one integer, which already accounts for 14 decimals. For 0.1 the
  // mantissa is 10^14 and the exponent -1, so the scale is 15; stripping zeros below leaves 1 with
  // scale 1.
  int scale = 14 - exponent;
  if (scale < 0) {
    // 15 digits times 10^15 or more is past every DECIMAL (below 7.93e28).
    if (-scale > kDoubleDigits - 1) return false;
    mantissa *= powerOfTen(-scale);
    scale = 0;
  } else if (scale > kMaxScale) {
    // Dropping more digits than there are leaves nothing to round up.
    const int dropped = scale - kMaxScale;
    mantissa = dropped > kDoubleDigits ? 0 : divideRounded(mantissa, dropped);
    scale = kMaxScale;
  }
  // Gives the shortest form, so 2.5 is stored as 25 with scale 1.
  while (scale > 0 && mantissa % 10 == 0) {
    mantissa /= 10;
    --scale;
  }
  out->kind = Number::kExact;
  out->mantissa = negative ? -mantissa : mantissa;
  out->scale = scale;
  return true;
}

template <typename T>
bool fits(Int128 v) {
  return v >= static_cast<Int128>(std::numeric_limits<T>::min()) &&
         v <= static_cast<Int128>(std::numeric_limits<T>::max());
}

HRESULT storeInteger(const Number& n, VARTYPE vt, VARIANT* out) {
  Int128 v;
  if (!roundedInteger(n, &v)) return DISP_E_OVERFLOW;
  VARIANT r{};
  r.vt = vt;
  switch (vt) {
    case VT_I1:
      if (!fits<int8_t>(v)) return DISP_E_OVERFLOW;
      r.cVal = static_cast<char>(v);
      break;
    case VT_UI1:
      if (!fits<uint8_t>(v)) return DISP_E_OVERFLOW;
      r.bVal = static_cast<uint8_t>(v);
      break;
    case VT_I2:
      if (!fits<int16_t>(v)) return DISP_E_OVERFLOW;
      r.iVal = static_cast<int16_t>(v);
      break;
    case VT_UI2:
      if (!fits<uint16_t>(v)) return DISP_E_OVERFLOW;
      r.uiVal = static_cast<uint16_t>(v);
      break;
    case VT_I4:
    case VT_INT:
      if (!fits<int32_t>(v)) return DISP_E_OVERFLOW;
      r.lVal = static_cast<int32_t>(v);
      break;
    case VT_UI4:
    case VT_UINT:
      if (!fits<uint32_t>(v)) return DISP_E_OVERFLOW;
      r.ulVal = static_cast<uint32_t>(v);
      break;
    case VT_I8:
      if (!fits<int64_t>(v)) return DISP_E_OVERFLOW;
      r.llVal = static_cast<int64_t>(v);
      break;
    case VT_UI8:
      if (!fits<uint64_t>(v)) return DISP_E_OVERFLOW;
      r.ullVal = static_cast<uint64_t>(v);
      break;
    default:
      return DISP_E_TYPEMISMATCH;
  }
  *out = r;
  return S_OK;
}

HRESULT storeCurrency(const Number& n, VARIANT* out) {
  Int128 v;
  if (n.kind == Number::kExact) {
    // Currency counts ten-thousandths: 1.25 is 125 with scale 2, so it is multiplied by 100 to
    // give 12500. Digits past the fourth decimal are rounded half to even.
    v = n.scale <= 4 ? n.mantissa * powerOfTen(4 - n.scale)
                     : divideRounded(n.mantissa, n.scale - 4);
  } else {
    // Currency ends near 9.22e14, so nothing above 1e15 could fit, and below it the product
    // converts to Int128 without overflow. The exact limit is checked by fits.
    if (!std::isfinite(n.real) || std::fabs(n.real) > 1e15) return DISP_E_OVERFLOW;
    v = static_cast<Int128>(std::nearbyint(n.real * 10000.0));
  }
  if (!fits<int64_t>(v)) return DISP_E_OVERFLOW;
  VARIANT r{};
  r.vt = VT_CY;
  r.cyVal.int64 = static_cast<int64_t>(v);
  *out = r;
  return S_OK;
}

HRESULT storeDecimal(const Number& n, VARIANT* out) {
  Number e;
  if (!exactOf(n, &e)) return DISP_E_OVERFLOW;
  Int128 magnitude = e.mantissa < 0 ? -e.mantissa : e.mantissa;
  int scale = e.scale;
  // Parsed text can carry 29 digits, which may exceed 2^96. Decimals are then given up one at a
  // time: 29 nines with scale 28 become 10^28 with scale 27, which is 10.
  while (magnitude >= kDecimalLimit && scale > 0) {
    magnitude = divideRounded(magnitude, 1);
    --scale;
  }
  // No decimals are left to drop, so the whole part itself is too large.
  if (magnitude >= kDecimalLimit) return DISP_E_OVERFLOW;
  VARIANT r{};
  r.decVal.scale = static_cast<BYTE>(scale);
  r.decVal.sign = e.mantissa < 0 ? DECIMAL_NEG : 0;
  r.decVal.Hi32 = static_cast<uint32_t>(magnitude >> 64);
  r.decVal.Lo64 = static_cast<uint64_t>(magnitude);
  // Set last, because decVal shares its storage with vt.
  r.vt = VT_DECIMAL;
  *out = r;
  return S_OK;
}

HRESULT storeReal(const Number& n, VARTYPE vt, VARIANT* out) {
  const double v = realOf(n);
  if (!std::isfinite(v)) return DISP_E_OVERFLOW;
  VARIANT r{};
  r.vt = vt;
  if (vt == VT_R4) {
    // Tested before narrowing, since converting a double beyond the float range is undefined.
    if (std::fabs(v) > FLT_MAX) return DISP_E_OVERFLOW;
    r.fltVal = singleOf(n);
  } else if (vt == VT_DATE) {
    // Day -657434 is 0100-01-01 and 2958466 is the day after 9999-12-31, hence the open upper end:
    // any time on the last day is accepted.
    if (v < -657434.0 || v >= 2958466.0) return DISP_E_OVERFLOW;
    r.date = v;
  } else {
    r.dblVal = v;
  }
  *out = r;
  return S_OK;
}

}  // namespace

// The types storeNumber can produce; convert tests this before storing. VT_EMPTY is missing
// although numberOf reads it, as it can be a source here but not a numeric target.
bool isNumericType(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_CY:
    case VT_DECIMAL:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

// Cases that set only the mantissa rely on a new Number being exact with scale 0, and VT_EMPTY
// relies on it being zero.
HRESULT numberOf(const VARIANT& v, Number* out) {
  Number n;
  switch (v.vt) {
    case VT_EMPTY:
      break;
    case VT_I1:
      // Plain char is unsigned on some platforms; the cast keeps negative values negative.
      n.mantissa = static_cast<signed char>(v.cVal);
      break;
    case VT_UI1:
      n.mantissa = v.bVal;
      break;
    case VT_I2:
      n.mantissa = v.iVal;
      break;
    case VT_UI2:
      n.mantissa = v.uiVal;
      break;
    case VT_I4:
    case VT_INT:
      n.mantissa = v.lVal;
      break;
    case VT_UI4:
    case VT_UINT:
      n.mantissa = v.ulVal;
      break;
    case VT_I8:
      n.mantissa = v.llVal;
      break;
    case VT_UI8:
      n.mantissa = v.ullVal;
      break;
    case VT_BOOL:
      // Any nonzero boolVal counts as true, and true is -1 as a number, matching VARIANT_TRUE.
      n.mantissa = v.boolVal ? -1 : 0;
      break;
    case VT_CY:
      n.mantissa = v.cyVal.int64;
      n.scale = 4;
      break;
    case VT_DECIMAL: {
      // Keeps later powers of ten within what an Int128 holds.
      if (v.decVal.scale > kMaxScale) return DISP_E_OVERFLOW;
      const Int128 magnitude = (Int128{v.decVal.Hi32} << 64) | v.decVal.Lo64;
      n.mantissa = v.decVal.sign & DECIMAL_NEG ? -magnitude : magnitude;
      n.scale = v.decVal.scale;
      break;
    }
    case VT_R4:
      n.kind = Number::kReal;
      n.real = v.fltVal;
      break;
    case VT_R8:
      n.kind = Number::kReal;
      n.real = v.dblVal;
      break;
    case VT_DATE:
      n.kind = Number::kReal;
      n.real = v.date;
      break;
    default:
      return DISP_E_TYPEMISMATCH;
  }
  *out = n;
  return S_OK;
}

// Accepts spaces or tabs around an optional sign, digits with at most one point, and an optional
// exponent. It builds the exact mantissa and an ASCII copy side by side; the copy is used when the
// exact form cannot hold the text.
HRESULT parseNumber(std::u16string_view text, Number* out) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  if (text.empty() || text.size() > kMaxTextLength) return DISP_E_TYPEMISMATCH;
  std::string ascii;
  size_t i = 0;
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') {
    negative = text[i] == u'-';
    ascii += static_cast<char>(text[i++]);
  }
  Int128 mantissa = 0;
  int digits = 0, scale = 0;
  bool point = false, anyDigit = false, exact = true;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      anyDigit = true;
      ascii += static_cast<char>(c);
      // Leading zeros before the point do not use up the digit limit. Zeros after the point do
      // count, since they set the scale: "0.05" ends as mantissa 5, scale 2.
      if (mantissa == 0 && c == u'0' && !point) continue;
      // Beyond 29 digits or 28 decimals the value becomes a double. The scan goes on, because the
      // rest must still be valid and reach the ASCII copy.
      if (digits >= 29 || (point && scale >= kMaxScale)) {
        exact = false;
        continue;
      }
      mantissa = mantissa * 10 + (c - u'0');
      ++digits;
      if (point) ++scale;
    } else if (c == u'.' && !point) {
      point = true;
      ascii += '.';
    } else {
      break;
    }
  }
  // Rejects a lone sign or point.
  if (!anyDigit) return DISP_E_TYPEMISMATCH;
  if (i < text.size()) {
    if (text[i] != u'e' && text[i] != u'E') return DISP_E_TYPEMISMATCH;
    ascii += 'e';
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
      ascii += static_cast<char>(text[i++]);
    bool expDigit = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      ascii += static_cast<char>(text[i]);
      expDigit = true;
    }
    // "1e" lacks exponent digits and "1e5x" has text left over; both are mismatches.
    if (!expDigit || i != text.size()) return DISP_E_TYPEMISMATCH;
    // Any exponent takes the double route, even when the value is whole, as in "1e2".
    exact = false;
  }
  Number n;
  if (exact) {
    n.mantissa = negative ? -mantissa : mantissa;
    n.scale = scale;
  } else {
    n.kind = Number::kReal;
    n.real = osl::cStrtod(ascii.c_str(), nullptr);
    // A value such as "1e999" parses as infinity, which is reported as overflow.
    if (!std::isfinite(n.real)) return DISP_E_OVERFLOW;
    n.singleFromText = true;
    n.single = osl::cStrtof(ascii.c_str(), nullptr);
  }
  *out = n;
  return S_OK;
}

HRESULT storeNumber(const Number& n, VARTYPE vt, VARIANT* out) {
  switch (vt) {
    case VT_R4:
    case VT_R8:
    case VT_DATE:
      return storeReal(n, vt, out);
    case VT_CY:
      return storeCurrency(n, out);
    case VT_DECIMAL:
      return storeDecimal(n, out);
    case VT_BOOL: {
      VARIANT r{};
      r.vt = VT_BOOL;
      // Tests the value before any rounding, so 0.4 is true although it would round to 0 as an
      // integer.
      const bool nonzero = n.kind == Number::kExact ? n.mantissa != 0 : n.real != 0;
      r.boolVal = nonzero ? VARIANT_TRUE : VARIANT_FALSE;
      *out = r;
      return S_OK;
    }
    // Left to storeInteger, which also refuses types it does not know.
    default:
      return storeInteger(n, vt, out);
  }
}

HRESULT formatNumber(const Number& n, std::u16string* out) {
  std::string text;
  if (n.kind == Number::kReal) {
    if (!std::isfinite(n.real)) return DISP_E_OVERFLOW;
    // "%.15G" of the "C" locale: a decimal point and an upper-case exponent.
    char buffer[40];
    // to_chars ignores the locale. It gives at most 15 significant digits without trailing zeros,
    // so 0.1 prints as "0.1" and 1e20 ends up as "1E+20".
    const auto done =
        std::to_chars(buffer, buffer + sizeof buffer, n.real, std::chars_format::general, 15);
    for (char* p = buffer; p != done.ptr; ++p)
      if (*p == 'e') *p = 'E';
    text.assign(buffer, done.ptr);
  } else {
    char magnitude[48];
    decimalDigits(n.mantissa < 0 ? -n.mantissa : n.mantissa, magnitude, sizeof magnitude);
    std::string digits = magnitude;
    if (n.scale > 0) {
      // Pads so that a digit stands before the point: mantissa 5 with scale 2 goes from "5" to
      // "005" and then "0.05".
      if (digits.size() <= static_cast<size_t>(n.scale))
        digits.insert(0, static_cast<size_t>(n.scale) - digits.size() + 1, '0');
      digits.insert(digits.size() - static_cast<size_t>(n.scale), ".");
      while (digits.back() == '0') digits.pop_back();
      // When the decimals were all zeros the bare point goes too: "2.0000" ends as "2", while
      // "1.2500" ends as "1.25".
      if (digits.back() == '.') digits.pop_back();
    }
    if (n.mantissa < 0 && digits != "0") text = "-";
    text += digits;
  }
  // The text is pure ASCII, so widening each char gives valid UTF-16.
  out->assign(text.begin(), text.end());
  return S_OK;
}

}  // namespace com::detail
