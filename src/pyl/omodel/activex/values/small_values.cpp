#include "values/small_values.h"

#include <vector>

#include "com/error_info.h"
#include "frame/interface_args.h"
#include "frame/stream_state.h"
#include "frame/text.h"
#include "frame/trace.h"
#include "frame/variant_data.h"

namespace pylx {
namespace {

constexpr size_t kSubjectBytes = 500;
constexpr size_t kCredentialBytes = 4096;
constexpr int32_t kStyleVela = 3;

// A put whose value was left out (no argument, or a missing one).
bool putWithoutValue(WORD flags, const DISPPARAMS* params) {
  if (!(flags & DISPATCH_PROPERTYPUT)) return false;
  if (!params || params->cArgs == 0) return true;
  const VARIANT& value = params->rgvarg[0];
  return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

}  // namespace

// ---- timestamp

IUnknown* CVelaTimestamp::findInterface(REFIID iid) {
  if (iid == IID_IVelaTimestamp || iid == IID_IDispatch) return static_cast<IVelaTimestamp*>(this);
  return nullptr;
}

// The API's unsigned words cross as signed integers, bit for bit.
HRESULT CVelaTimestamp::get_Seconds(int32_t* out) {
  PYLX_TRACE_THIS("CVelaTimestamp::get_Seconds");
  if (!out) return E_POINTER;
  *out = static_cast<int32_t>(static_cast<uint32_t>(inner_.seconds()));
  return S_OK;
}
HRESULT CVelaTimestamp::put_Seconds(int32_t value) {
  PYLX_TRACE_MEMBER("CVelaTimestamp::put_Seconds", PYLX_ARG("val", value));
  inner_.setSeconds(static_cast<uint32_t>(value));
  return S_OK;
}
HRESULT CVelaTimestamp::get_Milliseconds(int32_t* out) {
  PYLX_TRACE_THIS("CVelaTimestamp::get_Milliseconds");
  if (!out) return E_POINTER;
  *out = static_cast<int32_t>(static_cast<uint32_t>(inner_.milliseconds()));
  return S_OK;
}
HRESULT CVelaTimestamp::put_Milliseconds(int32_t value) {
  PYLX_TRACE_MEMBER("CVelaTimestamp::put_Milliseconds", PYLX_ARG("val", value));
  inner_.setMilliseconds(static_cast<uint32_t>(value));
  return S_OK;
}

bool CVelaTimestamp::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                HRESULT* hr) {
  return answerStreamState(id, flags, params, inner_, result, hr);
}

// ---- subject

IUnknown* CVelaSubject::findInterface(REFIID iid) {
  if (iid == IID_IVelaSubject || iid == IID_IDispatch) return static_cast<IVelaSubject*>(this);
  if (iid == IID_IVelaSubject1) return com::TearOff<CVelaSubject1>::create(this);
  return nullptr;
}

HRESULT CVelaSubject::put_Subject(BSTR text) {
  PYLX_TRACE_THIS("CVelaSubject::put_Subject");
  return putText(text, kSubjectBytes, [&](const char* t) { inner_.setSubject(t); });
}

HRESULT CVelaSubject::put_SubjectStyle(VELASUBJECTSTYLE style) {
  PYLX_TRACE_MEMBER("CVelaSubject::put_SubjectStyle", PYLX_ARG("val", style));
  inner_.setSubjectStyle(static_cast<Vela::Style>(style));
  return S_OK;
}

bool CVelaSubject::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                              HRESULT* hr) {
  if (id == 1 && putWithoutValue(flags, params)) {
    *hr = put_SubjectStyle(static_cast<VELASUBJECTSTYLE>(kStyleVela));
    return true;
  }
  return answerStreamState(id, flags, params, inner_, result, hr);
}

HRESULT loadSubjectArgument(VelaSubject& subject, const VARIANT& value) {
  PYLX_TRACE_FUNCTION("PylxSubjectImpl::loadData");
  BSTR text = nullptr;
  if (heldText(value, &text)) {
    HRESULT hr = putText(text, kSubjectBytes, [&](const char* t) { subject.setSubject(t); });
    if (SUCCEEDED(hr)) subject.setSubjectStyle(static_cast<Vela::Style>(kStyleVela));
    return hr;
  }
  com::Ptr<IVelaSubject> object;
  HRESULT hr = getInterfaceFromVariant(&value, IID_IVelaSubject, object.putVoid(), false);
  if (FAILED(hr)) return hr;
  return getInnerOMObjectFromAxInterface<IVelaSubject>(object.get(), subject);
}

IUnknown* CVelaSubject1::findInterface(REFIID iid) {
  if (iid == IID_IVelaSubject1) return static_cast<IVelaSubject1*>(this);
  return nullptr;
}

HRESULT CVelaSubject1::put_SubjectStyle(int32_t style) {
  PYLX_TRACE_MEMBER("CVelaSubject1::put_SubjectStyle", PYLX_ARG("val", style));
  return owner().put_SubjectStyle(static_cast<VELASUBJECTSTYLE>(style));
}

HRESULT CVelaSubject1::put_Subject(BSTR text) {
  PYLX_TRACE_THIS("CVelaSubject1::put_Subject");
  return owner().put_Subject(text);
}

bool CVelaSubject1::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT*, HRESULT* hr) {
  if (id != 1 || !putWithoutValue(flags, params)) return false;
  *hr = put_SubjectStyle(kStyleVela);
  return true;
}

