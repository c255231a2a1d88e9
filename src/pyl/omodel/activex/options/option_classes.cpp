#include "options/option_classes.h"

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
  return putText(name, kProfileBytes, [&](const char* t) { inner_.setErrorProfileName(t); });
}
HRESULT CVelaReportOptions::put_DefaultActions(int32_t actions) {
  inner_.setDefaultActions(static_cast<uint32_t>(actions));
  return S_OK;
}
HRESULT CVelaReportOptions::put_NoAlert(VARIANT_BOOL b) {
  inner_.setNoAlert(isTrue(b));
  return S_OK;
}
HRESULT CVelaReportOptions::put_NoEms(VARIANT_BOOL b) {
  inner_.setNoEms(isTrue(b));
  return S_OK;
}
HRESULT CVelaReportOptions::put_NoNotification(VARIANT_BOOL b) {
  inner_.setNoNotification(isTrue(b));
  return S_OK;
}
HRESULT CVelaReportOptions::put_NoTransformation(VARIANT_BOOL b) {
  inner_.setNoTransformation(isTrue(b));
  return S_OK;
}
HRESULT CVelaReportOptions::put_SyncpointDef(IVelaSyncpointDef* syncpoint) {
  return putSyncpointArgument(syncpoint, inner_);
}
HRESULT CVelaReportOptions::put_Theme(int32_t theme) {
  inner_.setTheme(VelaTheme(static_cast<uint32_t>(theme)));
  return S_OK;
}

}  // namespace pylx
