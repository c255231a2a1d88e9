#include "themes/business.h"

namespace pylx {
namespace {

HRESULT keep(com::Bstr& field, BSTR name) {
  field = com::Bstr(com::bstrView(name));
  return S_OK;
}

// The stored name at its full length; never set gives an empty string.
HRESULT give(const com::Bstr& field, BSTR* out) {
  if (!out) return E_POINTER;
  *out = com::makeBstr(field.view());
  return S_OK;
}

}  // namespace

IUnknown* CVelaBusinessFlow::findInterface(REFIID iid) {
  if (iid == IID_IVelaBusinessFlow || iid == IID_IDispatch)
    return static_cast<IVelaBusinessFlow*>(this);
  return nullptr;
}
HRESULT CVelaBusinessFlow::put_FlowName(BSTR name) { return keep(flowName_, name); }
HRESULT CVelaBusinessFlow::get_FlowName(BSTR* out) { return give(flowName_, out); }
HRESULT CVelaBusinessFlow::put_OperationName(BSTR name) { return keep(operationName_, name); }
HRESULT CVelaBusinessFlow::get_OperationName(BSTR* out) { return give(operationName_, out); }

IUnknown* CVelaBusinessService::findInterface(REFIID iid) {
  if (iid == IID_IVelaBusinessService || iid == IID_IDispatch)
    return static_cast<IVelaBusinessService*>(this);
  return nullptr;
}
HRESULT CVelaBusinessService::put_Name(BSTR name) { return keep(name_, name); }
HRESULT CVelaBusinessService::get_Name(BSTR* out) { return give(name_, out); }

}  // namespace pylx
