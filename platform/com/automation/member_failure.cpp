// A failed member as Invoke reports it to a caller that asked for the
// exception: script hosts read Err.Number and Err.Description from it.
#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/error_info.h"
#include "com/ptr.h"

namespace com {

HRESULT memberFailure(HRESULT hr, EXCEPINFO* exception) {
  if (SUCCEEDED(hr) || !exception) return hr;
  *exception = EXCEPINFO{};
  exception->scode = hr;
  IErrorInfo* raw = nullptr;
  if (GetErrorInfo(0, &raw) == S_OK && raw) {
    auto info = Ptr<IErrorInfo>::adopt(raw);
    info->GetSource(&exception->bstrSource);
    info->GetDescription(&exception->bstrDescription);
    info->GetHelpFile(&exception->bstrHelpFile);
    info->GetHelpContext(&exception->dwHelpContext);
  }
  return DISP_E_EXCEPTION;
}

}  // namespace com
