#include "session/business_element.h"

#include <memory>

namespace pylx {

CVelaBusinessElement::CVelaBusinessElement()
    : com::SupportErrorInfo(VELAXLib::coclass::VelaBusinessElement()) {}

IUnknown* CVelaBusinessElement::findInterface(REFIID iid) {
  if (iid == IID_IVelaBusinessElement || iid == IID_IDispatch)
    return static_cast<IVelaBusinessElement*>(this);
  if (iid == IID_IVelaBusinessElement1) return com::TearOff<CVelaBusinessElement1>::create(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  return nullptr;
}

HRESULT CVelaBusinessElement::Connect(BSTR name, int32_t options, VARIANT security, BSTR model,
                                      VARIANT ilsData, VARIANT access) {
  return guarded([&] {
    return connect(IID_IVelaBusinessElement, name, options, security, model, ilsData, access);
  });
}

HRESULT CVelaBusinessElement::Get(VARIANT options, IVelaBeRequest** out) {
  return get(IID_IVelaBusinessElement, options, static_cast<IVelaBusinessElement*>(this), out);
}

// A request that came is handed over whatever the error state says.
HRESULT CVelaBusinessElement::get(const IID& iid, const VARIANT& options, IUnknown* via,
                                  IVelaBeRequest** out) {
  PYLX_TRACE_THIS("PylxElementImpl::Get");
  return guarded([&] {
    return receive<CVelaBeRequest>(
        iid, options, via, out, false, "request",
        [&](VelaGetOptions& settings) { return session_.get(settings); });
  });
}

HRESULT CVelaBusinessElement::Put(IDispatch* response) {
  return put(IID_IVelaBusinessElement, response);
}

HRESULT CVelaBusinessElement::put(const IID& iid, IDispatch* response) {
  PYLX_TRACE_THIS("PylxElementImpl::Put");
  return guarded([&] {
    return sendObject<IVelaBeResponse, VelaBeResponse>(
        iid, response, [&](VelaBeResponse& r) { return session_.put(r); });
  });
}

HRESULT CVelaBusinessElement::get_IsTermIndicator(VARIANT_BOOL* out) {
  PYLX_TRACE_THIS("PylxElementImpl::get_IsTermIndicator");
  return giveBool(out, session_.isTermIndicator());
}

HRESULT CVelaBusinessElement::InterpretMessage(IDispatch* request, int32_t options,
                                               IVelaMessageInfo** out) {
  return guarded([&] {
    return interpret<IVelaBeRequest, PylxBeRequest>(IID_IVelaBusinessElement, request, options,
                                                    out);
  });
}

IUnknown* CVelaBusinessElement1::findInterface(REFIID iid) {
  if (iid == IID_IVelaBusinessElement1) return static_cast<IVelaBusinessElement1*>(this);
  return nullptr;
}

HRESULT CVelaBusinessElement1::Connect(BSTR name, int32_t options, VARIANT security, BSTR model) {
  return guarded([&] {
    const com::Variant none;
    return owner().connect(IID_IVelaBusinessElement1, name, options, security, model, none, none);
  });
}

}  // namespace pylx
