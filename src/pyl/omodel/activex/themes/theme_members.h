// What the theme coclasses share: their DISPID 99 get (the state of their
// Pylx value; puts are not theirs to answer), and the members that only
// pass a value through.
#pragma once

#include "frame/ax_helper.h"
#include "frame/text.h"

namespace pylx {

// Answers a property get of DISPID 99 with value.save; false for the rest.
template <class Value>
bool answerThemeState(DISPID id, WORD flags, const Value& value, VARIANT* result, HRESULT* hr) {
  if (id != kStateDispid || !(flags & DISPATCH_PROPERTYGET)) return false;
  *hr = result ? static_cast<HRESULT>(value.save(*result)) : E_POINTER;
  return true;
}

// A part of the parent put as a copy of the argument's state: the parent
// keeps its own part when the argument is refused.
template <class I, class Fresh, class Set>
HRESULT putPart(IDispatch* argument, Set&& set) {
  Fresh fresh;
  HRESULT hr = AxHelper::readArgument<I>(argument, fresh);
  if (FAILED(hr)) return hr;
  set(fresh);
  return S_OK;
}

}  // namespace pylx

// A text property over the getter and setter of the inner object.
#define PYLX_TEXT_PROPERTY(Class, Name, Getter, Setter)                                         \
  HRESULT Class::put_##Name(BSTR text) {                                                        \
    PYLX_TRACE_THIS(#Class "::put_" #Name);                                                     \
    return ::pylx::putText(text, ::pylx::kNameBytes, [&](const char* t) { inner_.Setter(t); }); \
  }                                                                                             \
  HRESULT Class::get_##Name(BSTR* out) {                                                        \
    PYLX_TRACE_THIS(#Class "::get_" #Name);                                                     \
    return ::pylx::giveText(inner_.Getter(), out);                                              \
  }

// A 32-bit number or enumeration property, passed through unchecked.
#define PYLX_NUMBER_PROPERTY(Class, Name, Type, InnerType, Getter, Setter) \
  HRESULT Class::put_##Name(Type value) {                                  \
    PYLX_TRACE_MEMBER(#Class "::put_" #Name, PYLX_ARG("val", value));      \
    inner_.Setter(static_cast<InnerType>(value));                          \
    return S_OK;                                                           \
  }                                                                        \
  HRESULT Class::get_##Name(Type* out) {                                   \
    PYLX_TRACE_THIS(#Class "::get_" #Name);                                \
    if (!out) return E_POINTER;                                            \
    *out = static_cast<Type>(inner_.Getter());                             \
    return S_OK;                                                           \
  }
