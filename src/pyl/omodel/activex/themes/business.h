// The two name holders that the sessions' workflow calls take.
#pragma once

#include "com/ptr.h"
#include "server/module.h"

namespace pylx {

class CVelaBusinessFlow : public com::ObjectRoot, public com::Dispatch<IVelaBusinessFlow> {
 public:
  IUnknown* findInterface(REFIID iid);
  HRESULT put_FlowName(BSTR name) override;
  HRESULT get_FlowName(BSTR* out) override;
  HRESULT put_OperationName(BSTR name) override;
  HRESULT get_OperationName(BSTR* out) override;

 private:
  com::Bstr flowName_;
  com::Bstr operationName_;
};

class CVelaBusinessService : public com::ObjectRoot, public com::Dispatch<IVelaBusinessService> {
 public:
  IUnknown* findInterface(REFIID iid);
  HRESULT put_Name(BSTR name) override;
  HRESULT get_Name(BSTR* out) override;

 private:
  com::Bstr name_;
};

}  // namespace pylx
