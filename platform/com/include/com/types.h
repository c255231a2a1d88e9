// The base types of the COM layer: integer words, HRESULTs with COM's
// values, GUIDs and the identifiers built on them. One definition for the
// whole project; every server and client includes it through the other
// headers of this folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "com_export.h"

using HRESULT = int32_t;
using SCODE = int32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using INT = int32_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using BYTE = uint8_t;
using USHORT = uint16_t;
using SHORT = int16_t;
using LCID = uint32_t;
using DISPID = int32_t;
using MEMBERID = DISPID;
using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using DATE = double;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// Counted UTF-16 text (bstr.h).
using BSTR = OLECHAR*;

// All sixteen bits are set, so a bitwise NOT turns true into false and back. A bool converted
// directly would give 1, which does not equal VARIANT_TRUE; Variant::ofBool therefore picks one of
// the two constants.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Bit 31 of an HRESULT marks failure, so the sign alone decides, and a nonzero value can still be
// a success.
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// An HRESULT from its unsigned spelling (0x8000FFFF and its kin).
inline constexpr HRESULT hresult(uint32_t value) { return static_cast<HRESULT>(value); }

inline constexpr HRESULT S_OK = 0;
// Passes SUCCEEDED although it is not S_OK: Module::canUnloadNow answers with it while locks are
// held, so a caller must compare with S_OK to tell the two answers apart.
inline constexpr HRESULT S_FALSE = 1;
// The failure codes exceed INT32_MAX as written, hence the cast through hresult(). E_POINTER,
// 0x80004003, becomes -2147467261, which FAILED recognises by its sign.
inline constexpr HRESULT E_UNEXPECTED = hresult(0x8000FFFF);
inline constexpr HRESULT E_NOTIMPL = hresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hresult(0x80004002);
inline constexpr HRESULT E_POINTER = hresult(0x80004003);
inline constexpr HRESULT E_ABORT = hresult(0x80004004);
inline constexpr HRESULT E_FAIL = hresult(0x80004005);
// The 0x8007 codes carry a Win32 error number in their low word: 5 here, 14 for E_OUTOFMEMORY and
// 87 for E_INVALIDARG.
inline constexpr HRESULT E_ACCESSDENIED = hresult(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = hresult(0x80070057);
// ComObject::create returns this when an outer object is given and the requested interface is not
// IID_IUnknown.
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = hresult(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = hresult(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154);
inline constexpr HRESULT SELFREG_E_CLASS = hresult(0x80040201);
inline constexpr HRESULT CO_E_DLLNOTFOUND = hresult(0x8004018F);
inline constexpr HRESULT CO_E_ERRORINDLL = hresult(0x800401F9);
inline constexpr HRESULT CO_E_CLASSSTRING = hresult(0x800401F3);
inline constexpr HRESULT CO_E_NOTINITIALIZED = hresult(0x800401F0);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = hresult(0x8002802B);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult(0x80020003);
// Also travels as data, not only as a result: Variant::missing() stores it in a VT_ERROR value to
// mark an omitted argument.
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hresult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = hresult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = hresult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = hresult(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = hresult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = hresult(0x8002000B);
inline constexpr HRESULT DISP_E_UNKNOWNLCID = hresult(0x8002000C);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = hresult(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hresult(0x8002000F);
inline constexpr HRESULT DISP_E_BADCALLEE = hresult(0x80020010);
inline constexpr HRESULT DISP_E_NOTACOLLECTION = hresult(0x80020011);
inline constexpr HRESULT DISP_E_DIVBYZERO = hresult(0x80020012);

// Reserved dispatch identifiers.
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
// Names the argument that carries the new value in a property put; it is not the number of a
// member.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_NEWENUM = -4;

// Locales the servers pass; the layer ignores the locale.
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// The fields add up to 16 bytes with no padding. The first three are integers in the machine's
// byte order, so on a little-endian machine their bytes in memory do not follow the text; Data4
// does. IID and CLSID are aliases, so the compiler accepts one in place of the other.
struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

inline constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  // Goes element by element because == on two arrays would compare their addresses.
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
// C++17 does not derive != from ==.
inline constexpr bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline constexpr bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;

namespace com {

// The GUID of "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" with or without braces
// (hex digits of either case); false for anything else.
COM_EXPORT bool parseGuid(std::string_view text, GUID* out);
// A GUID from its text; in a constant expression a malformed text does not
// compile.
constexpr GUID guid(const char* text);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, as COM writes it.
COM_EXPORT std::string guidText(const GUID& id);

namespace detail {
// The throw makes a constant expression fail to compile when it meets a bad character; at run time
// it throws a const char*, not a std::exception.
constexpr uint32_t hexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  throw "not a hex digit";
}
// Reads the most significant digit first: "01fA" gives 0, 1, 31, then 506. Eight digits are the
// most that fit the result.
constexpr uint32_t hexField(const char* text, int from, int digits) {
  uint32_t value = 0;
  for (int i = 0; i < digits; ++i) value = value * 16 + hexDigit(text[from + i]);
  return value;
}
}  // namespace detail

// An opening brace shifts every offset by one. The hyphens at 8, 13, 18 and 23 put the groups at
// 0, 9, 14, 19 and 24.
constexpr GUID guid(const char* text) {
  const int start = text[0] == '{' ? 1 : 0;
  if (text[start + 8] != '-' || text[start + 13] != '-' || text[start + 18] != '-' ||
      text[start + 23] != '-')
    throw "not a GUID";
  // The casts are required, since braces reject narrowing, and lose nothing: four hex digits are
  // at most 0xFFFF. The empty braces zero Data4 before it is filled below.
  GUID id{detail::hexField(text, start, 8),
          static_cast<uint16_t>(detail::hexField(text, start + 9, 4)),
          static_cast<uint16_t>(detail::hexField(text, start + 14, 4)),
          {}};
  // The first two bytes form the fourth group and are read apart from the rest because a hyphen
  // follows them.
  id.Data4[0] = static_cast<uint8_t>(detail::hexField(text, start + 19, 2));
  id.Data4[1] = static_cast<uint8_t>(detail::hexField(text, start + 21, 2));
  // Two digits make one byte: i = 0 reads offsets 24 and 25 into Data4[2], and i = 5 reads 34 and
  // 35 into Data4[7].
  for (int i = 0; i < 6; ++i)
    id.Data4[2 + i] = static_cast<uint8_t>(detail::hexField(text, start + 24 + 2 * i, 2));
  return id;
}

}  // namespace com
