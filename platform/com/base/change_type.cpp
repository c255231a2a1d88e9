// VariantChangeType: by-reference values are followed, objects give their
// DISPID 0 value, then numbers, text, dates and booleans convert through
// the common number form. The target is written only on success.
#include <cstdio>

#include "com/bstr.h"
#include "com/date.h"
#include "com/interfaces.h"
#include "com/safearray.h"
#include "number.h"

namespace {

using com::detail::Number;

// How many DISPID 0 values may lead to another object before we give up.
constexpr int kMaxValueDepth = 8;

HRESULT convert(VARIANT* out, const VARIANT& source, USHORT flags, VARTYPE vt, int depth);

// An empty result means the date is out of range; toText turns it into DISP_E_OVERFLOW.
std::u16string dateText(DATE date) {
  SYSTEMTIME t;
  if (!VariantTimeToSystemTime(date, &t)) return {};
  char text[64];
  const bool hasTime = t.wHour || t.wMinute || t.wSecond;
  // Day zero with a time prints the time alone, and day zero at midnight prints the date so that
  // the text is never blank: 0.5 gives "12:00:00", 0 gives "1899-12-30" and 2.25 gives "1900-01-01
  // 06:00:00".
  const bool hasDate = static_cast<long long>(date) != 0 || !hasTime;
  if (hasDate && hasTime)
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond);
  else if (hasDate)
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
  else
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// "YYYY-MM-DD", "YYYY-MM-DD hh:mm[:ss]" or "hh:mm[:ss]".
bool parseDate(std::u16string_view text, DATE* out) {
  if (text.size() > 32) return false;
  std::string ascii;
  for (char16_t c : text) {
    if (c > 0x7F) return false;
    ascii += static_cast<char>(c);
  }
  unsigned y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
  int used = 0;
  const char* p = ascii.c_str();
  if (std::sscanf(p, "%4u-%2u-%2u%n", &y, &mo, &d, &used) == 3) {
    p += used;
    if (*p == ' ' || *p == 'T') ++p;
  }
  if (*p) {
    used = 0;
    // The first %n marks the end of the minutes and the second moves the mark past the seconds if
    // they are there. For "10:20:" the mark stays before the last colon, and the check for
    // leftover text then rejects it.
    const int n = std::sscanf(p, "%2u:%2u%n:%2u%n", &h, &mi, &used, &s, &used);
    if (n < 2) return false;
    p += used;
  }
  if (*p) return false;
  // The weekday is left 0 because SystemTimeToVariantTime does not read it; that call also rejects
  // a month of 13 or a 30 February.
  const SYSTEMTIME t{
      static_cast<WORD>(y),  static_cast<WORD>(mo), 0, static_cast<WORD>(d), static_cast<WORD>(h),
      static_cast<WORD>(mi), static_cast<WORD>(s),  0};
  return SystemTimeToVariantTime(&t, out) != 0;
}

// Folds A to Z only, so the result does not depend on the locale.
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An empty source gives an empty string, not the "0" that numberOf would lead to. A boolean
// without VARIANT_ALPHABOOL goes through the number form and becomes "-1" or "0". The caller owns
// the new BSTR.
HRESULT toText(VARIANT* out, const VARIANT& source, USHORT flags) {
  std::u16string text;
  if (source.vt == VT_BOOL && (flags & VARIANT_ALPHABOOL)) {
    // Copied from whole strings: GCC 12 misreads a literal's assignment here
    // as a read past it (-Wstringop-overread).
    static const std::u16string kWords[] = {u"False", u"True"};
    text = kWords[source.boolVal ? 1 : 0];
  } else if (source.vt == VT_DATE) {
    text = dateText(source.date);
    if (text.empty()) return DISP_E_OVERFLOW;
  } else if (source.vt == VT_EMPTY) {
  } else {
    Number n;
    HRESULT hr = com::detail::numberOf(source, &n);
    if (SUCCEEDED(hr)) hr = com::detail::formatNumber(n, &text);
    if (FAILED(hr)) return hr;
  }
  VARIANT r{};
  r.vt = VT_BSTR;
  r.bstrVal = com::makeBstr(text);
  if (!r.bstrVal) return E_OUTOFMEMORY;
  *out = r;
  return S_OK;
}

// For VT_BOOL the words True and False are tried first, and other text must be a number, so "5"
// becomes true. For VT_DATE only the forms parseDate knows are taken; a day count such as "2.5" is
// a mismatch.
HRESULT fromText(VARIANT* out, BSTR text, VARTYPE vt) {
  const std::u16string_view view = com::bstrView(text);
  if (vt == VT_BOOL) {
    const bool isTrue = equalsIgnoringCase(view, u"True"),
               isFalse = equalsIgnoringCase(view, u"False");
    if (isTrue || isFalse) {
      VARIANT r{};
      r.vt = VT_BOOL;
      r.boolVal = isTrue ? VARIANT_TRUE : VARIANT_FALSE;
      *out = r;
      return S_OK;
    }
  }
  if (vt == VT_DATE) {
    VARIANT r{};
    r.vt = VT_DATE;
    if (!parseDate(view, &r.date)) return DISP_E_TYPEMISMATCH;
    *out = r;
    return S_OK;
  }
  Number n;
  const HRESULT hr = com::detail::parseNumber(view, &n);
  if (FAILED(hr)) return hr;
  return com::detail::storeNumber(n, vt, out);
}

// The DISPID 0 value of an object.
HRESULT valueOf(IUnknown* object, VARIANT* value) {
  if (!object) return DISP_E_TYPEMISMATCH;
  IDispatch* dispatch = nullptr;
  if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) ||
      !dispatch)
    return DISP_E_TYPEMISMATCH;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // Invoke writes into value, and the failure path below clears it, so it must be a valid empty
  // VARIANT beforehand.
  VariantInit(value);
  const HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                      DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
  dispatch->Release();
  // Whatever error the object reports, the caller sees a type mismatch. On success the caller must
  // clear value.
  if (FAILED(hr)) {
    VariantClear(value);
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

// A null object pointer converts to a null pointer of the other type. Otherwise QueryInterface
// supplies the reference that out then owns.
HRESULT toObject(VARIANT* out, const VARIANT& source, VARTYPE vt) {
  if (source.vt != VT_DISPATCH && source.vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
  VARIANT r{};
  r.vt = vt;
  if (source.punkVal) {
    const IID& iid = vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
    if (FAILED(source.punkVal->QueryInterface(iid, reinterpret_cast<void**>(&r.punkVal))))
      return DISP_E_TYPEMISMATCH;
  }
  *out = r;
  return S_OK;
}

// The order of the tests matters: each one relies on the cases before it having returned. out need
// not be initialised and receives a value of its own, so source can be cleared afterwards.
HRESULT convert(VARIANT* out, const VARIANT& source, USHORT flags, VARTYPE vt, int depth) {
  // An equal type is a plain copy, which is how arrays, VT_NULL and VT_ERROR get through although
  // the mismatch test below refuses them.
  if (source.vt == vt) {
    VariantInit(out);
    return VariantCopy(out, &source);
  }
  if (vt == VT_EMPTY) {
    VariantInit(out);
    return S_OK;
  }
  // Must come before the DISPID 0 lookup: going from one object type to the other asks for an
  // interface, not for the object's value.
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) return toObject(out, source, vt);
  if (source.vt == VT_DISPATCH || source.vt == VT_UNKNOWN) {
    // depth starts at 0, so eight lookups in a row are allowed and an object met after the eighth
    // is a mismatch. This ends a chain of objects that give each other as their value.
    if ((flags & VARIANT_NOVALUEPROP) || depth >= kMaxValueDepth) return DISP_E_TYPEMISMATCH;
    VARIANT value;
    HRESULT hr = valueOf(source.punkVal, &value);
    if (FAILED(hr)) return hr;
    hr = convert(out, value, flags, vt, depth + 1);
    VariantClear(&value);
    return hr;
  }
  if ((source.vt & VT_ARRAY) || (vt & VT_ARRAY) || source.vt == VT_NULL || vt == VT_NULL ||
      source.vt == VT_ERROR || vt == VT_ERROR)
    return DISP_E_TYPEMISMATCH;
  // Text is dealt with before the next check because isNumericType does not list VT_BSTR.
  if (vt == VT_BSTR) return toText(out, source, flags);
  if (!com::detail::isNumericType(vt)) return DISP_E_BADVARTYPE;
  if (source.vt == VT_BSTR) return fromText(out, source.bstrVal, vt);
  Number n;
  const HRESULT hr = com::detail::numberOf(source, &n);
  if (FAILED(hr)) return hr;
  return com::detail::storeNumber(n, vt, out);
}

// Shared body of the VarUI1From functions. The value is rounded half to even before the range
// check, so 2.5 gives 2 and 255.5 overflows; *out is left alone on failure.
HRESULT byteFrom(const VARIANT& source, BYTE* out) {
  if (!out) return E_INVALIDARG;
  VARIANT r;
  const HRESULT hr = convert(&r, source, 0, VT_UI1, 0);
  if (SUCCEEDED(hr)) *out = r.bVal;
  return hr;
}

// Sets the type tag and the union field chosen by the member pointer; the two must match, since
// convert picks the field to read from the tag. DECIMAL callers fill the VARIANT themselves
// because decVal overlaps vt.
template <typename T>
VARIANT holding(VARTYPE vt, T value, T VARIANT::*field) {
  VARIANT v{};
  v.vt = vt;
  v.*field = value;
  return v;
}

}  // namespace

