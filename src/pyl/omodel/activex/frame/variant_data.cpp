/*
 * Turns what a client passes as binary data into bytes, and bytes back into VARIANTs or BSTRs.
 * Inbound, bytesFromVariant unwraps one reference and sends arrays to bytesOfArray, text to
 * bytesOfText and objects to bytesOfObject, which converts the object and then ends in one of the
 * other two. Text passes through CP_ACP in both directions, so its bytes depend on the process
 * code page. getBinDataFromVariant hands the collected bytes on as a plain buffer.
 */
#include "frame/variant_data.h"

#include <cstring>
#include <new>

#include "com/bstr.h"
#include "com/byte_variants.h"
#include "com/codepage.h"
#include "com/ptr.h"
#include "com/safearray.h"
#include "frame/trace.h"
#include "pylo/pylx_themes.h"

namespace pylx {
namespace {

// Arrays may hold at most this many bytes.
constexpr int64_t kMaxBytes = int64_t{1} << 30;

// The conversion to VT_UI1 is also the range check: a VT_I4 of 65 gives byte 65, while 256
// overflows and is refused.
HRESULT byteOf(const VARIANT& element, uint8_t& byte) {
  com::Variant converted;
  if (FAILED(VariantChangeType(&converted, &element, 0, VT_UI1))) return E_INVALIDARG;
  byte = converted.bVal;
  return S_OK;
}

// The size of one element of each type an array of bytes may have.
size_t elementSize(VARTYPE vt) {
  switch (vt) {
    case VT_UI1:
    case VT_I1:
      return 1;
    case VT_I2:
    case VT_UI2:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
      return 4;
    case VT_R8:
    case VT_CY:
      return 8;
    case VT_DECIMAL:
      return sizeof(DECIMAL);
    case VT_VARIANT:
      return sizeof(VARIANT);
    // Zero marks a type that bytesOfArray refuses.
    default:
      return 0;
  }
}

// One element of an array of type vt at address p as a VARIANT.
HRESULT elementByte(VARTYPE vt, const uint8_t* p, uint8_t& byte) {
  VARIANT element;
  VariantInit(&element);
  switch (vt) {
    case VT_UI1:
      byte = *p;
      return S_OK;
    case VT_VARIANT:
      return byteOf(*reinterpret_cast<const VARIANT*>(p), byte);
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI2:
    case VT_UI4: {
      const size_t size = elementSize(vt);
      // A DECIMAL overlays the whole VARIANT, its first two bytes lying where vt is, so it is
      // copied over the structure itself and vt must be set afterwards.
      if (vt == VT_DECIMAL) {
        std::memcpy(&element, p, size);
      } else {
        // The other types start at the union's address, so copying just their size fills the
        // matching member: a VT_I2 of 65 puts two bytes there and reads back as iVal 65.
        std::memcpy(&element.llVal, p, size);
      }
      element.vt = vt;
      return byteOf(element, byte);
    }
    default:
      return E_INVALIDARG;
  }
}

// Expects bytes to be empty on entry, since a null or empty array returns S_OK without touching
// it.
HRESULT bytesOfArray(SAFEARRAY* array, VARTYPE vt, std::vector<uint8_t>& bytes) {
  if (!array) return S_OK;
  const size_t size = elementSize(vt);
  // The array's real element type and size are checked against the VARIANT's vt before the raw
  // data is walked with that size as its stride.
  if (size == 0 || !pylxArrayHolds(array, vt, size)) return E_INVALIDARG;
  LONG lower = 0, upper = -1;
  HRESULT hr = SafeArrayGetLBound(array, 1, &lower);
  if (SUCCEEDED(hr)) hr = SafeArrayGetUBound(array, 1, &upper);
  if (FAILED(hr)) return hr;
  if (upper < lower) return S_OK;
  // Computed in 64 bits because the bounds may span all of LONG: -2147483648 to 2147483647 is
  // 4294967296 elements.
  const int64_t count = int64_t{upper} - lower + 1;
  if (count > kMaxBytes) return E_OUTOFMEMORY;
  void* data = nullptr;
  hr = SafeArrayAccessData(array, &data);
  if (FAILED(hr)) return hr;
  try {
    bytes.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    // Each path after SafeArrayAccessData has to release the lock, this early return included.
    SafeArrayUnaccessData(array);
    return E_OUTOFMEMORY;
  }
  if (vt == VT_UI1) {
    // Bytes already: one copy.
    std::memcpy(bytes.data(), data, static_cast<size_t>(count));
  } else {
    for (int64_t i = 0; i < count && SUCCEEDED(hr); ++i)
      hr = elementByte(vt, static_cast<const uint8_t*>(data) + i * size, bytes[i]);
  }
  SafeArrayUnaccessData(array);
  // The loop stops at the first element that is not a byte, and the bytes before it are dropped so
  // that a failure yields no partial data.
  if (FAILED(hr)) bytes.clear();
  return hr;
}

HRESULT bytesOfText(BSTR text, std::vector<uint8_t>& bytes) {
  if (!text) return S_OK;
  const int units = static_cast<int>(SysStringLen(text));
  // The first call only measures. An empty BSTR skips it, leaving length 0 and so E_FAIL, whereas
  // a null BSTR has already returned S_OK above.
  const int length =
      units ? WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr) : 0;
  if (length <= 0) return E_FAIL;
  try {
    bytes.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (WideCharToMultiByte(CP_ACP, 0, text, units, reinterpret_cast<char*>(bytes.data()), length,
                          nullptr, nullptr) != length) {
    bytes.clear();
    return E_FAIL;
  }
  return S_OK;
}

// An object's value as the first of these types it converts to.
HRESULT bytesOfObject(const VARIANT& object, std::vector<uint8_t>& bytes) {
  // The order decides the result: an object that converts to text is taken as text even if it
  // could also give an array.
  static const VARTYPE kTypes[] = {VT_BSTR, VT_UI1, VT_UI2, VT_UI4, VT_I1,      VT_I2,
                                   VT_I4,   VT_R4,  VT_R8,  VT_CY,  VT_DECIMAL, VT_VARIANT};
  for (VARTYPE vt : kTypes) {
    com::Variant converted;
    const VARTYPE target = vt == VT_BSTR ? VARTYPE{VT_BSTR} : static_cast<VARTYPE>(VT_ARRAY | vt);
    if (FAILED(VariantChangeType(&converted, &object, 0, target))) continue;
    // The first conversion that succeeds is final; when its content is then refused, no later type
    // is tried.
    if (converted.vt == VT_BSTR) return bytesOfText(converted.bstrVal, bytes);
    if (converted.vt & VT_ARRAY) return bytesOfArray(converted.parray, vt, bytes);
  }
  return E_INVALIDARG;
}

}  // namespace

HRESULT bytesFromVariant(const VARIANT& given, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const VARIANT* value = &given;
  if (value->vt == (VT_BYREF | VT_VARIANT)) {
    if (!value->pvarVal) return E_INVALIDARG;
    value = value->pvarVal;
  }
  if (value->vt & VT_ARRAY) {
    // The mask strips VT_ARRAY and VT_BYREF, so VT_BYREF|VT_ARRAY|VT_UI1 leaves VT_UI1.
    const VARTYPE vt = value->vt & VT_TYPEMASK;
    SAFEARRAY* array =
        (value->vt & VT_BYREF) ? (value->pparray ? *value->pparray : nullptr) : value->parray;
    return bytesOfArray(array, vt, bytes);
  }
  // A single number and a BSTR by reference are not accepted here; both reach the default case.
  switch (value->vt) {
    case VT_BSTR:
      return bytesOfText(value->bstrVal, bytes);
    case VT_DISPATCH:
      if (!value->pdispVal) return E_INVALIDARG;
      return bytesOfObject(*value, bytes);
    default:
      PYLX_TRACE_LINE("Wrong variant type for data: %d\n", static_cast<int>(value->vt));
      return E_INVALIDARG;
  }
}

HRESULT bytesToVariant(const void* data, unsigned long length, VARIANT* out) {
  if (!out) return E_POINTER;
  // This releases the old value, so *out must be an initialised VARIANT, unlike in
  // bytesToByteVector.
  VariantClear(out);
  if (!data && length) {
    PYLX_WARN("Buffer is NULL, but length isn't");
    return E_FAIL;
  }
  return com::bytesToI2Variants(static_cast<const uint8_t*>(data), length, out);
}

HRESULT bytesToByteVector(const void* data, unsigned long length, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  if (!data) length = 0;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, length);
  if (!array) return E_OUTOFMEMORY;
  if (length) {
    void* target = nullptr;
    HRESULT hr = SafeArrayAccessData(array, &target);
    if (FAILED(hr)) {
      SafeArrayDestroy(array);
      return hr;
    }
    std::memcpy(target, data, length);
    SafeArrayUnaccessData(array);
  }
  // *out takes ownership of the array only now; the failure path above destroys it and leaves *out
  // VT_EMPTY.
  out->vt = VT_ARRAY | VT_UI1;
  out->parray = array;
  return S_OK;
}

}  // namespace pylx