// ---- syncpoint definition

IUnknown* CVelaSyncpointDef::findInterface(REFIID iid) {
  if (iid == IID_IVelaSyncpointDef || iid == IID_IDispatch)
    return static_cast<IVelaSyncpointDef*>(this);
  return nullptr;
}

HRESULT CVelaSyncpointDef::put_Type(int32_t type) {
  PYLX_TRACE_MEMBER("CVelaSyncpointDef::put_Type", PYLX_ARG("val", type));
  inner_.setType(static_cast<Vela::SyncType>(type));
  return S_OK;
}

HRESULT CVelaSyncpointDef::put_Context(VARIANT context) {
  PYLX_TRACE_MEMBER("CVelaSyncpointDef::put_Context", PYLX_ARG("val", context.vt));
  void* opaque = nullptr;
  HRESULT hr = extractGlobalSynContextFromVariant(context, &opaque);
  if (SUCCEEDED(hr)) inner_.setContext(opaque);
  return hr;
}

bool CVelaSyncpointDef::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   HRESULT* hr) {
  return answerStreamState(id, flags, params, inner_, result, hr);
}

// ---- security definition

CVelaSecurityDef::CVelaSecurityDef() : com::SupportErrorInfo(VELAXLib::coclass::VelaSecurityDef()) {
  hookDispids({99});
}

IUnknown* CVelaSecurityDef::findInterface(REFIID iid) {
  if (iid == IID_IVelaSecurityDef || iid == IID_IDispatch)
    return static_cast<IVelaSecurityDef*>(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  return nullptr;
}

HRESULT CVelaSecurityDef::SetBuffer(int32_t ilsNumber, VARIANT data, int32_t dataLength) {
  PYLX_TRACE_MEMBER("CVelaSecurityDef::SetBuffer",
                    args << "ilsNumber=" << static_cast<int>(ilsNumber)
                         << "; data=" << static_cast<int>(data.vt)
                         << "; length=" << static_cast<int>(dataLength) << "; ");
  auto refuse = [](std::u16string_view text) {
    return com::raiseError(E_FAIL, IID_IVelaSecurityDef, u"Vela.VelaSecurityDef.1", text);
  };
  if (dataLength < -1) return refuse(u"Data length must have a positive value.");
  if (dataLength == 0) return inner_.setBuffer(ilsNumber, nullptr, 0) ? S_OK : E_FAIL;
  std::vector<uint8_t> bytes;
  HRESULT hr = bytesFromVariant(data, bytes);
  if (FAILED(hr)) return hr;
  size_t length = bytes.size();
  if (dataLength > 0) {
    if (static_cast<size_t>(dataLength) > bytes.size())
      return refuse(u"Specified data length is greater than actual buffer length.");
    length = static_cast<size_t>(dataLength);
  }
  const bool set = inner_.setBuffer(ilsNumber, bytes.data(), static_cast<int>(length));
  std::fill(bytes.begin(), bytes.end(), 0);  // security data may be secret
  return set ? S_OK : E_FAIL;
}

bool CVelaSecurityDef::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  HRESULT* hr) {
  return answerStreamState(id, flags, params, inner_, result, hr);
}

// ---- directory access

IUnknown* CVelaDirectoryAccess::findInterface(REFIID iid) {
  if (iid == IID_IVelaDirectoryAccess || iid == IID_IDispatch)
    return static_cast<IVelaDirectoryAccess*>(this);
  if (iid == IID_IPylxOwnState) return static_cast<IPylxOwnState*>(this);
  return nullptr;
}

HRESULT CVelaDirectoryAccess::put_UserId(BSTR text) {
  PYLX_TRACE_THIS("CVelaDirectoryAccess::put_UserId");
  HRESULT hr = S_OK;
  HRESULT converted = putText(text, kCredentialBytes, [&](const char* t) {
    if (!inner_.setUserId(t)) hr = E_OUTOFMEMORY;
  });
  return FAILED(converted) ? converted : hr;
}

HRESULT CVelaDirectoryAccess::get_UserId(BSTR* out) {
  PYLX_TRACE_THIS("CVelaDirectoryAccess::get_UserId");
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  const char* userId = inner_.getUserId();
  PYLX_TRACE_LINE("!!! - Return value: %s\n", userId ? userId : "");
  return giveText(userId, out);
}

// Never traced; the converted copy is wiped.
HRESULT CVelaDirectoryAccess::put_Password(BSTR text) {
  PYLX_TRACE_THIS("CVelaDirectoryAccess::put_Password");
  std::string converted;
  if (!textOf(text, kCredentialBytes, converted)) return E_INVALIDARG;
  const bool set = inner_.setPassword(text ? converted.c_str() : nullptr);
  volatile char* p = converted.data();
  for (size_t i = 0; i < converted.size(); ++i) p[i] = 0;
  return set ? S_OK : E_OUTOFMEMORY;
}

// A secret is never shown, nor its length traced.
HRESULT CVelaDirectoryAccess::get_Password(BSTR* out) {
  PYLX_TRACE_THIS("CVelaDirectoryAccess::get_Password");
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  return giveText("", out);
}

bool CVelaDirectoryAccess::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                      HRESULT* hr) {
  return answerStreamState(id, flags, params, inner_, result, hr);
}

}  // namespace pylx
