#include "options/option_classes.h"
#include "frame/trace.h"

namespace pylx {

IUnknown* CVelaStoreOptions::findInterface(REFIID iid) {
  if (iid == IID_IVelaStoreOptions || iid == IID_IDispatch)
    return static_cast<IVelaStoreOptions*>(this);
  return nullptr;
}

IUnknown* CVelaRetrieveOptions::findInterface(REFIID iid) {
  if (iid == IID_IVelaRetrieveOptions || iid == IID_IDispatch)
    return static_cast<IVelaRetrieveOptions*>(this);
  return nullptr;
}

IUnknown* CVelaReportOptions::findInterface(REFIID iid) {
  if (iid == IID_IVelaReportOptions || iid == IID_IDispatch)
    return static_cast<IVelaReportOptions*>(this);
  return nullptr;
}

HRESULT CVelaReportOptions::put_ErrorProfileName(BSTR name) {
  PYLX_TRACE_THIS("CVelaReportOptions::put_ErrorProfileName");
  return putText(name, kProfileBytes, [&](const char* t) { inner_.setErrorProfileName(t); });
}
HRESULT CVelaReportOptions::put_DefaultActions(int32_t actions) {
  PYLX_TRACE_MEMBER("CVelaReportOptions::put_DefaultActions", PYLX_ARG("val", actions));
  inner_.setDefaultActions(static_cast<uint32_t>(actions));
  return S_OK;
}
HRESULT CVelaReportOptions::put_NoAlert(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("CVelaReportOptions::put_NoAlert", PYLX_ARG("val", b));
  inner_.setNoAlert(isTrue(b));
  return S_OK;
}
HRESULT CVelaReportOptions::put_NoEms(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("CVelaReportOptions::put_NoEms", PYLX_ARG("val", b));
  inner_.setNoEms(isTrue(b));
  return S_OK;
}
HRESULT CVelaReportOptions::put_NoNotification(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("CVelaReportOptions::put_NoNotification", PYLX_ARG("val", b));
  inner_.setNoNotification(isTrue(b));
  return S_OK;
}
HRESULT CVelaReportOptions::put_NoTransformation(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("CVelaReportOptions::put_NoTransformation", PYLX_ARG("val", b));
  inner_.setNoTransformation(isTrue(b));
  return S_OK;
}
HRESULT CVelaReportOptions::put_SyncpointDef(IVelaSyncpointDef* syncpoint) {
  PYLX_TRACE_THIS("CVelaReportOptions::put_SyncpointDef");
  return putSyncpointArgument(syncpoint, inner_);
}
HRESULT CVelaReportOptions::put_Theme(int32_t theme) {
  PYLX_TRACE_MEMBER("CVelaReportOptions::put_Theme", PYLX_ARG("val", theme));
  inner_.setTheme(VelaTheme(static_cast<uint32_t>(theme)));
  return S_OK;
}

IUnknown* CVelaGetOptions::findInterface(REFIID iid) {
  if (iid == IID_IVelaGetOptions || iid == IID_IDispatch)
    return static_cast<IVelaGetOptions*>(this);
  return nullptr;
}

HRESULT CVelaGetOptions::put_AllowNative(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("PylxCmnGetOptImpl::put_AllowNative", PYLX_ARG("val", b));
  inner_.allowNative(isTrue(b));
  return S_OK;
}

HRESULT CVelaGetOptions::put_ILSData(IVelaILSData* data) {
  PYLX_TRACE_THIS("PylxCmnGetOptImpl::put_ILSData");
  return putObjectArgument<IVelaILSData, VelaILSData>(
      data, [&](const VelaILSData& value) { inner_.setILSData(value); });
}

HRESULT CVelaGetOptions::put_SecurityDef(IVelaSecurityDef* definition) {
  PYLX_TRACE_THIS("PylxGetOptImpl::put_SecurityDef");
  return putObjectArgument<IVelaSecurityDef, VelaSecurityDef>(
      definition, [&](const VelaSecurityDef& value) { inner_.setSecurityDef(value); });
}

IUnknown* CVelaExceptionOptions::findInterface(REFIID iid) {
  if (iid == IID_IVelaExceptionOptions || iid == IID_IDispatch)
    return static_cast<IVelaExceptionOptions*>(this);
  return nullptr;
}

HRESULT CVelaExceptionOptions::put_ServiceName(BSTR name) {
  PYLX_TRACE_THIS("PylxExcOptImpl::put_ServiceName");
  return putText(name, kProfileBytes, [&](const char* t) { inner_.setServiceName(t); });
}

}  // namespace pylx
