// IDispatch from the tables: Dispatch<I> implements the four IDispatch
// methods of a dual interface I (a generated interface struct) over its
// InterfaceInfo. A server class derives from Dispatch<I> and implements I's
// own methods; a server that answers some DISPIDs itself overrides the two
// hooks.
#pragma once

#include <exception>
#include <new>

#include "com/type_library.h"

namespace com {

// Names to DISPIDs: the first name is a member of the interface or its
// bases, case-insensitively; the further names are its parameters, whose
// DISPIDs are their positions. Unknown names get DISPID_UNKNOWN and the
// result is DISP_E_UNKNOWNNAME.
COM_EXPORT HRESULT tableGetIDsOfNames(const InterfaceInfo& info, LPOLESTR* names, UINT count,
                                      DISPID* ids);
// Invoke of the member by its table: finds it by DISPID and flags, checks
// and converts the arguments (DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH or
// DISP_E_OVERFLOW with *argError the index into rgvarg, DISP_E_PARAMNOTFOUND
// for a put without its named DISPID_PROPERTYPUT value), fills left-out
// optional arguments with their defaults (or VT_ERROR DISP_E_PARAMNOTFOUND),
// calls the member through its thunk and writes back VT_BYREF arguments.
// Anything thrown becomes E_UNEXPECTED (E_OUTOFMEMORY for bad_alloc).
COM_EXPORT HRESULT tableInvoke(const InterfaceInfo& info, void* self, DISPID id, WORD flags,
                               DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                               UINT* argError);
// The type information of the interface (reference count 1).
COM_EXPORT HRESULT tableTypeInfo(const InterfaceInfo& info, UINT index, ITypeInfo** out);

// The layer's answer to an exception that would leave a vtable entry.
inline HRESULT hresultOfException(const std::exception_ptr& thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

template <class I>
class Dispatch : public I {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    return tableTypeInfo(I::typeInfo(), index, out);
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    try {
      const HRESULT hr = tableGetIDsOfNames(I::typeInfo(), names, count, ids);
      return hr == DISP_E_UNKNOWNNAME ? unknownNamesHook(names, count, ids) : hr;
    } catch (...) {
      return hresultOfException(std::current_exception());
    }
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override {
    try {
      HRESULT hr;
      if (invokeHook(id, flags, params, result, &hr)) return hr;
    } catch (...) {
      return hresultOfException(std::current_exception());
    }
    return tableInvoke(I::typeInfo(), static_cast<I*>(this), id, flags, params, result,
                       exception, argError);
  }

 protected:
  // Runs ahead of the table: return true with *hr set to answer the call
  // (a state property, DISPID_NEWENUM), false to let the table dispatch it.
  virtual bool invokeHook(DISPID, WORD, DISPPARAMS*, VARIANT*, HRESULT*) { return false; }
  // Runs when the table left names unknown (ids holds DISPID_UNKNOWN for
  // them): fill those ids and return S_OK to claim them (case-sensitive
  // aliases), or return DISP_E_UNKNOWNNAME.
  virtual HRESULT unknownNamesHook(LPOLESTR*, UINT, DISPID*) { return DISP_E_UNKNOWNNAME; }
};

}  // namespace com
