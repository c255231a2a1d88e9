// VariantChangeType between every pair of types on arbitrary values. Beyond
// never reading out of bounds or overflowing, it checks what can be known
// without the layer: integers convert exactly when they fit, text and exact
// numbers become the double strtod gives, a double becomes the DECIMAL of
// its 15 significant digits, exact numbers survive a trip through text, and
// a failed conversion leaves the target as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "com/bstr.h"
#include "com/variant.h"
#include "fuzz_bytes.h"

namespace {

using Int128 = __int128;

constexpr VARTYPE kTypes[] = {
    VT_EMPTY, VT_NULL,  VT_I2,   VT_I4,       VT_R4,      VT_R8,      VT_CY,      VT_DATE,
    VT_BSTR,  VT_ERROR, VT_BOOL, VT_DISPATCH, VT_UNKNOWN, VT_VARIANT, VT_DECIMAL, VT_I1,
    VT_UI1,   VT_UI2,   VT_UI4,  VT_I8,       VT_UI8,     VT_INT,     VT_UINT,    VT_ARRAY | VT_I4};
constexpr size_t kTypeCount = sizeof kTypes / sizeof kTypes[0];
constexpr size_t kMaxText = 48;

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "VariantChangeType: %s\n", what);
  std::abort();
}

// The value of an integer-like VARIANT; false for other types.
bool integerOf(const VARIANT& v, Int128* out) {
  switch (v.vt) {
    case VT_EMPTY:
      *out = 0;
      return true;
    case VT_I1:
      *out = static_cast<signed char>(v.cVal);
      return true;
    case VT_UI1:
      *out = v.bVal;
      return true;
    case VT_I2:
      *out = v.iVal;
      return true;
    case VT_UI2:
      *out = v.uiVal;
      return true;
    case VT_I4:
    case VT_INT:
      *out = v.lVal;
      return true;
    case VT_UI4:
    case VT_UINT:
      *out = v.ulVal;
      return true;
    case VT_I8:
      *out = v.llVal;
      return true;
    case VT_UI8:
      *out = v.ullVal;
      return true;
    case VT_BOOL:
      *out = v.boolVal ? -1 : 0;
      return true;
    default:
      return false;
  }
}

struct IntegerRange {
  VARTYPE vt;
  Int128 low, high;
};
constexpr IntegerRange kIntegerRanges[] = {
    {VT_I1, INT8_MIN, INT8_MAX}, {VT_UI1, 0, UINT8_MAX},        {VT_I2, INT16_MIN, INT16_MAX},
    {VT_UI2, 0, UINT16_MAX},     {VT_I4, INT32_MIN, INT32_MAX}, {VT_INT, INT32_MIN, INT32_MAX},
    {VT_UI4, 0, UINT32_MAX},     {VT_UINT, 0, UINT32_MAX},      {VT_I8, INT64_MIN, INT64_MAX},
    {VT_UI8, 0, UINT64_MAX}};

// The range of an integer target type; false for other types.
bool rangeOf(VARTYPE vt, Int128* low, Int128* high) {
  for (const IntegerRange& r : kIntegerRanges) {
    if (r.vt != vt) continue;
    *low = r.low;
    *high = r.high;
    return true;
  }
  return false;
}

bool isExact(VARTYPE vt) {
  Int128 low, high;
  return vt == VT_CY || vt == VT_DECIMAL || vt == VT_BOOL || rangeOf(vt, &low, &high);
}

