#include "themes/workflow.h"

#include "frame/trace.h"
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
  PYLX_TRACE_THIS("CVelaWorkflowService::get_SourceService");
  return giveText(inner_.getSourceService(), out);
}

HRESULT CVelaWorkflowService::Clone(IVelaWorkflowService** out) {
  PYLX_TRACE_THIS("CVelaWorkflowService::Clone");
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
  PYLX_TRACE_THIS("CVelaWorkflow::get_WorkflowService");
  return AxHelper::createAxObjectWithImpl<CVelaWorkflowService>(
      PylxWorkflowService(inner_.getWorkflowService()), out);
}

HRESULT CVelaWorkflow::put_WorkflowService(IDispatch* service) {
  PYLX_TRACE_THIS("CVelaWorkflow::put_WorkflowService");
  return putPart<IVelaWorkflowService, PylxWorkflowService>(
      service, [&](const PylxWorkflowService& fresh) { inner_.setWorkflowService(fresh); });
}

HRESULT CVelaWorkflow::get_Routes(IVelaRouteList** out) {
  PYLX_TRACE_THIS("CVelaWorkflow::get_Routes");
  return AxHelper::createAxObjectWithImpl<CVelaRouteList>(PylxRouteList(inner_.getRoutes()), out);
}

HRESULT CVelaWorkflow::put_Routes(IDispatch* routes) {
  PYLX_TRACE_THIS("CVelaWorkflow::put_Routes");
  return putPart<IVelaRouteList, PylxRouteList>(
      routes, [&](const PylxRouteList& fresh) { inner_.setRoutes(fresh); });
}

HRESULT CVelaWorkflow::Clone(IVelaWorkflow** out) {
  PYLX_TRACE_THIS("CVelaWorkflow::Clone");
  return AxHelper::createAxObjectWithImpl<CVelaWorkflow>(PylxWorkflow(inner_.clone()), out);
}

bool CVelaWorkflow::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerThemeState(id, flags, inner_, result, hr);
}

}  // namespace pylx