extern "C" {

HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE vt) {
  if (!target || !source) return E_INVALIDARG;
  if (vt & VT_BYREF) return DISP_E_BADVARTYPE;
  VARIANT value;
  VariantInit(&value);
  // Works on a copy with any reference followed, so target and source may be the same VARIANT.
  HRESULT hr = VariantCopyInd(&value, source);
  if (FAILED(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  // The string code can throw, and an exception must not leave a C function.
  try {
    hr = convert(&result, value, flags, vt, 0);
  } catch (...) {
    hr = E_OUTOFMEMORY;
  }
  VariantClear(&value);
  if (FAILED(hr)) return hr;
  // A by-reference VARIANT converted in place owns nothing it points to, so it is overwritten
  // without being cleared. In the other cases the old target value is released, and only now that
  // the result is ready.
  if (target != source || !(source->vt & VT_BYREF)) {
    hr = VariantClear(target);
    if (FAILED(hr)) {
      // The target refused to be cleared, so the result has no owner and is freed here.
      VariantClear(&result);
      return hr;
    }
  }
  *target = result;
  return S_OK;
}

// The locale is ignored; conversions come out the same for each LCID.
HRESULT VariantChangeTypeEx(VARIANT* target, const VARIANT* source, LCID, USHORT flags,
                            VARTYPE vt) {
  return VariantChangeType(target, source, flags, vt);
}

HRESULT VarUI1FromI2(SHORT in, BYTE* out) {
  return byteFrom(holding(VT_I2, in, &VARIANT::iVal), out);
}
HRESULT VarUI1FromI4(LONG in, BYTE* out) {
  return byteFrom(holding(VT_I4, in, &VARIANT::lVal), out);
}
HRESULT VarUI1FromR4(float in, BYTE* out) {
  return byteFrom(holding(VT_R4, in, &VARIANT::fltVal), out);
}
HRESULT VarUI1FromR8(double in, BYTE* out) {
  return byteFrom(holding(VT_R8, in, &VARIANT::dblVal), out);
}
HRESULT VarUI1FromCy(CY in, BYTE* out) {
  return byteFrom(holding(VT_CY, in, &VARIANT::cyVal), out);
}
HRESULT VarUI1FromI1(signed char in, BYTE* out) {
  // cVal is a plain char; numberOf reads it back as signed char, so -1 stays -1 and overflows a
  // BYTE.
  return byteFrom(holding(VT_I1, static_cast<char>(in), &VARIANT::cVal), out);
}
HRESULT VarUI1FromUI2(USHORT in, BYTE* out) {
  return byteFrom(holding(VT_UI2, in, &VARIANT::uiVal), out);
}
HRESULT VarUI1FromUI4(ULONG in, BYTE* out) {
  return byteFrom(holding(VT_UI4, in, &VARIANT::ulVal), out);
}
HRESULT VarUI1FromDec(const DECIMAL* in, BYTE* out) {
  if (!in) return E_INVALIDARG;
  VARIANT v{};
  v.decVal = *in;
  // Set after decVal, whose first word shares storage with vt and would overwrite it.
  v.vt = VT_DECIMAL;
  return byteFrom(v, out);
}

// Keeps 15 significant digits, so the double nearest 0.1 becomes exactly 0.1.
HRESULT VarDecFromR8(double in, DECIMAL* out) {
  if (!out) return E_INVALIDARG;
  VARIANT r;
  const HRESULT hr = convert(&r, holding(VT_R8, in, &VARIANT::dblVal), 0, VT_DECIMAL, 0);
  if (SUCCEEDED(hr)) {
    *out = r.decVal;
    // This word held the VT_DECIMAL tag while the value was inside the VARIANT.
    out->wReserved = 0;
  }
  return hr;
}

HRESULT VarR8FromDec(const DECIMAL* in, double* out) {
  if (!in || !out) return E_INVALIDARG;
  VARIANT v{};
  v.decVal = *in;
  v.vt = VT_DECIMAL;
  VARIANT r;
  const HRESULT hr = convert(&r, v, 0, VT_R8, 0);
  if (SUCCEEDED(hr)) *out = r.dblVal;
  return hr;
}

HRESULT VarCyFromR8(double in, CY* out) {
  if (!out) return E_INVALIDARG;
  VARIANT r;
  const HRESULT hr = convert(&r, holding(VT_R8, in, &VARIANT::dblVal), 0, VT_CY, 0);
  if (SUCCEEDED(hr)) *out = r.cyVal;
  return hr;
}

// The currency integer counts ten-thousandths: 12500 gives 1.25.
HRESULT VarR8FromCy(CY in, double* out) {
  if (!out) return E_INVALIDARG;
  VARIANT r;
  const HRESULT hr = convert(&r, holding(VT_CY, in, &VARIANT::cyVal), 0, VT_R8, 0);
  if (SUCCEEDED(hr)) *out = r.dblVal;
  return hr;
}

}  // extern "C"
