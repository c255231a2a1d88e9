// Invoke over the tables: the caller's arguments (reverse order, named ones
// first) are put in declaration order and converted to the declared types,
// left-out optional ones get their defaults, the member is called through
// its thunk and by-reference results are written back.
#include <cstring>

#include "com/bstr.h"
#include "com/dispatch.h"

namespace com {

namespace {

constexpr UINT kMaxParams = 32;
constexpr UINT kNotGiven = ~0u;

// Every slot starts empty: a failure part way leaves nothing stale for
// finishArguments to clear.
struct Slot {
  VARIANT arg{};       // what the thunk gets
  bool owned = false;  // arg holds a value of its own, cleared after the call
  VARIANT temp{};      // an out value kept here for a VT_BYREF|VT_VARIANT argument
  VARIANT* writeBack = nullptr;
};

bool isMissing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

HRESULT fail(HRESULT hr, UINT index, UINT* argError) {
  if (argError && index != kNotGiven) *argError = index;
  return hr;
}

// The value of a left-out optional parameter.
HRESULT defaultOf(const ParamInfo& param, VARIANT* out) {
  VariantInit(out);
  if (!(param.flags & kParamHasDefault)) {
    out->vt = VT_ERROR;
    out->scode = DISP_E_PARAMNOTFOUND;
    return S_OK;
  }
  const DefaultValue& d = param.defaultValue;
  VARIANT source;
  VariantInit(&source);
  if (d.text) {
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(d.text);
    if (!source.bstrVal) return E_OUTOFMEMORY;
  } else if (d.vt == VT_R4 || d.vt == VT_R8 || d.vt == VT_DATE || d.vt == VT_CY ||
             d.vt == VT_DECIMAL) {
    source.vt = VT_R8;
    source.dblVal = d.real;
  } else {
    source.vt = VT_I8;
    source.llVal = d.integer;
  }
  const VARTYPE vt = param.vt == VT_VARIANT ? d.vt : param.vt;
  const HRESULT hr =
      vt == source.vt ? (*out = source, S_OK) : VariantChangeType(out, &source, 0, vt);
  if (vt != source.vt) VariantClear(&source);
  return hr;
}

// An object argument queried for the parameter's interface. A script host
// passes a variable as a VT_BYREF|VT_VARIANT of it, which is read through.
HRESULT objectArgument(const ParamInfo& param, const VARIANT& passed, VARIANT* out) {
  VariantInit(out);
  if (passed.vt == (VT_BYREF | VT_VARIANT) && !passed.pvarVal) return DISP_E_TYPEMISMATCH;
  const VARIANT& given = passed.vt == (VT_BYREF | VT_VARIANT) ? *passed.pvarVal : passed;
  IUnknown* object = nullptr;
  if (given.vt == VT_DISPATCH || given.vt == VT_UNKNOWN)
    object = given.punkVal;
  else if (given.vt == (VT_BYREF | VT_DISPATCH) || given.vt == (VT_BYREF | VT_UNKNOWN))
    object = given.ppunkVal ? *given.ppunkVal : nullptr;
  else if (given.vt != VT_EMPTY && given.vt != VT_NULL)
    return DISP_E_TYPEMISMATCH;
  out->vt = param.vt;
  if (!object) return S_OK;
  const IID& iid = param.iid ? *param.iid : param.vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
  if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out->punkVal)))) {
    out->punkVal = nullptr;
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

// An out parameter's argument: the caller's own VT_BYREF of the type, or a
// VT_BYREF|VT_VARIANT whose VARIANT takes the result after the call. Only
// an in-out parameter starts from what that VARIANT holds: a pure out one
// starts empty, since its member overwrites it without freeing it and its
// caller's old value is no concern of the call.
HRESULT outArgument(const ParamInfo& param, const VARIANT& given, Slot& slot) {
  const VARTYPE byref = VT_BYREF | param.vt;
  if (given.vt == byref && given.byref) {
    slot.arg = given;
    return S_OK;
  }
  if (given.vt != (VT_BYREF | VT_VARIANT) || !given.pvarVal) return DISP_E_TYPEMISMATCH;
  VariantInit(&slot.temp);
  const VARIANT& current = *given.pvarVal;
  if ((param.flags & kParamIn) && current.vt != VT_EMPTY && !isMissing(current)) {
    const HRESULT hr = VariantChangeType(&slot.temp, &current, 0, param.vt);
    if (FAILED(hr)) return hr;
  }
  slot.temp.vt = param.vt;
  VariantInit(&slot.arg);
  slot.arg.vt = byref;
  slot.arg.byref = param.vt == VT_DECIMAL ? static_cast<void*>(&slot.temp.decVal)
                                          : static_cast<void*>(&slot.temp.llVal);
  slot.writeBack = given.pvarVal;
  return S_OK;
}

HRESULT inArgument(const ParamInfo& param, const VARIANT& given, Slot& slot) {
  // An object for an interface of the library is always queried for it:
  // the member is called with that interface's pointer, never another's.
  if (param.vt == VT_VARIANT || (given.vt == param.vt && !param.iid)) {
    slot.arg = given;
    return S_OK;
  }
  VariantInit(&slot.arg);
  slot.owned = true;
  if (param.vt == VT_DISPATCH || param.vt == VT_UNKNOWN)
    return objectArgument(param, given, &slot.arg);
  const HRESULT hr = VariantChangeType(&slot.arg, &given, 0, param.vt);
  return hr == DISP_E_OVERFLOW ? hr : FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

// Places the caller's arguments in declaration order: given[p] is the
// index into rgvarg of parameter p's argument, or kNotGiven.
HRESULT placeArguments(const MemberInfo& member, const DISPPARAMS& params, UINT* given,
                       UINT* argError) {
  const bool isPut = member.kind == MemberKind::kPut || member.kind == MemberKind::kPutRef;
  const UINT count = member.paramCount;
  for (UINT p = 0; p < count; ++p) given[p] = kNotGiven;
  if (params.cNamedArgs > params.cArgs || (params.cNamedArgs && !params.rgdispidNamedArgs) ||
      (params.cArgs && !params.rgvarg))
    return E_INVALIDARG;
  bool valueGiven = false;
  for (UINT k = 0; k < params.cNamedArgs; ++k) {
    const DISPID id = params.rgdispidNamedArgs[k];
    if (isPut && id == DISPID_PROPERTYPUT && count > 0) {
      given[count - 1] = k;
      valueGiven = true;
      continue;
    }
    const UINT limit = isPut ? count - 1 : count;
    if (id < 0 || static_cast<UINT>(id) >= limit || given[id] != kNotGiven)
      return fail(DISP_E_PARAMNOTFOUND, k, argError);
    given[id] = k;
  }
  if (isPut && !valueGiven) return DISP_E_PARAMNOTFOUND;
  const UINT positional = params.cArgs - params.cNamedArgs;
  if (positional > (isPut ? count - 1 : count)) return DISP_E_BADPARAMCOUNT;
  for (UINT j = 0; j < positional; ++j) {
    if (given[j] != kNotGiven) return fail(DISP_E_PARAMNOTFOUND, params.cArgs - 1 - j, argError);
    given[j] = params.cArgs - 1 - j;
  }
  return S_OK;
}

HRESULT prepareArguments(const MemberInfo& member, const DISPPARAMS& params, Slot* slots,
                         UINT* argError) {
  UINT given[kMaxParams];
  HRESULT hr = placeArguments(member, params, given, argError);
  if (FAILED(hr)) return hr;
  for (UINT p = 0; p < member.paramCount; ++p) {
    const ParamInfo& param = member.params[p];
    Slot& slot = slots[p];
    const VARIANT* arg = given[p] == kNotGiven ? nullptr : &params.rgvarg[given[p]];
    // A VARIANT parameter takes the left-out marker as given: its member
    // decides what a missing value means.
    const bool takesMarker = arg && param.vt == VT_VARIANT && !(param.flags & kParamOptional) &&
                             !(param.flags & kParamOut);
    if (!arg || (isMissing(*arg) && !takesMarker)) {
      if (!(param.flags & kParamOptional))
        return arg ? fail(DISP_E_PARAMNOTOPTIONAL, given[p], argError) : DISP_E_BADPARAMCOUNT;
      if (param.flags & kParamOut) {
        // A left-out optional out parameter writes into a value of our own.
        VariantInit(&slot.temp);
        slot.temp.vt = param.vt;
        VariantInit(&slot.arg);
        slot.arg.vt = VT_BYREF | param.vt;
        slot.arg.byref = &slot.temp.llVal;
        slot.writeBack = &slot.temp;
        continue;
      }
      slot.owned = true;
      hr = defaultOf(param, &slot.arg);
    } else if (param.flags & kParamOut) {
      hr = outArgument(param, *arg, slot);
    } else {
      hr = inArgument(param, *arg, slot);
    }
    if (FAILED(hr)) return fail(hr, given[p], argError);
  }
  return S_OK;
}

void finishArguments(const MemberInfo& member, Slot* slots, bool succeeded) {
  for (UINT p = 0; p < member.paramCount; ++p) {
    Slot& slot = slots[p];
    if (slot.owned) VariantClear(&slot.arg);
    if (!slot.writeBack) continue;
    // A DECIMAL written through the reference overlays the type word.
    slot.temp.vt = member.params[p].vt;
    if (succeeded && slot.writeBack != &slot.temp) {
      VariantClear(slot.writeBack);
      *slot.writeBack = slot.temp;
    } else {
      VariantClear(&slot.temp);
    }
  }
}

// A member that takes arguments: the slow road, kept out of the fast one.
[[gnu::noinline]] HRESULT invokeWithArguments(const MemberInfo* member, void* self,
                                              DISPPARAMS* params, VARIANT* result,
                                              EXCEPINFO* exception, UINT* argError) {
  if (member->paramCount > kMaxParams) return DISP_E_BADPARAMCOUNT;
  static const DISPPARAMS kNone{nullptr, nullptr, 0, 0};
  Slot slots[kMaxParams];
  HRESULT hr;
  try {
    hr = prepareArguments(*member, params ? *params : kNone, slots, argError);
  } catch (...) {
    hr = hresultOfException(std::current_exception());
  }
  if (FAILED(hr)) {
    finishArguments(*member, slots, false);
    return hr;
  }
  VARIANT args[kMaxParams];
  for (UINT p = 0; p < member->paramCount; ++p) args[p] = slots[p].arg;
  VARIANT discarded;
  VARIANT* target = result ? result : &discarded;
  VariantInit(target);
  try {
    hr = member->thunk(self, args, target);
  } catch (...) {
    hr = hresultOfException(std::current_exception());
  }
  finishArguments(*member, slots, SUCCEEDED(hr));
  if (!result) VariantClear(&discarded);
  return memberFailure(hr, exception);
}

}  // namespace

HRESULT tableInvoke(const InterfaceInfo& info, void* self, DISPID id, WORD flags,
                    DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError) {
  const MemberInfo* member = findMember(info, id, flags);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (member->paramCount != 0 || (params && params->cArgs != 0))
    return invokeWithArguments(member, self, params, result, exception, argError);
  // No arguments (a property get, a plain method): straight to the member.
  VARIANT discarded;
  VARIANT* target = result ? result : &discarded;
  target->vt = VT_EMPTY;
  HRESULT hr;
  try {
    hr = member->thunk(self, nullptr, target);
  } catch (...) {
    hr = hresultOfException(std::current_exception());
  }
  if (!result) VariantClear(&discarded);
  return memberFailure(hr, exception);
}

}  // namespace com
