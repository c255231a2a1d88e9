// VARIANT in its natural 64-bit layout (24 bytes), with COM's VT_ numbers,
// CY and DECIMAL, and the conversions between them.
#pragma once

#include "com/types.h"

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_USERDEFINED = 29,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF
};

// Currency: a 64-bit count of ten-thousandths. The anonymous structs here
// and in VARIANT give COM's member names (v.vt, v.lVal); __extension__ keeps
// a user's -pedantic build quiet about them.
union CY {
  __extension__ struct {
    uint32_t Lo;
    int32_t Hi;
  };
  int64_t int64;
};

// A 96-bit unsigned integer, a power-of-ten scale 0 to 28 and a sign.
struct DECIMAL {
  USHORT wReserved;  // overlays the VARIANT's vt
  BYTE scale;
  BYTE sign;  // DECIMAL_NEG or 0
  uint32_t Hi32;
  uint64_t Lo64;
};
inline constexpr BYTE DECIMAL_NEG = 0x80;

struct VARIANT {
  union {
    __extension__ struct {
      VARTYPE vt;
      WORD wReserved1;
      WORD wReserved2;
      WORD wReserved3;
      union {
        int64_t llVal;
        int32_t lVal;
        uint8_t bVal;
        int16_t iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        uint8_t* pbVal;
        int16_t* piVal;
        int32_t* plVal;
        int64_t* pllVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        char cVal;
        uint16_t uiVal;
        uint32_t ulVal;
        uint64_t ullVal;
        int32_t intVal;
        uint32_t uintVal;
        DECIMAL* pdecVal;
        char* pcVal;
        uint16_t* puiVal;
        uint32_t* pulVal;
        uint64_t* pullVal;
        int32_t* pintVal;
        uint32_t* puintVal;
        struct {
          void* pvRecord;
          void* pRecInfo;
        } brecVal;
      };
    };
    DECIMAL decVal;
  };
};
static_assert(sizeof(VARIANT) == 24, "VARIANT keeps its natural 64-bit size");
static_assert(sizeof(DECIMAL) == 16);
using VARIANTARG = VARIANT;

// Flags of VariantChangeType.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;
inline constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;
inline constexpr USHORT VARIANT_LOCALBOOL = 0x10;

extern "C" {

COM_EXPORT void VariantInit(VARIANT* v);
// Frees what v holds (text, array, a reference on an object) and makes it
// VT_EMPTY; a by-reference VARIANT owns nothing. DISP_E_BADVARTYPE for a
// type the layer does not know, DISP_E_ARRAYISLOCKED for a locked array.
COM_EXPORT HRESULT VariantClear(VARIANT* v);
// A deep copy: new text, a copied array, one more reference on an object.
COM_EXPORT HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// As VariantCopy, a by-reference source copied as the value it refers to.
COM_EXPORT HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source);
// Converts source to type vt into target (which may be source). Numbers
// convert between every integer, floating, CY, DECIMAL, DATE and VT_BOOL
// type, rounding half to even; VT_BOOL true is -1; text converts to and from
// numbers, dates and booleans; an object converts through its DISPID 0
// value unless flags hold VARIANT_NOVALUEPROP. A value out of the target's
// range gives DISP_E_OVERFLOW, an impossible conversion DISP_E_TYPEMISMATCH;
// on failure target is left as it was.
COM_EXPORT HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags,
                                     VARTYPE vt);
COM_EXPORT HRESULT VariantChangeTypeEx(VARIANT* target, const VARIANT* source, LCID locale,
                                       USHORT flags, VARTYPE vt);

// The byte conversions the servers call; DISP_E_OVERFLOW outside 0 to 255.
COM_EXPORT HRESULT VarUI1FromI2(SHORT in, BYTE* out);
COM_EXPORT HRESULT VarUI1FromI4(LONG in, BYTE* out);
COM_EXPORT HRESULT VarUI1FromR4(float in, BYTE* out);
COM_EXPORT HRESULT VarUI1FromR8(double in, BYTE* out);
COM_EXPORT HRESULT VarUI1FromCy(CY in, BYTE* out);
COM_EXPORT HRESULT VarUI1FromDec(const DECIMAL* in, BYTE* out);
COM_EXPORT HRESULT VarUI1FromI1(signed char in, BYTE* out);
COM_EXPORT HRESULT VarUI1FromUI2(USHORT in, BYTE* out);
COM_EXPORT HRESULT VarUI1FromUI4(ULONG in, BYTE* out);

// DECIMAL and CY to and from double, and text: "-12.5" and the like, in
// the invariant form (point as separator).
COM_EXPORT HRESULT VarDecFromR8(double in, DECIMAL* out);
COM_EXPORT HRESULT VarR8FromDec(const DECIMAL* in, double* out);
COM_EXPORT HRESULT VarCyFromR8(double in, CY* out);
COM_EXPORT HRESULT VarR8FromCy(CY in, double* out);

}  // extern "C"