HRESULT getBinDataFromVariant(VARIANT value, void** data, unsigned long* length) {
  PYLX_TRACE_FUNCTION("getBinDataFromVariant");
  PYLX_TRACE_ARGS(PYLX_ARG("value", value.vt));
  if (!data || !length) return E_POINTER;
  *data = nullptr;
  *length = 0;
  std::vector<uint8_t> bytes;
  HRESULT hr = pylx::bytesFromVariant(value, bytes);
  // No bytes is a success here: the caller sees S_OK with null data and length 0.
  if (FAILED(hr) || bytes.empty()) return hr;
  auto* copy = new (std::nothrow) uint8_t[bytes.size()];
  if (!copy) return E_OUTOFMEMORY;
  std::memcpy(copy, bytes.data(), bytes.size());
  *data = copy;
  *length = static_cast<unsigned long>(bytes.size());
  return S_OK;
}

HRESULT setBinDataToVariant(const void* data, unsigned long length, VARIANT* out) {
  PYLX_TRACE_FUNCTION("setBinDataToVariant");
  PYLX_TRACE_ARGS(args << "length=" << length << "; ");
  return pylx::bytesToVariant(data, length, out);
}

HRESULT makeBstrFromBinData(const char* data, unsigned long length, BSTR* out) {
  PYLX_TRACE_FUNCTION("makeBstrFromBinData");
  PYLX_TRACE_ARGS(args << "length=" << length << "; ");
  if (!out) return E_POINTER;
  *out = nullptr;
  // Tested before data, so a null pointer with length 0 gives an empty BSTR and not E_POINTER.
  if (length == 0) {
    *out = SysAllocStringLen(nullptr, 0);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  if (!data) return E_POINTER;
  // MultiByteToWideChar takes its length as an int, and a larger value would turn negative in the
  // cast.
  if (length > static_cast<unsigned long>(INT32_MAX)) return E_OUTOFMEMORY;
  const int units = MultiByteToWideChar(CP_ACP, 0, data, static_cast<int>(length), nullptr, 0);
  if (units <= 0) return E_FAIL;
  BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(units));
  if (!text) return E_OUTOFMEMORY;
  // The second call must fill exactly the measured units, otherwise the new BSTR is freed and *out
  // stays null.
  if (MultiByteToWideChar(CP_ACP, 0, data, static_cast<int>(length), text, units) != units) {
    SysFreeString(text);
    return E_FAIL;
  }
  *out = text;
  return S_OK;
}
