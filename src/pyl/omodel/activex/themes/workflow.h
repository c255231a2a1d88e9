// A workflow (its current service and its routes) and the service itself.
#pragma once

#include "pylo/pylx_themes.h"
#include "server/module.h"

namespace pylx {

class CVelaWorkflowService : public com::ObjectRoot, public com::Dispatch<IVelaWorkflowService> {
 public:
  CVelaWorkflowService() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  PylxWorkflowService& inner() { return inner_; }

  HRESULT get_Service(BSTR* out) override;
  HRESULT put_Service(BSTR text) override;
  HRESULT get_Component(BSTR* out) override;
  HRESULT put_Component(BSTR text) override;
  HRESULT get_Audit(BSTR* out) override;
  HRESULT put_Audit(BSTR text) override;
  HRESULT get_SourceService(BSTR* out) override;
  HRESULT get_SourceFlow(BSTR* out) override;
  HRESULT put_SourceFlow(BSTR text) override;
  HRESULT get_SourceOperation(BSTR* out) override;
  HRESULT put_SourceOperation(BSTR text) override;
  HRESULT Clone(IVelaWorkflowService** out) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  PylxWorkflowService inner_;
};

class CVelaWorkflow : public com::ObjectRoot, public com::Dispatch<IVelaWorkflow> {
 public:
  CVelaWorkflow() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  PylxWorkflow& inner() { return inner_; }

  HRESULT get_WorkflowService(IVelaWorkflowService** out) override;
  HRESULT put_WorkflowService(IDispatch* service) override;
  HRESULT get_Routes(IVelaRouteList** out) override;
  HRESULT put_Routes(IDispatch* routes) override;
  HRESULT Clone(IVelaWorkflow** out) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  PylxWorkflow inner_;
};

}  // namespace pylx
