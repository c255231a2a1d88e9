#include "com/byte_variants.h"

namespace com {

HRESULT bytesToI2Variants(const uint8_t* bytes, size_t count, VARIANT* out) {
  VariantClear(out);
  if (count > ULONG_MAX) return E_OUTOFMEMORY;
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
  if (!array) return E_OUTOFMEMORY;
  void* raw = nullptr;
  const HRESULT hr = SafeArrayAccessData(array, &raw);
  if (FAILED(hr)) {
    SafeArrayDestroy(array);
    return hr;
  }
  auto* elements = static_cast<VARIANT*>(raw);
  for (size_t i = 0; i < count; ++i) {
    VariantInit(&elements[i]);
    elements[i].vt = VT_I2;
    elements[i].iVal = bytes[i];
  }
  SafeArrayUnaccessData(array);
  out->vt = VT_ARRAY | VT_VARIANT;
  out->parray = array;
  return S_OK;
}

}  // namespace com
