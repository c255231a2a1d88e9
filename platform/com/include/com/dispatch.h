// IDispatch from the tables: Dispatch<I> implements the four IDispatch
// methods of a dual interface I (a generated interface struct) over its
// InterfaceInfo. A server class derives from Dispatch<I> and implements I's
// own methods; a server that answers some DISPIDs itself names them with
// hookDispids and overrides invokeHook, and one with name aliases overrides
// unknownNamesHook. A get or method without arguments is called through the
// generated I::invokeWithoutArguments, the rest through tableInvoke.
#pragma once

#include <exception>
#include <initializer_list>
#include <new>

#include "com/error_info.h"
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
// A member's failure hr as Invoke returns it: to a caller that passed an
// EXCEPINFO, DISP_E_EXCEPTION with hr in scode and the thread's error info
// (taken, as a script host takes it) in source, description and help;
// without one, hr as it is. Argument checks of the table stay DISP_E_ codes.
COM_EXPORT HRESULT memberFailure(HRESULT hr, EXCEPINFO* exception);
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
  // The interface id is reserved and must be IID_NULL, as COM answers.
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    try {
      const HRESULT hr = tableGetIDsOfNames(I::typeInfo(), names, count, ids);
      return hr == DISP_E_UNKNOWNNAME ? unknownNamesHook(names, count, ids) : hr;
    } catch (...) {
      return hresultOfException(std::current_exception());
    }
  }
  HRESULT Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // An error object an earlier call left untaken is not this call's: a
    // failure without one of its own must not be read as that error.
    SetErrorInfo(0, nullptr);
    // The fast road: a get or method without arguments, no hook for its
    // DISPID (hookMask_ holds one bit per hooked DISPID modulo 64).
    if (!(hookMask_ & (uint64_t{1} << (id & 63))) && result && (!params || params->cArgs == 0)) {
      result->vt = VT_EMPTY;
      try {
        HRESULT hr;
        if (I::invokeWithoutArguments(static_cast<I*>(this), id, flags, result, &hr))
          return memberFailure(hr, exception);
      } catch (...) {
        return memberFailure(hresultOfException(std::current_exception()), exception);
      }
    }
    return invokeHookedOrTable(id, flags, params, result, exception, argError);
  }

 protected:
  // Names the DISPIDs (at most 8) that invokeHook answers; calls with
  // other DISPIDs never reach it. A server calls it in its constructor.
  void hookDispids(std::initializer_list<DISPID> ids) {
    hookedCount_ = 0;
    hookMask_ = 0;
    for (DISPID id : ids) {
      if (hookedCount_ == kMaxHooked) break;
      hooked_[hookedCount_++] = id;
      hookMask_ |= uint64_t{1} << (id & 63);
    }
  }
  // Runs ahead of the table for the DISPIDs hookDispids named: return true
  // with *hr set to answer the call (a state property, DISPID_NEWENUM),
  // false to let the table dispatch it.
  virtual bool invokeHook(DISPID, WORD, DISPPARAMS*, VARIANT*, HRESULT*) { return false; }
  // Runs when the table left names unknown (ids holds DISPID_UNKNOWN for
  // them): fill those ids and return S_OK to claim them (case-sensitive
  // aliases), or return DISP_E_UNKNOWNNAME.
  virtual HRESULT unknownNamesHook(LPOLESTR*, UINT, DISPID*) { return DISP_E_UNKNOWNNAME; }

 private:
  // The hook for a named DISPID, then the fast road or the table.
  [[gnu::noinline]] HRESULT invokeHookedOrTable(DISPID id, WORD flags, DISPPARAMS* params,
                                                VARIANT* result, EXCEPINFO* exception,
                                                UINT* argError) {
    try {
      HRESULT hr;
      for (uint8_t i = 0; i < hookedCount_; ++i)
        if (hooked_[i] == id && invokeHook(id, flags, params, result, &hr))
          return memberFailure(hr, exception);
      if (result && (!params || params->cArgs == 0)) {
        result->vt = VT_EMPTY;
        if (I::invokeWithoutArguments(static_cast<I*>(this), id, flags, result, &hr))
          return memberFailure(hr, exception);
      }
    } catch (...) {
      return memberFailure(hresultOfException(std::current_exception()), exception);
    }
    return tableInvoke(I::typeInfo(), static_cast<I*>(this), id, flags, params, result, exception,
                       argError);
  }

  static constexpr uint8_t kMaxHooked = 8;
  uint64_t hookMask_ = 0;
  DISPID hooked_[kMaxHooked] = {};
  uint8_t hookedCount_ = 0;
};

}  // namespace com
