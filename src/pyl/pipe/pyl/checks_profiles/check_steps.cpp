#include "checks_profiles/check_steps.h"

#include "checks_profiles/parameter_checks.h"
#include "core/api_error.h"
#include "core/call_record.h"
#include "core/ils_data.h"

namespace pyl {
namespace {

bool ilsHandleAccepted(HPYLILS handle) {
  PYLILSDATA* block = nullptr;
  return handle == 0 || pylILSDataAccess(0, &handle, &block);
}

}  // namespace

int32_t verifySyncForCall(HPYL handle, PYLSYNC* sync, const CallParties& parties) {
  if (!pylVerifySync(handle, sync)) return 0;
  if (PYLCALLRECORD* record = parties.applicationRecord()) record->FailedSync = sync;
  return 1;
}

// The handle check has recorded its own error; the caller's mistake becomes
// the main result, that error its sub result.
int32_t checkIlsHandles(HPYLILS toIls, HPYLILS fromIls, int32_t toPosition) {
  if (!ilsHandleAccepted(toIls)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_HANDLE, toPosition, PYLETYPE_API | PYLETYPE_PUSH,
                          "ILS Data Access Handle hToILS not valid");
    return 0;
  }
  if (!ilsHandleAccepted(fromIls)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_HANDLE, toPosition + 1, PYLETYPE_API | PYLETYPE_PUSH,
                          "ILS Data Access Handle hFromILS not valid");
    return 0;
  }
  return 1;
}

void disallowActions(const CallParties& parties, bool noEms, bool noNotify, bool noErrorProfile) {
  PYLCALLRECORD* record = parties.applicationRecord();
  if (!record) return;
  if (noEms) record->DisallowedActions |= PYLDISALLOW_EMS;
  if (noNotify) record->DisallowedActions |= PYLDISALLOW_NOTIFY;
  if (noErrorProfile) record->DisallowedActions |= PYLDISALLOW_ANALYSIS;
}

int32_t verifyOptionalSecurity(HPYL handle, const PYLSECDEF* security) {
  return security ? pylVerifySecurity(handle, security) : 1;
}

}  // namespace pyl
