// VARIANT life cycle: what a VARIANT owns is its text, its array or one
// reference on its object; by-reference VARIANTs own nothing.
#include <cstring>

#include "com/bstr.h"
#include "com/interfaces.h"
#include "com/safearray.h"
#include "element_types.h"

namespace {

// Initialises, clears and copies VARIANTs, with the type tag deciding what is owned. VariantClear
// and the copy functions first refuse tags that knownType does not accept, since the tag selects
// which union member is read. Both copy functions build a complete copy through copyValue before
// they clear the target, so a failed copy leaves the target unchanged. VariantCopyInd also follows
// a reference, using dereference to get a borrowed view that copyValue then turns into an owned
// value.
bool knownType(VARTYPE vt) {
  const VARTYPE base = vt & VT_TYPEMASK;
  if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) return false;
  if (vt & VT_ARRAY) return com::detail::elementSize(base) != 0;
  if (vt & VT_BYREF) return base == VT_VARIANT || com::detail::knownValueType(base);
  return com::detail::knownValueType(base);
}

// Copies the value source holds (not a by-reference one) into a cleared target.
HRESULT copyValue(VARIANT* target, const VARIANT& source) {
  // Starts as a bitwise copy, which is complete for plain values and by-reference pointers; the
  // branches below replace or count only what is owned.
  VARIANT copy = source;
  if (source.vt & VT_ARRAY) {
    if (!(source.vt & VT_BYREF)) {
      const HRESULT hr = SafeArrayCopy(source.parray, &copy.parray);
      if (FAILED(hr)) return hr;
    }
  } else if (source.vt == VT_BSTR) {
    if (source.bstrVal) {
      copy.bstrVal = com::copyBstr(source.bstrVal);
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    }
  } else if (source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH) {
    // One branch serves both types, as IDispatch derives from IUnknown and the two pointers share
    // a union slot.
    if (source.punkVal) source.punkVal->AddRef();
  }
  *target = copy;
  return S_OK;
}

// The value a by-reference VARIANT refers to, as a VARIANT that owns nothing.
HRESULT dereference(const VARIANT& source, VARIANT* view) {
  const VARTYPE base = source.vt & ~VT_BYREF;
  if (!source.byref) return E_INVALIDARG;
  if (base == VT_VARIANT) {
    *view = *source.pvarVal;
    if (view->vt & VT_BYREF) return E_INVALIDARG;  // one level only
    return S_OK;
  }
  VariantInit(view);
  view->vt = base;
  if (base & VT_ARRAY) {
    view->parray = *source.pparray;
  } else if (base == VT_DECIMAL) {
    *view = VARIANT{};
    view->decVal = *source.pdecVal;
    // A DECIMAL overlays the whole VARIANT, including vt, so the tag is written after the value.
    view->vt = VT_DECIMAL;
  } else {
    const UINT size = com::detail::elementSize(base);
    if (size == 0 && base != VT_EMPTY && base != VT_NULL) return DISP_E_BADVARTYPE;
    // Copies just the element's own width into the zeroed union; VT_EMPTY and VT_NULL have no data
    // to bring over.
    std::memcpy(&view->llVal, source.byref, size);
  }
  return S_OK;
}

}  // namespace

extern "C" {

void VariantInit(VARIANT* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!knownType(v->vt)) return DISP_E_BADVARTYPE;
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      // A locked array makes this fail, and v then keeps its tag and its array.
      const HRESULT hr = SafeArrayDestroy(v->parray);
      if (FAILED(hr)) return hr;
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if (v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) {
      if (v->punkVal) v->punkVal->Release();
    }
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
  if (!target || !source) return E_INVALIDARG;
  if (target == source) return S_OK;
  if (!knownType(source->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy;
  // Copying before clearing also matters when source lies inside something target owns, such as an
  // element of its array.
  const HRESULT hr = copyValue(&copy, *source);
  if (FAILED(hr)) return hr;
  const HRESULT cleared = VariantClear(target);
  if (FAILED(cleared)) {
    // The finished copy owns its content, so it is released when the target cannot take it.
    VariantClear(&copy);
    return cleared;
  }
  *target = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source) {
  if (!target || !source) return E_INVALIDARG;
  if (!(source->vt & VT_BYREF)) return VariantCopy(target, source);
  if (!knownType(source->vt)) return DISP_E_BADVARTYPE;
  VARIANT view;
  HRESULT hr = dereference(*source, &view);
  if (FAILED(hr)) return hr;
  VARIANT copy;
  hr = copyValue(&copy, view);
  if (FAILED(hr)) return hr;
  // When both are the same, the old content is a reference that owns nothing, so it can simply be
  // overwritten.
  if (target != source) {
    hr = VariantClear(target);
    if (FAILED(hr)) {
      VariantClear(&copy);
      return hr;
    }
  }
  *target = copy;
  return S_OK;
}

}  // extern "C"
