#include "themes/business.h"
#include "frame/trace.h"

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

// A name property kept at its full length in field.
#define PYLX_NAME_PROPERTY(Class, Name, field) \
  HRESULT Class::put_##Name(BSTR name) {       \
    PYLX_TRACE_THIS(#Class "::put_" #Name);    \
    return keep(field, name);                  \
  }                                            \
  HRESULT Class::get_##Name(BSTR* out) {       \
    PYLX_TRACE_THIS(#Class "::get_" #Name);    \
    return give(field, out);                   \
  }

IUnknown* CVelaBusinessFlow::findInterface(REFIID iid) {
  if (iid == IID_IVelaBusinessFlow || iid == IID_IDispatch)
    return static_cast<IVelaBusinessFlow*>(this);
  return nullptr;
}
PYLX_NAME_PROPERTY(CVelaBusinessFlow, FlowName, flowName_)
PYLX_NAME_PROPERTY(CVelaBusinessFlow, OperationName, operationName_)

IUnknown* CVelaBusinessService::findInterface(REFIID iid) {
  if (iid == IID_IVelaBusinessService || iid == IID_IDispatch)
    return static_cast<IVelaBusinessService*>(this);
  return nullptr;
}
PYLX_NAME_PROPERTY(CVelaBusinessService, Name, name_)

}  // namespace pylx
