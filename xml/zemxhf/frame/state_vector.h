// The state property (DISPID 94): objects of this server hand their value to
// each other as a one-dimensional VARIANT array of a fixed layout. A codec
// names the layout (kTypes, one VARTYPE per element) and fills or reads the
// elements. The answer of another object is outside input: its shape and
// every element's type are checked before anything is read, and a load goes
// into a copy, so a refused vector changes nothing.
#pragma once

#include <span>

#include "com/server.h"

namespace zemxhf {

inline constexpr DISPID kStateDispid = 94;

// The elements of a state vector of exactly these types, or null: one
// dimension, lower bound 0, VT_VARIANT elements, the count and each vt.
// The array must stay accessed while the elements are read (StateAccess).
class StateAccess {
 public:
  StateAccess(SAFEARRAY* array, std::span<const VARTYPE> types);
  ~StateAccess();
  StateAccess(const StateAccess&) = delete;
  StateAccess& operator=(const StateAccess&) = delete;
  const VARIANT* elements() const { return elements_; }

 private:
  SAFEARRAY* array_ = nullptr;
  const VARIANT* elements_ = nullptr;
};

// A new state vector of the given types into *result (VT_ARRAY|VT_VARIANT);
// the elements are left VT_EMPTY for fill. E_OUTOFMEMORY when not made.
HRESULT makeStateVector(std::span<const VARTYPE> types, VARIANT* result, VARIANT** elements);
void finishStateVector(VARIANT* result);

// Asks the object for its state vector (DISPID 94, property get).
HRESULT fetchState(IDispatch* object, com::Variant* answer);

template <class Codec>
HRESULT storeData(const typename Codec::Value& value, VARIANT* result) {
  if (!result) return E_POINTER;
  VARIANT* elements = nullptr;
  HRESULT hr = makeStateVector(Codec::kTypes, result, &elements);
  if (FAILED(hr)) return hr;
  Codec::store(value, elements);
  finishStateVector(result);
  return S_OK;
}

// An invokeHook's answer to the state property get; false for other calls.
template <class Codec>
bool answerState(DISPID id, WORD flags, const typename Codec::Value& value, VARIANT* result,
                 HRESULT* hr) {
  if (id != kStateDispid || !(flags & DISPATCH_PROPERTYGET)) return false;
  *hr = com::guardedCall([&] { return storeData<Codec>(value, result); });
  return true;
}

// Reads a state vector answer into value; E_UNEXPECTED and no change when it
// is not one of the codec's layout or the codec refuses an element's value.
template <class Codec>
HRESULT loadFromAnswer(const VARIANT& answer, typename Codec::Value& value) {
  if (answer.vt != (VT_ARRAY | VT_VARIANT) || !answer.parray) return E_UNEXPECTED;
  StateAccess access(answer.parray, Codec::kTypes);
  if (!access.elements()) return E_UNEXPECTED;
  typename Codec::Value loaded(value);
  if (!Codec::load(loaded, access.elements())) return E_UNEXPECTED;
  value = loaded;
  return S_OK;
}

// From an object that answers the codec's interface (already queried).
template <class Codec>
HRESULT loadData(IDispatch* object, typename Codec::Value& value) {
  if (!object) return E_POINTER;
  com::Variant answer;
  if (FAILED(fetchState(object, &answer))) return E_UNEXPECTED;
  return loadFromAnswer<Codec>(answer, value);
}

// From any object: queried for the codec's interface first (E_INVALIDARG).
template <class Codec>
HRESULT loadDataFrom(IUnknown* object, typename Codec::Value& value) {
  if (!object) return E_POINTER;
  com::Ptr<IDispatch> typed;
  if (FAILED(object->QueryInterface(Codec::iid(), typed.putVoid())) || !typed) return E_INVALIDARG;
  return loadData<Codec>(typed.get(), value);
}

// From a VT_DISPATCH or VT_UNKNOWN variant (also by reference); other types
// give E_INVALIDARG.
template <class Codec>
HRESULT loadDataFromVariant(const VARIANT& argument, typename Codec::Value& value) {
  const VARIANT& v =
      argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal ? *argument.pvarVal : argument;
  IUnknown* object = nullptr;
  switch (v.vt) {
    case VT_DISPATCH:
      object = v.pdispVal;
      break;
    case VT_UNKNOWN:
      object = v.punkVal;
      break;
    case VT_BYREF | VT_DISPATCH:
      object = v.ppdispVal ? *v.ppdispVal : nullptr;
      break;
    case VT_BYREF | VT_UNKNOWN:
      object = v.ppunkVal ? *v.ppunkVal : nullptr;
      break;
    default:
      return E_INVALIDARG;
  }
  if (!object) return E_INVALIDARG;
  return loadDataFrom<Codec>(object, value);
}

}  // namespace zemxhf
