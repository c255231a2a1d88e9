// SAFEARRAY: a hidden prefix before the descriptor keeps the element type;
// the data block is separate. The first dimension varies fastest.
#include "com/safearray.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "com/bstr.h"
#include "com/interfaces.h"
#include "element_types.h"

namespace {

// Creates, copies, indexes and destroys arrays that own their elements. SafeArrayCreate makes one
// zeroed block for prefix and descriptor and a second for the data; later functions step back from
// the descriptor pointer to read the element type. That type decides ownership in copyElement and
// freeElements: text is duplicated, interface pointers are counted, VARIANTs go through
// VariantCopy and VariantClear, and other types are plain bytes. SafeArrayLock and
// SafeArrayAccessData raise the lock count, which must be back at zero before SafeArrayDestroy
// frees anything.
struct Prefix {
  VARTYPE vt;
  uint16_t pad[7];
};
static_assert(sizeof(Prefix) == 16);

// SAFEARRAY itself holds one bound, so three dimensions add two more. dims must be at least 1,
// because the unsigned subtraction would wrap at 0.
size_t descriptorBytes(UINT dims) {
  return sizeof(Prefix) + sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
}

// Works only on a descriptor that SafeArrayCreate made; a SAFEARRAY built elsewhere has no prefix
// in front of it.
Prefix* prefixOf(SAFEARRAY* array) {
  return reinterpret_cast<Prefix*>(reinterpret_cast<unsigned char*>(array) - sizeof(Prefix));
}

USHORT featuresOf(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR:
      return FADF_BSTR | FADF_HAVEVARTYPE;
    case VT_UNKNOWN:
      return FADF_UNKNOWN | FADF_HAVEVARTYPE;
    case VT_DISPATCH:
      return FADF_DISPATCH | FADF_HAVEVARTYPE;
    case VT_VARIANT:
      return FADF_VARIANT | FADF_HAVEVARTYPE;
    default:
      return FADF_HAVEVARTYPE;
  }
}

// Whether a dimension's upper bound (one below the lower for no elements)
// is a LONG: callers count elements from the two bounds, and a wrapped one
// would make an empty array look four billion elements long.
bool upperBoundFits(const SAFEARRAYBOUND& bound) {
  // Computed in 64 bits so that it cannot wrap: lower bound 0 with no elements gives -1, which
  // fits, while lower bound INT32_MIN with no elements gives one below the range and is refused.
  const int64_t upper = int64_t{bound.lLbound} + bound.cElements - 1;
  return upper >= INT32_MIN && upper <= INT32_MAX;
}

// Element count over every dimension; false when the data would pass the
// bound or a dimension's upper bound is no LONG.
bool countElements(UINT dims, const SAFEARRAYBOUND* bounds, UINT size, uint64_t* count) {
  uint64_t n = 1;
  for (UINT d = 0; d < dims; ++d) {
    if (!upperBoundFits(bounds[d])) return false;
    n *= bounds[d].cElements;
    // Tested after each dimension, so the running product is known to be bounded before the next
    // multiplication.
    if (n * size > kSafeArrayMaxBytes) return false;
  }
  *count = n;
  return true;
}

uint64_t elementCount(const SAFEARRAY* array) {
  uint64_t n = 1;
  for (UINT d = 0; d < array->cDims; ++d) n *= array->rgsabound[d].cElements;
  return n;
}

VARTYPE typeOf(SAFEARRAY* array) { return prefixOf(array)->vt; }

void freeElements(SAFEARRAY* array) {
  const VARTYPE vt = typeOf(array);
  const uint64_t n = elementCount(array);
  auto* data = static_cast<unsigned char*>(array->pvData);
  // An array without elements has no data block.
  if (!data) return;
  for (uint64_t i = 0; i < n; ++i) {
    void* element = data + i * array->cbElements;
    if (vt == VT_BSTR) {
      SysFreeString(*static_cast<BSTR*>(element));
    } else if (vt == VT_VARIANT) {
      VariantClear(static_cast<VARIANT*>(element));
    } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
      if (auto* object = *static_cast<IUnknown**>(element)) object->Release();
    }
  }
}

// Copies one element of type vt from source into the zeroed target.
HRESULT copyElement(VARTYPE vt, UINT size, const void* source, void* target) {
  if (vt == VT_BSTR) {
    BSTR text = *static_cast<const BSTR*>(source);
    BSTR copy = com::copyBstr(text);
    // A null BSTR is a valid element and stays null; only a failed copy of real text is an error.
    if (text && !copy) return E_OUTOFMEMORY;
    *static_cast<BSTR*>(target) = copy;
    return S_OK;
  }
  if (vt == VT_VARIANT) {
    // VariantCopy clears its target first, so the target has to be a valid VARIANT by then.
    VariantInit(static_cast<VARIANT*>(target));
    return VariantCopy(static_cast<VARIANT*>(target), static_cast<const VARIANT*>(source));
  }
  std::memcpy(target, source, size);
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    // The pointer bits are already copied; the copy now needs a reference of its own.
    if (auto* object = *static_cast<IUnknown* const*>(source)) object->AddRef();
  }
  return S_OK;
}

}  // namespace

