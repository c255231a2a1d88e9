/*
 * Implements a counter object whose value, color, ratio and peer are plain members, with further
 * methods that exercise in/out parameters, BSTR and DECIMAL results, an omitted argument, error
 * info and a C++ exception. findInterface answers with the object itself or with a CCounter1
 * tear-off, which forwards to its owner and so works on the same value. Two hooks add a state
 * array under DISPID 94 and the extra name "Val".
 */
#include <stdexcept>
#include <string>

#include "com/client.h"
#include "com/error_info.h"
#include "com/safearray.h"
#include "test_server.h"

namespace comtest {

CCounter::CCounter() : com::SupportErrorInfo(COMTESTLib::coclass::Counter()) { hookDispids({94}); }

IUnknown* CCounter::findInterface(REFIID iid) {
  if (iid == IID_ICounter || iid == IID_IDispatch) return static_cast<ICounter*>(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  // Two queries for ICounter1 give two tear-offs over one value_. A failed creation returns
  // nullptr, the same answer as for an unsupported interface.
  if (iid == IID_ICounter1) {
    CCounter1* tearOff = com::TearOff<CCounter1>::create(this);
    return tearOff ? static_cast<ICounter1*>(tearOff) : nullptr;
  }
  return nullptr;
}

HRESULT CCounter::get_Value(int32_t* value) {
  if (!value) return E_POINTER;
  *value = value_;
  return S_OK;
}

HRESULT CCounter::put_Value(int32_t value) {
  value_ = value;
  return S_OK;
}

HRESULT CCounter::Add(int32_t amount, int32_t times, int32_t* total) {
  if (!total) return E_POINTER;
  value_ += amount * times;
  *total = value_;
  return S_OK;
}

HRESULT CCounter::Describe(BSTR prefix, VARIANT suffix, BSTR* text) {
  if (!text) return E_POINTER;
  std::u16string out(com::bstrView(prefix));
  // Automation passes an omitted optional argument as VT_ERROR with DISP_E_PARAMNOTFOUND, so this
  // case must be taken before the conversion to text.
  if (suffix.vt == VT_ERROR && suffix.scode == DISP_E_PARAMNOTFOUND) {
    out += u"(no suffix)";
  } else {
    com::Variant asText;
    const HRESULT hr = VariantChangeType(&asText, &suffix, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    out += com::bstrView(asText.bstrVal);
  }
  *text = com::makeBstr(out);
  return *text ? S_OK : E_OUTOFMEMORY;
}

// twice is read before it is written, so the caller must set it: number 7 with *twice 5 gives
// *half 3 and *twice 10. The halving truncates toward zero, so -7 gives -3.
HRESULT CCounter::Split(int32_t number, int32_t* half, int32_t* twice) {
  if (!half || !twice) return E_POINTER;
  *half = number / 2;
  *twice = *twice * 2;
  return S_OK;
}

// An out parameter: whatever *digits held is overwritten, as COM's rules
// for out parameters allow.
HRESULT CCounter::Spell(int32_t number, BSTR* digits) {
  if (!digits) return E_POINTER;
  const std::string text = std::to_string(number);
  *digits = com::makeBstr(std::u16string(text.begin(), text.end()));
  return *digits ? S_OK : E_OUTOFMEMORY;
}

// A DECIMAL made afresh: its reserved word is 0, as a member's own would be.
HRESULT CCounter::Tenth(int32_t number, DECIMAL* tenth) {
  if (!tenth) return E_POINTER;
  DECIMAL made{};
  made.scale = 1;
  made.sign = number < 0 ? DECIMAL_NEG : 0;
  // Lo64 holds the magnitude and sign the direction: -25 is stored as 25 with scale 1 and
  // DECIMAL_NEG, which reads as -2.5. Widening to 64 bits before negating keeps INT32_MIN from
  // overflowing.
  made.Lo64 = static_cast<uint64_t>(number < 0 ? -static_cast<int64_t>(number) : number);
  *tenth = made;
  return S_OK;
}

HRESULT CCounter::Fail(int32_t code) {
  LPOLESTR progId = nullptr;
  std::u16string source;
  // The ProgID string is ours to free once copied; if the lookup fails, source stays empty and the
  // error is still raised.
  if (SUCCEEDED(ProgIDFromCLSID(CLSID_Counter, &progId))) {
    source = progId;
    CoTaskMemFree(progId);
  }
  // The code fills the low bits of the HRESULT: 5 gives 0x80040005.
  return com::raiseError(static_cast<HRESULT>(0x80040000u | static_cast<uint32_t>(code)),
                         IID_ICounter, source, u"Counter failed on purpose", u"comtest.hlp",
                         static_cast<DWORD>(code));
}

HRESULT CCounter::get_Color(COMTESTCOLOR* color) {
  if (!color) return E_POINTER;
  *color = color_;
  return S_OK;
}

HRESULT CCounter::put_Color(COMTESTCOLOR color) {
  color_ = color;
  return S_OK;
}

HRESULT CCounter::get_Peer(IDispatch** peer) {
  if (!peer) return E_POINTER;
  *peer = peer_.get();
  // The caller receives a reference of its own. With no peer set the result is null and still
  // S_OK.
  if (*peer) (*peer)->AddRef();
  return S_OK;
}

HRESULT CCounter::putref_Peer(IDispatch* peer) {
  peer_ = com::Ptr<IDispatch>(peer);
  return S_OK;
}

HRESULT CCounter::Throw() { throw std::runtime_error("thrown inside the server"); }

HRESULT CCounter::get_Items(int32_t count, ICollection** items) {
  if (!items) return E_POINTER;
  *items = nullptr;
  // A count of 0 gives an empty collection; -1 and 1001 are refused, with *items already null.
  if (count < 0 || count > 1000) return E_INVALIDARG;
  auto* collection = com::ComObject<CCollection>::createRaw(module());
  if (!collection) return E_OUTOFMEMORY;
  collection->fill(count);
  return collection->QueryInterface(IID_ICollection, reinterpret_cast<void**>(items));
}

HRESULT CCounter::get_Ratio(double* ratio) {
  if (!ratio) return E_POINTER;
  *ratio = ratio_;
  return S_OK;
}

HRESULT CCounter::put_Ratio(double ratio) {
  ratio_ = ratio;
  return S_OK;
}

bool CCounter::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  // Returning false declines the call; returning true means it was handled and *hr holds the
  // outcome, failures included.
  if (id != 94 || !(flags & DISPATCH_PROPERTYGET)) return false;
  if (!result) {
    *hr = E_POINTER;
    return true;
  }
  SAFEARRAY* state = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  if (!state) {
    *hr = E_OUTOFMEMORY;
    return true;
  }
  VARIANT* elements;
  SafeArrayAccessData(state, reinterpret_cast<void**>(&elements));
  elements[0].vt = VT_I4;
  elements[0].lVal = value_;
  elements[1].vt = VT_INT;
  elements[1].intVal = color_;
  // The lock must be released before the array is handed over, since a locked array cannot be
  // destroyed.
  SafeArrayUnaccessData(state);
  VariantInit(result);
  result->vt = VT_ARRAY | VT_VARIANT;
  result->parray = state;
  *hr = S_OK;
  return true;
}

HRESULT CCounter::unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) {
  // The comparison is case-sensitive, and a request that also asks for argument names is refused.
  if (count != 1 || std::u16string_view(names[0]) != u"Val") return DISP_E_UNKNOWNNAME;
  ids[0] = 0;
  return S_OK;
}

IUnknown* CCounter1::findInterface(REFIID iid) {
  return iid == IID_ICounter1 ? static_cast<ICounter1*>(this) : nullptr;
}

HRESULT CCounter1::get_Value(int32_t* value) { return owner().get_Value(value); }

HRESULT CCounter1::Increment() {
  owner().increment();
  return S_OK;
}

}  // namespace comtest
