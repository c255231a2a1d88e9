#include "themes/theme_info.h"

#include <algorithm>
#include <vector>

#include "frame/trace.h"
#include "frame/variant_data.h"
#include "themes/theme_lists.h"
#include "themes/theme_members.h"
#include "themes/workflow.h"

namespace pylx {

IUnknown* CVelaEteInfo::findInterface(REFIID iid) {
  if (iid == IID_IVelaEteInfo || iid == IID_IDispatch) return static_cast<IVelaEteInfo*>(this);
  return nullptr;
}

bool CVelaEteInfo::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerThemeState(id, flags, inner_, result, hr);
}

IUnknown* CVelaThemeInfo::findInterface(REFIID iid) {
  if (iid == IID_IVelaThemeInfo || iid == IID_IDispatch) return static_cast<IVelaThemeInfo*>(this);
  return nullptr;
}

HRESULT CVelaThemeInfo::put_Workflow(IDispatch* workflow) {
  PYLX_TRACE_THIS("CVelaThemeInfo::put_Workflow");
  return putPart<IVelaWorkflow, PylxWorkflow>(
      workflow, [&](const PylxWorkflow& fresh) { inner_.setWorkflow(fresh); });
}

HRESULT CVelaThemeInfo::get_Workflow(IVelaWorkflow** out) {
  PYLX_TRACE_THIS("CVelaThemeInfo::get_Workflow");
  return AxHelper::createAxObjectWithImpl<CVelaWorkflow>(PylxWorkflow(inner_.getWorkflow()), out);
}

PYLX_NUMBER_PROPERTY(CVelaThemeInfo, RetryCount, int32_t, uint32_t, getRetryCount, setRetryCount)
PYLX_NUMBER_PROPERTY(CVelaThemeInfo, ConfirmFlags, VELACONFIRMFLAG, Vela::ConfirmFlags,
                     getConfirmFlags, setConfirmFlags)

HRESULT CVelaThemeInfo::put_EteInfo(IDispatch* info) {
  PYLX_TRACE_THIS("CVelaThemeInfo::put_EteInfo");
  return putPart<IVelaEteInfo, PylxEteInfo>(
      info, [&](const PylxEteInfo& fresh) { inner_.setEteInfo(fresh); });
}

HRESULT CVelaThemeInfo::get_EteInfo(IVelaEteInfo** out) {
  PYLX_TRACE_THIS("CVelaThemeInfo::get_EteInfo");
  return AxHelper::createAxObjectWithImpl<CVelaEteInfo>(PylxEteInfo(inner_.getEteInfo()), out);
}

HRESULT CVelaThemeInfo::put_Trailers(IDispatch* trailers) {
  PYLX_TRACE_THIS("CVelaThemeInfo::put_Trailers");
  return putPart<IVelaTrailerList, PylxTrailerList>(
      trailers, [&](const PylxTrailerList& fresh) { inner_.setTrailers(fresh); });
}

HRESULT CVelaThemeInfo::get_Trailers(IVelaTrailerList** out) {
  PYLX_TRACE_THIS("CVelaThemeInfo::get_Trailers");
  return AxHelper::createAxObjectWithImpl<CVelaTrailerList>(PylxTrailerList(inner_.getTrailers()),
                                                            out);
}

// The id is changed in place: the bytes given (at most 24 count), zeros after.
HRESULT CVelaThemeInfo::put_ThemeId(VARIANT id) {
  PYLX_TRACE_MEMBER("CVelaThemeInfo::put_ThemeId", PYLX_ARG("val", id.vt));
  std::vector<uint8_t> bytes;
  HRESULT hr = bytesFromVariant(id, bytes);
  if (FAILED(hr)) return hr;
  VelaMsgId themeId = inner_.getThemeId();
  themeId.set(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), VelaMsgId::kLength)));
  return S_OK;
}

HRESULT CVelaThemeInfo::get_ThemeId(VARIANT* out) {
  PYLX_TRACE_THIS("CVelaThemeInfo::get_ThemeId");
  VelaMsgId themeId = inner_.getThemeId();
  return bytesToVariant(static_cast<const void*>(themeId), VelaMsgId::kLength, out);
}

HRESULT CVelaThemeInfo::Clone(IVelaThemeInfo** out) {
  PYLX_TRACE_THIS("CVelaThemeInfo::Clone");
  return AxHelper::createAxObjectWithImpl<CVelaThemeInfo>(PylxThemeInfo(inner_.clone()), out);
}

bool CVelaThemeInfo::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerThemeState(id, flags, inner_, result, hr);
}

}  // namespace pylx
