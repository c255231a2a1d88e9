#include "exits/service_send_call.h"

#include <cstring>

#include "core/exit_guard.h"
#include "core/exit_registry.h"
#include "core/handle_table.h"
#include "core/persistent_trailers.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"

namespace pyl {

void SendExitCall::takeStoredData(HPYL handle) {
  const PYLXIT& d = node_.descriptor;
  PylSendControl& send = send_;
  PYLSERVSEND& record = record_;
  // Missing data or trailers are no failure: their look-up errors go.
  if (send.putOptions && send.putOptions->hToILS) {
    retrieveExitData(send.putOptions->hToILS, d.ExitType, d.Method, ilsBuffer_.get(),
                     record.ILSPresent, record.ILSLength, record.pILSData, record.ILSWord);
    clearErrorsOfExitCall(pylContextAccess());
  }
  PylTheme* theme = handleBlock<PylTheme>(send.theme, PYL_THEME_SIGNATURE);
  if (theme && theme->persistent.first) {
    uint32_t kind = d.ExitType, method = static_cast<uint32_t>(d.Method), length = 0;
    if (pylPersistRetrieve(handle, theme, &kind, &method, PYLPERSIST_MARK, &persistBuffer_.get(),
                           &length)) {
      record.pPersistent = persistBuffer_.get().pBuffer;
      record.PersistentLength = length;
      record.Flags |= PYLSVCREC_PERSISTENT;
    }
    clearErrorsOfExitCall(pylContextAccess());
  }
}

PYLSERVSEND* SendExitCall::level4Form(PassWorkflowCopy& level4) {
  bool failed = false;
  level4Record_ = record_;
  level4Record_.Version = 4;
  level4Record_.pWorkflow = level4.get(send_.workflow, failed);
  return failed ? nullptr : &level4Record_;
}

PYLSERVSEND_3* SendExitCall::level3Record(Level3Forms& forms, const PYLMSG_3& copy) {
  if (!forms.prepare(send_.putOptions, nullptr, send_.formatDetails, send_.workflow))
    return nullptr;
  PYLSERVSEND_3& r = level3Record_;
  r = PYLSERVSEND_3{};
  r.Version = 3;
  r.Flags = record_.Flags;
  r.pPutOptions = forms.putOptions();
  r.pService = record_.pService;
  r.pSync = record_.pSync;
  r.pMessage = forms.message(copy);
  std::memcpy(r.ThemeId, record_.ThemeId, sizeof r.ThemeId);
  r.pFormat = forms.format();
  r.pSecurity = record_.pSecurity;
  r.NativePartner = record_.NativePartner;
  r.pWorkflow = forms.workflow();
  return &r;
}

}  // namespace pyl
