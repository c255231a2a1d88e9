/*
 * Builds, opens and requests the VARIANT arrays that carry an object's state. makeStateVector
 * returns with the array data still accessed, so finishStateVector has to follow once the elements
 * are filled; for reading, StateAccess pairs the same two steps in its constructor and destructor.
 */
#include "frame/state_vector.h"

namespace zemxhf {

StateAccess::StateAccess(SAFEARRAY* array, std::span<const VARTYPE> types) {
  if (!array || SafeArrayGetDim(array) != 1) return;
  VARTYPE vt = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(array, &vt)) || vt != VT_VARIANT) return;
  if (SafeArrayGetElemsize(array) != sizeof(VARIANT)) return;
  LONG lower = 0, upper = 0;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
    return;
  // The upper bound is inclusive, so three types need the bounds 0 and 2. The sum is done in 64
  // bits because upper + 1 would overflow a LONG at its maximum.
  if (lower != 0 || static_cast<int64_t>(upper) + 1 != static_cast<int64_t>(types.size())) return;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data)) || !data) return;
  // Set before the element types are compared, so that the destructor ends the access even when a
  // mismatch leaves elements_ null.
  array_ = array;
  const auto* elements = static_cast<const VARIANT*>(data);
  for (size_t i = 0; i < types.size(); ++i)
    if (elements[i].vt != types[i]) return;
  elements_ = elements;
}

StateAccess::~StateAccess() {
  if (array_) SafeArrayUnaccessData(array_);
}

HRESULT makeStateVector(std::span<const VARTYPE> types, VARIANT* result, VARIANT** elements) {
  VariantInit(result);
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(types.size()));
  if (!array) return E_OUTOFMEMORY;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data)) || !data) {
    SafeArrayDestroy(array);
    return E_UNEXPECTED;
  }
  result->vt = VT_ARRAY | VT_VARIANT;
  result->parray = array;
  *elements = static_cast<VARIANT*>(data);
  // The vt of each element is written here, so a filler only has to store values.
  // SafeArrayCreateVector zeroes the data, so a VT_BSTR element is a null BSTR until then.
  for (size_t i = 0; i < types.size(); ++i) (*elements)[i].vt = types[i];
  return S_OK;
}

void finishStateVector(VARIANT* result) { SafeArrayUnaccessData(result->parray); }

HRESULT fetchState(IDispatch* object, com::Variant* answer) {
  DISPPARAMS none{};
  return object->Invoke(kStateDispid, IID_NULL, 0x0400, DISPATCH_PROPERTYGET, &none, answer,
                        nullptr, nullptr);
}

}  // namespace zemxhf
