#include "themes/route.h"

#include "frame/trace.h"
#include "themes/theme_members.h"

namespace pylx {

IUnknown* CVelaRoute::findInterface(REFIID iid) {
  if (iid == IID_IVelaRoute || iid == IID_IDispatch) return static_cast<IVelaRoute*>(this);
  return nullptr;
}

PYLX_NUMBER_PROPERTY(CVelaRoute, Type, VELAAPPTYPE, Vela::AppType, getType, setType)
PYLX_NUMBER_PROPERTY(CVelaRoute, Flags, int32_t, uint32_t, getFlags, setFlags)
PYLX_TEXT_PROPERTY(CVelaRoute, TargetQueue, getTargetQueue, setTargetQueue)
PYLX_TEXT_PROPERTY(CVelaRoute, TargetElement, getTargetElement, setTargetElement)
PYLX_TEXT_PROPERTY(CVelaRoute, TargetComponent, getTargetComponent, setTargetComponent)
PYLX_TEXT_PROPERTY(CVelaRoute, TargetCodePage, getTargetCodePage, setTargetCodePage)
PYLX_TEXT_PROPERTY(CVelaRoute, SourceService, getSourceService, setSourceService)
PYLX_TEXT_PROPERTY(CVelaRoute, SourceFlow, getSourceFlow, setSourceFlow)
PYLX_TEXT_PROPERTY(CVelaRoute, SourceOperation, getSourceOperation, setSourceOperation)

HRESULT CVelaRoute::Clone(IVelaRoute** out) {
  PYLX_TRACE_THIS("CVelaRoute::Clone");
  return AxHelper::createAxObjectWithImpl<CVelaRoute>(PylxRoute(inner_.clone()), out);
}

HRESULT CVelaRoute::get__Handle(int32_t* out) {
  PYLX_TRACE_THIS("CVelaRoute::get__Handle");
  if (!out) return E_POINTER;
  *out = static_cast<int32_t>(inner_.getHandle());
  return S_OK;
}

bool CVelaRoute::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerThemeState(id, flags, inner_, result, hr);
}

}  // namespace pylx
