#include "themes/trailer.h"

#include <cstring>
#include <vector>

#include "com/safearray.h"

#include "frame/trace.h"
#include "frame/variant_data.h"
#include "themes/theme_members.h"

namespace pylx {

IUnknown* CVelaTrailer::findInterface(REFIID iid) {
  if (iid == IID_IVelaTrailer || iid == IID_IDispatch) return static_cast<IVelaTrailer*>(this);
  return nullptr;
}

PYLX_NUMBER_PROPERTY(CVelaTrailer, Type, VELAILSTYPE, Vela::ILSType, getType, setType)
PYLX_NUMBER_PROPERTY(CVelaTrailer, Method, int32_t, uint32_t, getMethod, setMethod)

HRESULT CVelaTrailer::put_Data(VARIANT data) {
  PYLX_TRACE_MEMBER("CVelaTrailer::put_Data", PYLX_ARG("val", data.vt));
  std::vector<uint8_t> bytes;
  HRESULT hr = bytesFromVariant(data, bytes);
  if (FAILED(hr)) return hr;
  inner_.setData(bytes.data(), bytes.size());
  return S_OK;
}

// A byte array (VT_ARRAY|VT_UI1), of length 0 when there are no data.
HRESULT CVelaTrailer::get_Data(VARIANT* out) {
  PYLX_TRACE_THIS("CVelaTrailer::get_Data");
  if (!out) return E_POINTER;
  unsigned long length = 0;
  const void* data = inner_.getData(length);
  return bytesToByteVector(data, length, out);
}

HRESULT CVelaTrailer::get_DataAsString(BSTR* out) {
  PYLX_TRACE_THIS("CVelaTrailer::get_DataAsString");
  unsigned long length = 0;
  const void* data = inner_.getData(length);
  return makeBstrFromBinData(static_cast<const char*>(data), length, out);
}

HRESULT CVelaTrailer::Clone(IVelaTrailer** out) {
  PYLX_TRACE_THIS("CVelaTrailer::Clone");
  return AxHelper::createAxObjectWithImpl<CVelaTrailer>(PylxTrailer(inner_.clone()), out);
}

HRESULT CVelaTrailer::get__Handle(int32_t* out) {
  PYLX_TRACE_THIS("CVelaTrailer::get__Handle");
  if (!out) return E_POINTER;
  *out = static_cast<int32_t>(inner_.getHandle());
  return S_OK;
}

bool CVelaTrailer::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerThemeState(id, flags, inner_, result, hr);
}

}  // namespace pylx