std::string asciiOf(const VARIANT& text) {
  std::string out;
  for (char16_t c : com::bstrView(text.bstrVal)) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A VARIANT of type vt built from the input; the caller clears it.
VARIANT sourceOf(VARTYPE vt, FuzzBytes& in) {
  VARIANT v;
  VariantInit(&v);
  if (vt == VT_BSTR) {
    std::u16string text(in.take() % (kMaxText + 1), u'0');
    for (char16_t& c : text) c = in.take();
    v.bstrVal = com::makeBstr(text);
  } else if (vt == VT_DECIMAL) {
    v.decVal.scale = in.take();
    v.decVal.sign = in.take() & 1 ? DECIMAL_NEG : 0;
    v.decVal.Hi32 = in.take32();
    v.decVal.Lo64 = static_cast<uint64_t>(in.take32()) << 32 | in.take32();
  } else if (vt != VT_DISPATCH && vt != VT_UNKNOWN && !(vt & VT_ARRAY)) {
    uint64_t bits = static_cast<uint64_t>(in.take32()) << 32 | in.take32();
    std::memcpy(&v.llVal, &bits, sizeof bits);
  }
  v.vt = vt;
  return v;
}

VARIANT converted(const VARIANT& source, VARTYPE vt, USHORT flags, HRESULT* hr) {
  VARIANT out;
  VariantInit(&out);
  out.vt = VT_I4;
  out.lVal = 1234;
  *hr = VariantChangeType(&out, &source, flags, vt);
  if (FAILED(*hr)) check(out.vt == VT_I4 && out.lVal == 1234, "a failure changed the target");
  if (SUCCEEDED(*hr)) check(out.vt == vt, "the result has another type");
  return out;
}

void checkIntegers(const VARIANT& source, VARTYPE target, HRESULT hr, const VARIANT& out) {
  Int128 value, low, high, result;
  if (!integerOf(source, &value) || !rangeOf(target, &low, &high)) return;
  const bool fits = value >= low && value <= high;
  check(fits == SUCCEEDED(hr), "an integer fits exactly when its target holds it");
  if (fits) check(integerOf(out, &result) && result == value, "an integer changed its value");
}

// Text and exact numbers become the double strtod makes of their digits.
void checkDouble(const VARIANT& source, HRESULT hr, const VARIANT& out) {
  if (FAILED(hr)) return;
  std::string digits;
  if (source.vt == VT_BSTR) {
    digits = asciiOf(source);
  } else if (isExact(source.vt) && source.vt != VT_BOOL) {
    HRESULT textHr;
    VARIANT text = converted(source, VT_BSTR, 0, &textHr);
    check(SUCCEEDED(textHr), "a number converted to a double but not to text");
    digits = asciiOf(text);
    VariantClear(&text);
  } else {
    return;
  }
  check(out.dblVal == std::strtod(digits.c_str(), nullptr), "not the double strtod gives");
}

// A double becomes the DECIMAL of its 15 significant digits.
void checkDecimalOfDouble(double x, HRESULT hr, const VARIANT& out) {
  const double magnitude = std::fabs(x);
  if (!std::isfinite(x) || magnitude >= 1e29) {
    check(hr == DISP_E_OVERFLOW, "a double past every DECIMAL must overflow");
    return;
  }
  if (magnitude >= 7.9e28) return;  // at the limit either answer is sound
  check(SUCCEEDED(hr), "a double within DECIMAL's range must convert");
  if (magnitude < 5e-29) {
    check(out.decVal.Hi32 == 0 && out.decVal.Lo64 == 0, "a tiny double must give 0");
    return;
  }
  if (magnitude < 1e-13) return;  // digits past the 28th place are rounded away
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", x);
  HRESULT backHr;
  VARIANT back = converted(out, VT_R8, 0, &backHr);
  check(SUCCEEDED(backHr) && back.dblVal == std::strtod(text, nullptr),
        "not the DECIMAL of the double's 15 digits");
}

// An exact number written as text reads back to the same number.
void checkTextRoundTrip(const VARIANT& source) {
  if (!isExact(source.vt)) return;
  HRESULT hr;
  VARIANT text = converted(source, VT_BSTR, 0, &hr);
  if (FAILED(hr)) return;
  VARIANT back = converted(text, source.vt, 0, &hr);
  check(SUCCEEDED(hr), "an exact number's text does not read back");
  VARIANT again = converted(back, VT_BSTR, 0, &hr);
  check(SUCCEEDED(hr) && com::bstrView(again.bstrVal) == com::bstrView(text.bstrVal),
        "an exact number changed on its way through text");
  VariantClear(&again);
  VariantClear(&back);
  VariantClear(&text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const VARTYPE from = kTypes[in.take() % kTypeCount];
  const VARTYPE to = kTypes[in.take() % kTypeCount];
  const uint8_t mode = in.take();
  const USHORT flags = (mode & 1 ? VARIANT_NOVALUEPROP : 0) | (mode & 2 ? VARIANT_ALPHABOOL : 0);
  VARIANT source = sourceOf(from, in);
  // By reference, as a script passes its variables.
  VARIANT reference;
  VariantInit(&reference);
  const bool byReference = (mode & 4) && from != VT_EMPTY && from != VT_NULL && from != VT_VARIANT;
  if (byReference) {
    reference.vt = VT_BYREF | from;
    reference.byref =
        from == VT_DECIMAL ? static_cast<void*>(&source.decVal) : static_cast<void*>(&source.llVal);
  }
  HRESULT hr;
  VARIANT out = converted(byReference ? reference : source, to, flags, &hr);
  checkIntegers(source, to, hr, out);
  if (to == VT_R8) checkDouble(source, hr, out);
  if (to == VT_DECIMAL && from == VT_R8) checkDecimalOfDouble(source.dblVal, hr, out);
  if (to == VT_BOOL && from != VT_BOOL && SUCCEEDED(hr))
    check(out.boolVal == VARIANT_TRUE || out.boolVal == VARIANT_FALSE, "a boolean is -1 or 0");
  VariantClear(&out);
  checkTextRoundTrip(source);
  VariantClear(&source);
  return 0;
}