extern "C" {

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
  const UINT size = com::detail::elementSize(vt);
  if (size == 0 || dims == 0 || dims > kSafeArrayMaxDims || !bounds) return nullptr;
  uint64_t count;
  if (!countElements(dims, bounds, size, &count)) return nullptr;
  auto* block = static_cast<unsigned char*>(std::calloc(1, descriptorBytes(dims)));
  if (!block) return nullptr;
  auto* array = reinterpret_cast<SAFEARRAY*>(block + sizeof(Prefix));
  reinterpret_cast<Prefix*>(block)->vt = vt;
  array->cDims = static_cast<USHORT>(dims);
  array->fFeatures = featuresOf(vt);
  array->cbElements = size;
  for (UINT d = 0; d < dims; ++d) array->rgsabound[d] = bounds[d];
  // With a zero count pvData stays null, which is why a null result is a failure only inside this
  // branch.
  if (count) {
    array->pvData = std::calloc(count, size);
    if (!array->pvData) {
      std::free(block);
      return nullptr;
    }
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  const SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  // Checked before any element is released, so a refused call leaves the array whole.
  if (array->cLocks) return DISP_E_ARRAYISLOCKED;
  freeElements(array);
  std::free(array->pvData);
  // The allocation began at the prefix, so that address, not the descriptor's, goes back to free.
  std::free(prefixOf(array));
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!array) return S_OK;
  const VARTYPE vt = typeOf(array);
  SAFEARRAY* copy = SafeArrayCreate(vt, array->cDims, array->rgsabound);
  if (!copy) return E_OUTOFMEMORY;
  const uint64_t n = elementCount(array);
  for (uint64_t i = 0; i < n; ++i) {
    const HRESULT hr = copyElement(
        vt, array->cbElements, static_cast<unsigned char*>(array->pvData) + i * array->cbElements,
        static_cast<unsigned char*>(copy->pvData) + i * array->cbElements);
    if (FAILED(hr)) {
      // The data block started zeroed, so the elements not reached yet are null pointers or
      // VT_EMPTY and a half-filled copy can be destroyed like a full one.
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *out = copy;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }
UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (!array || !vt) return E_INVALIDARG;
  *vt = typeOf(array);
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  // Dimensions are numbered from 1 here, while rgsabound is indexed from 0.
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *bound = array->rgsabound[dim - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  // A dimension without elements reports one below its lower bound, so upper - lower + 1 still
  // gives 0.
  const SAFEARRAYBOUND& b = array->rgsabound[dim - 1];
  *bound = static_cast<LONG>(static_cast<int64_t>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  // One more lock would wrap the 16-bit count to 0 and let SafeArrayDestroy free data still in
  // use.
  if (array->cLocks == 0xFFFF) return E_UNEXPECTED;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  const HRESULT hr = SafeArrayLock(array);
  if (SUCCEEDED(hr)) *data = array->pvData;
  return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

// Returns a pointer into the data block without taking a lock. With 3 elements from 1 and 4
// elements from 0, indices {2, 3} give 1 * 1 + 3 * 3 = element 10.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const LONG* indices, void** element) {
  if (!array || !indices || !element) return E_INVALIDARG;
  uint64_t offset = 0, stride = 1;
  for (UINT d = 0; d < array->cDims; ++d) {
    const SAFEARRAYBOUND& b = array->rgsabound[d];
    const int64_t at = static_cast<int64_t>(indices[d]) - b.lLbound;
    if (at < 0 || static_cast<uint64_t>(at) >= b.cElements) return DISP_E_BADINDEX;
    offset += static_cast<uint64_t>(at) * stride;
    stride *= b.cElements;
  }
  *element = static_cast<unsigned char*>(array->pvData) + offset * array->cbElements;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* value) {
  if (!value) return E_INVALIDARG;
  void* element;
  HRESULT hr = SafeArrayPtrOfIndex(array, indices, &element);
  if (FAILED(hr)) return hr;
  // copyElement needs a zeroed target. Whatever value held before is overwritten, not released.
  std::memset(value, 0, array->cbElements);
  return copyElement(typeOf(array), array->cbElements, element, value);
}

// For BSTR and interface elements value is the BSTR or interface pointer itself, and null is
// allowed; for other types it points at the value to copy.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value) {
  void* element;
  HRESULT hr = SafeArrayPtrOfIndex(array, indices, &element);
  if (FAILED(hr)) return hr;
  const VARTYPE vt = typeOf(array);
  unsigned char fresh[sizeof(VARIANT)] = {};
  if (vt == VT_BSTR) {
    // A BSTR element takes a copy of the text the caller points at.
    BSTR copy = com::copyBstr(static_cast<BSTR>(const_cast<void*>(value)));
    if (value && !copy) return E_OUTOFMEMORY;
    // The old text goes only after the copy exists, so value may be the very BSTR stored in this
    // element.
    SysFreeString(*static_cast<BSTR*>(element));
    *static_cast<BSTR*>(element) = copy;
    return S_OK;
  }
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    auto* object = static_cast<IUnknown*>(const_cast<void*>(value));
    // AddRef comes before Release: if the same object is stored again, its last reference is not
    // dropped in between.
    if (object) object->AddRef();
    if (auto* old = *static_cast<IUnknown**>(element)) old->Release();
    *static_cast<IUnknown**>(element) = object;
    return S_OK;
  }
  if (!value) return E_INVALIDARG;
  // The copy is built aside first, so a failure leaves the old element as it was.
  hr = copyElement(vt, array->cbElements, value, fresh);
  if (FAILED(hr)) return hr;
  if (vt == VT_VARIANT) VariantClear(static_cast<VARIANT*>(element));
  std::memcpy(element, fresh, array->cbElements);
  return S_OK;
}

}  // extern "C"
