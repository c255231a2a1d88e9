#include "values/ils_log.h"

#include "frame/data_length.h"
#include "frame/expose_error.h"
#include "frame/stream_state.h"
#include "frame/text.h"
#include "frame/trace.h"
#include "frame/variant_data.h"

namespace pylx {
namespace {

constexpr size_t kUserTextBytes = 4096;

// A buffer of the messaging layer handed out as a byte VARIANT.
HRESULT giveBuffer(const void* data, int length, VARIANT* out) {
  HRESULT hr = setBinDataToVariant(data, length > 0 ? static_cast<unsigned long>(length) : 0, out);
  if (FAILED(hr)) PYLX_WARN("Failed to create buffer");
  return hr;
}

}  // namespace

// ---- inline-service data

CVelaILSData::CVelaILSData() : com::SupportErrorInfo(VELAXLib::coclass::VelaILSData()) {
  hookDispids({99});
}

IUnknown* CVelaILSData::findInterface(REFIID iid) {
  if (iid == IID_IVelaILSData || iid == IID_IDispatch) return static_cast<IVelaILSData*>(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  return nullptr;
}

HRESULT CVelaILSData::put_Replace(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("PylxIlsDataImpl::put_Replace", PYLX_ARG("b", b));
  inner_.setReplace(b == VARIANT_TRUE);
  return S_OK;
}

HRESULT CVelaILSData::SetBuffer(VARIANT buffer, int32_t length, int32_t number, int32_t type) {
  PYLX_TRACE_MEMBER("PylxIlsDataImpl::SetBuffer", PYLX_ARG("buffer", buffer.vt);
                    PYLX_ARG("length", length); PYLX_ARG("number", number); PYLX_ARG("type", type));
  // The messaging layer copies the bytes before the call returns.
  VelaError refusal;
  const HRESULT hr = setBytesWithLength(
      buffer, length, CLSID_VelaILSData, IID_IVelaILSData, [&](const void* data, int n) {
        return inner_.setBuffer(const_cast<void*>(data), n, number,
                                static_cast<Vela::ILSType>(type), refusal);
      });
  // A refusal is the script's to read, not a lack of memory.
  if (hr == E_OUTOFMEMORY && refusal.anyError())
    return pylxExposeError(refusal, CLSID_VelaILSData, IID_IVelaILSData);
  return hr;
}

HRESULT CVelaILSData::GetBuffer(int32_t* length, int32_t number, int32_t type, VARIANT* buffer) {
  PYLX_TRACE_MEMBER("PylxIlsDataImpl::GetBuffer", PYLX_ARG("id", number); PYLX_ARG("type", type));
  if (!length || !buffer) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  int got = 0;
  *length = 0;
  const void* data = inner_.getBuffer(got, number, static_cast<Vela::ILSType>(type));
  *length = got;
  return giveBuffer(data, got, buffer);
}

HRESULT CVelaILSData::GetNextBuffer(int32_t* length, int32_t* number, int32_t* type,
                                    VARIANT* buffer) {
  PYLX_TRACE_THIS("PylxIlsDataImpl::GetNextBuffer");
  if (!length || !number || !type || !buffer) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  *number = *length = *type = 0;
  int got = 0, method = 0;
  Vela::ILSType kind{};
  const void* data = inner_.getNextBuffer(got, method, kind);
  *length = got;
  *number = method;
  HRESULT hr = giveBuffer(data, got, buffer);
  if (SUCCEEDED(hr)) *type = static_cast<int32_t>(kind);
  return hr;
}

bool CVelaILSData::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                              HRESULT* hr) {
  return answerStreamState(id, flags, params, inner_, result, hr);
}

// ---- log information

CVelaLogInformation::CVelaLogInformation()
    : com::SupportErrorInfo(VELAXLib::coclass::VelaLogInformation()) {
  hookDispids({99});
}

IUnknown* CVelaLogInformation::findInterface(REFIID iid) {
  if (iid == IID_IVelaLogInformation || iid == IID_IDispatch)
    return static_cast<IVelaLogInformation*>(this);
  if (iid == IID_IVelaLogInformation1) return com::TearOff<CVelaLogInformation1>::create(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  return nullptr;
}

HRESULT CVelaLogInformation::put_UserText(BSTR text) {
  PYLX_TRACE_THIS("PylxLogInfoImpl::put_UserText");
  bool stored = true;
  HRESULT hr =
      putText(text, kUserTextBytes, [&](const char* t) { stored = inner_.setUserText(t); });
  if (FAILED(hr)) return hr;
  return stored ? S_OK : E_OUTOFMEMORY;
}

HRESULT CVelaLogInformation::put_Severity(VELALOGINFOSEVERITY severity) {
  PYLX_TRACE_MEMBER("PylxLogInfoImpl::put_Severity", PYLX_ARG("val", severity));
  inner_.setSeverity(static_cast<Vela::Severity>(severity));
  return S_OK;
}

HRESULT CVelaLogInformation::put_Format(int32_t format) {
  PYLX_TRACE_MEMBER("PylxLogInfoImpl::put_Format", PYLX_ARG("fmt", format));
  inner_.setFormat(static_cast<uint32_t>(format));
  return S_OK;
}

HRESULT CVelaLogInformation::SetUserData(VARIANT data, int32_t length) {
  return setUserData(IID_IVelaLogInformation, data, length);
}

HRESULT CVelaLogInformation::setUserData(const IID& iid, const VARIANT& data, int32_t length) {
  PYLX_TRACE_MEMBER("PylxLogInfoImpl::SetUserData", PYLX_ARG("data", data.vt);
                    PYLX_ARG("length", length));
  return setBytesWithLength(data, length, CLSID_VelaLogInformation, iid,
                            [&](const void* bytes, int n) { return inner_.setUserData(bytes, n); });
}

bool CVelaLogInformation::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     HRESULT* hr) {
  return answerStreamState(id, flags, params, inner_, result, hr);
}

IUnknown* CVelaLogInformation1::findInterface(REFIID iid) {
  if (iid == IID_IVelaLogInformation1) return static_cast<IVelaLogInformation1*>(this);
  return nullptr;
}

}  // namespace pylx
