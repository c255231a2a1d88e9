#include "themes/workflow.h"

#include "themes/theme_lists.h"
#include "themes/theme_members.h"

namespace pylx {

IUnknown* CVelaWorkflowService::findInterface(REFIID iid) {
  if (iid == IID_IVelaWorkflowService || iid == IID_IDispatch)
    return static_cast<IVelaWorkflowService*>(this);
  return nullptr;
}

PYLX_TEXT_PROPERTY(CVelaWorkflowService, Service, getService, setService)
PYLX_TEXT_PROPERTY(CVelaWorkflowService, Component, getComponent, setComponent)
PYLX_TEXT_PROPERTY(CVelaWorkflowService, Audit, getAudit, setAudit)
PYLX_TEXT_PROPERTY(CVelaWorkflowService, SourceFlow, getSourceFlow, setSourceFlow)
PYLX_TEXT_PROPERTY(CVelaWorkflowService, SourceOperation, getSourceOperation, setSourceOperation)

HRESULT CVelaWorkflowService::get_SourceService(BSTR* out) {
  return giveText(inner_.getSourceService(), out);
}

HRESULT CVelaWorkflowService::Clone(IVelaWorkflowService** out) {
  return AxHelper::createAxObjectWithImpl<CVelaWorkflowService>(PylxWorkflowService(inner_.clone()),
                                                                out);
}

bool CVelaWorkflowService::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result,
                                      HRESULT* hr) {
  return answerThemeState(id, flags, inner_, result, hr);
}

IUnknown* CVelaWorkflow::findInterface(REFIID iid) {
  if (iid == IID_IVelaWorkflow || iid == IID_IDispatch) return static_cast<IVelaWorkflow*>(this);
  return nullptr;
}

HRESULT CVelaWorkflow::get_WorkflowService(IVelaWorkflowService** out) {
  return AxHelper::createAxObjectWithImpl<CVelaWorkflowService>(
      PylxWorkflowService(inner_.getWorkflowService()), out);
}

HRESULT CVelaWorkflow::put_WorkflowService(IDispatch* service) {
  return putPart<IVelaWorkflowService, PylxWorkflowService>(
      service, [&](const PylxWorkflowService& fresh) { inner_.setWorkflowService(fresh); });
}

HRESULT CVelaWorkflow::get_Routes(IVelaRouteList** out) {
  return AxHelper::createAxObjectWithImpl<CVelaRouteList>(PylxRouteList(inner_.getRoutes()), out);
}

HRESULT CVelaWorkflow::put_Routes(IDispatch* routes) {
  return putPart<IVelaRouteList, PylxRouteList>(
      routes, [&](const PylxRouteList& fresh) { inner_.setRoutes(fresh); });
}

HRESULT CVelaWorkflow::Clone(IVelaWorkflow** out) {
  return AxHelper::createAxObjectWithImpl<CVelaWorkflow>(PylxWorkflow(inner_.clone()), out);
}

bool CVelaWorkflow::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerThemeState(id, flags, inner_, result, hr);
}

}  // namespace pylx
