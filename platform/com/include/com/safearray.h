// SAFEARRAY: arrays with bounds and a lock count. The element size comes
// from the element type (VT_VARIANT elements are 24 bytes); every bound
// honours its lower bound (count = upper - lower + 1). While the data is
// accessed or the array locked, SafeArrayDestroy fails.
#pragma once

#include "com/variant.h"

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];  // cDims of them, the first dimension first
};

// Feature bits the layer sets from the element type.
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// Bounds: at most this many dimensions and bytes of data. Byte data go out
// as one VARIANT a byte, and a message may hold up to 2 GiB: the data bound
// holds that many VARIANTs.
inline constexpr USHORT kSafeArrayMaxDims = 32;
inline constexpr uint64_t kSafeArrayMaxBytes = (uint64_t{1} << 31) * sizeof(VARIANT);

extern "C" {

// A zero-filled array of elements of vt (not VT_EMPTY, VT_NULL, VT_ARRAY or
// VT_BYREF); null for a bad type, no dimensions, too much data or no memory.
COM_EXPORT SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
COM_EXPORT SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
// Frees the elements and the array; DISP_E_ARRAYISLOCKED while locked.
COM_EXPORT HRESULT SafeArrayDestroy(SAFEARRAY* array);
COM_EXPORT HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** out);
COM_EXPORT UINT SafeArrayGetDim(SAFEARRAY* array);
COM_EXPORT UINT SafeArrayGetElemsize(SAFEARRAY* array);
COM_EXPORT HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// Dimension numbers start at 1; DISP_E_BADINDEX for another.
COM_EXPORT HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
COM_EXPORT HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
COM_EXPORT HRESULT SafeArrayLock(SAFEARRAY* array);
COM_EXPORT HRESULT SafeArrayUnlock(SAFEARRAY* array);
// Locks the array and gives its data; SafeArrayUnaccessData ends that.
COM_EXPORT HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
COM_EXPORT HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// indices: one per dimension, the first dimension first. Get copies the
// element out (a new BSTR, a VARIANT copy, an AddRef); Put copies it in.
COM_EXPORT HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const LONG* indices, void** element);
COM_EXPORT HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* value);
COM_EXPORT HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value);

}  // extern "C"
