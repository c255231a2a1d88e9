/*
 * Reads bytes out of client VARIANTs and writes bytes back as an array. extractData picks the
 * route by the source's vt: arrays are read element by element, objects property by property, and
 * both convert each value through byteOf. Each route gathers into a local vector and moves it into
 * data_ only at the end, so a failure part way leaves no partial bytes. ZemxVariantByteIn keeps a
 * pointer to the source VARIANT, which must outlive it.
 */
#include "frame/variant_bytes.h"

#include <cstring>
#include <string>

#include "com/byte_variants.h"
#include "zemutil/error_raise.h"

namespace zemxhf {

namespace {

// Element types whose values convert to a byte, with their sizes.
bool isNumberElement(VARTYPE vt) {
  switch (vt) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
      return true;
    default:
      return false;
  }
}

// VariantChangeType does the range check: 256 or -1 gives DISP_E_OVERFLOW and *byte is not
// written. It also parses text, so the element "2" gives the byte 2, although a source that is
// itself a BSTR is refused.
HRESULT byteOf(const VARIANT& value, uint8_t* byte) {
  com::Variant converted;
  const HRESULT hr = VariantChangeType(&converted, &value, 0, VT_UI1);
  if (FAILED(hr)) return hr;
  *byte = converted.bVal;
  return S_OK;
}

// A VARIANT of type vt over one element's bytes of that type.
HRESULT byteOfElement(VARTYPE vt, const uint8_t* element, size_t size, uint8_t* byte) {
  VARIANT value;
  VariantInit(&value);
  // A DECIMAL overlays the VARIANT from its first byte, while the other types start at the value
  // union, hence the two copy targets.
  if (vt == VT_DECIMAL) {
    std::memcpy(&value, element, sizeof(DECIMAL));
  } else {
    std::memcpy(&value.llVal, element, size);
  }
  // Set after the copy, because the first two bytes of a DECIMAL lie over vt and would overwrite
  // it.
  value.vt = vt;
  return byteOf(value, byte);
}

}  // namespace

ZemxVariantByteIn::ZemxVariantByteIn(const VARIANT& source)
    : source_(source.vt == (VT_BYREF | VT_VARIANT) && source.pvarVal ? source.pvarVal : &source) {}

HRESULT ZemxVariantByteIn::extractData() {
  // Only a success is remembered: a later call then returns at once, while a failed extraction is
  // tried again. A type that matches no branch below, such as VT_I4, counts as a success with no
  // bytes.
  if (extracted_) return S_OK;
  HRESULT hr = S_OK;
  if (source_->vt & VT_ARRAY)
    hr = extractArrayData(*source_);
  else if (source_->vt == VT_BSTR)
    hr = E_INVALIDARG;
  else if (source_->vt == VT_DISPATCH)
    hr = extractIDispData(source_->pdispVal);
  if (SUCCEEDED(hr)) extracted_ = true;
  return hr;
}

HRESULT ZemxVariantByteIn::extractArrayData(const VARIANT& holder) {
  SAFEARRAY* array =
      holder.vt & VT_BYREF ? (holder.pparray ? *holder.pparray : nullptr) : holder.parray;
  // Only a vector: the bounds read below are those of the first dimension.
  if (!array || SafeArrayGetDim(array) != 1) return E_INVALIDARG;
  LONG lower = 0, upper = 0;
  HRESULT hr = SafeArrayGetUBound(array, 1, &upper);
  if (FAILED(hr)) return hr;
  hr = SafeArrayGetLBound(array, 1, &lower);
  if (FAILED(hr)) return hr;
  // Both bounds are inclusive: 1 and 2 give 2 elements, 0 and -1 give none. An empty array returns
  // before its element type is looked at, so it succeeds whatever that type is.
  const int64_t count = static_cast<int64_t>(upper) - lower + 1;
  if (count <= 0) return S_OK;
  VARTYPE vt = VT_EMPTY;
  hr = SafeArrayGetVartype(array, &vt);
  if (FAILED(hr)) return hr;
  if (vt != VT_VARIANT && !isNumberElement(vt)) return E_INVALIDARG;
  // Elements are read by the array's own element size (a VARIANT is 24 bytes).
  const size_t size = SafeArrayGetElemsize(array);
  // byteOfElement copies this many bytes into the 8-byte llVal, so a larger element would run past
  // it.
  if (vt != VT_VARIANT && vt != VT_DECIMAL && size > sizeof(int64_t)) return E_INVALIDARG;
  if ((vt == VT_VARIANT && size != sizeof(VARIANT)) ||
      (vt == VT_DECIMAL && size != sizeof(DECIMAL)))
    return E_INVALIDARG;
  void* raw = nullptr;
  hr = SafeArrayAccessData(array, &raw);
  if (FAILED(hr)) return hr;
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  const auto* elements = static_cast<const uint8_t*>(raw);
  for (size_t i = 0; i < bytes.size() && SUCCEEDED(hr); ++i) {
    const uint8_t* element = elements + i * size;
    hr = vt == VT_VARIANT ? byteOf(*reinterpret_cast<const VARIANT*>(element), &bytes[i])
                          : byteOfElement(vt, element, size, &bytes[i]);
  }
  // A failed conversion ends the loop through hr instead of returning, so the access is ended on
  // that path too.
  SafeArrayUnaccessData(array);
  if (SUCCEEDED(hr)) data_ = std::move(bytes);
  return hr;
}

HRESULT ZemxVariantByteIn::extractIDispData(IDispatch* object) {
  if (!object) return E_INVALIDARG;
  com::Ptr<IDispatch> hold(object);
  UINT infos = 0;
  HRESULT hr = object->GetTypeInfoCount(&infos);
  if (FAILED(hr)) return hr;
  if (infos != 1) return E_INVALIDARG;
  com::Ptr<ITypeInfo> info;
  hr = object->GetTypeInfo(0, 0, info.put());
  if (FAILED(hr)) return hr;
  if (!info) return E_INVALIDARG;
  TYPEATTR* attributes = nullptr;
  hr = info->GetTypeAttr(&attributes);
  if (FAILED(hr)) return hr;
  if (!attributes) return E_INVALIDARG;
  // Copied out first, because the attributes may not be read after ReleaseTypeAttr.
  const WORD count = attributes->cVars;
  info->ReleaseTypeAttr(attributes);
  std::vector<uint8_t> bytes(count);
  for (WORD i = 0; i < count && SUCCEEDED(hr); ++i) {
    std::u16string name;
    // Decimal digits have the same values in UTF-16, so widening each char is enough: index 12
    // becomes the name "12".
    for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
    LPOLESTR names[] = {name.data()};
    MEMBERID id = 0;
    // The id is looked up by name because an object may number its properties as it likes.
    hr = info->GetIDsOfNames(names, 1, &id);
    if (FAILED(hr)) break;
    DISPPARAMS none{};
    com::Variant value;
    hr =
        object->Invoke(id, IID_NULL, 0x0400, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
    if (SUCCEEDED(hr)) hr = byteOf(value, &bytes[i]);
  }
  if (SUCCEEDED(hr)) data_ = std::move(bytes);
  return hr;
}

HRESULT ZemxVariantByteOut::extractData(const uint8_t* buffer, uint32_t count, VARIANT* out) {
  // A null buffer with count 0 passes the outer test. Within it the checked condition is already
  // false, so ZEM_CHECK raises.
  if (!out || (!buffer && count != 0)) ZEM_CHECK((buffer && out), "variant_bytes.cpp");
  return com::bytesToI2Variants(buffer, count, out);
}

}  // namespace zemxhf
