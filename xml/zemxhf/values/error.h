// The error object: its own copy of a repository error.
#pragma once

#include <memory>

#include "server/module.h"
#include "vobutil/error.h"

namespace zemxhf {

class CZemError : public com::ObjectRoot, public com::Dispatch<IZemError> {
 public:
  CZemError();
  IUnknown* findInterface(REFIID iid);
  void setError(const VobError& error) { error_.reset(error.clone()); }
  // A new error object holding a copy of error.
  static HRESULT create(const VobError& error, IZemError** out);

  HRESULT get_ErrorMessage(BSTR* text) override;
  HRESULT get_ErrorType(int32_t* type) override;
  HRESULT get_FailedLayer(int32_t* layer) override;
  HRESULT get_Location(BSTR* text) override;
  HRESULT get_Position(int32_t* position) override;
  HRESULT get_Reason(int32_t* reason) override;
  // 0 for return code 0, else the HRESULT the frame gives for it.
  HRESULT get_ReturnCode(int32_t* code) override;
  HRESULT get_Secondary(IZemError** secondary) override;

 private:
  std::unique_ptr<VobError> error_;
};

}  // namespace zemxhf
