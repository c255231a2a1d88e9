// Checks and completion of a get on the working copies of its control
// record.
#include "checks_profiles/check_steps.h"
#include "checks_profiles/parameter_checks.h"
#include "core/api_error.h"
#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/function_ids.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kPeeks = PYLGOPT_PEEKFIRST | PYLGOPT_PEEKNEXT | PYLGOPT_PEEKSAME;
constexpr uint32_t kCursorOperations = PYLGOPT_PEEKSAME | PYLGOPT_GETPEEKED;
constexpr uint32_t kOperations = kPeeks | PYLGOPT_GETPEEKED;
constexpr uint32_t kSelectors = PYLGOPT_MSGID | PYLGOPT_CORRELID | PYLGOPT_USETHEME;
constexpr uint32_t kThemeSelection = PYLGOPT_USETHEME | PYLGOPT_ANYTHEME;
constexpr uint32_t kThemeEnd = PYLGOPT_RETAINTHEME | PYLGOPT_CLOSETHEME;

bool both(uint32_t options, uint32_t bits) { return (options & bits) == bits; }

bool invalidThemeCombination(uint32_t options) {
  return both(options, PYLGOPT_CLOSETHEME | PYLGOPT_RETAINTHEME) ||
         both(options, PYLGOPT_USETHEME | PYLGOPT_ANYTHEME) ||
         both(options, PYLGOPT_USETHEME | PYLGOPT_CORRELID);
}

void addThemeDefaults(uint32_t& options, uint32_t defaults) {
  if (!(options & (kSelectors | PYLGOPT_ANYTHEME | kCursorOperations)))
    options |= defaults & kThemeSelection;
  if (!(options & kThemeEnd)) options |= defaults & kThemeEnd;
}

// Both tests run, so that a get may carry two errors (main and sub).
int32_t checkOperations(uint32_t options) {
  int32_t passed = 1;
  uint32_t operations = options & kOperations;
  if (operations & (operations - 1)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 3, "Only one peek option may be specified");
    passed = 0;
  }
  if ((options & kCursorOperations) && (options & kSelectors)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 4,
                         "Cannot specify USETHEME/MSGID/CORRELID for get/peek under cursor");
    passed = 0;
  }
  return passed;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCheckGetParms(HPYL handle, PYLGETCTL* control, uint32_t defaultOptions) {
  PYL_CORE_FUNCTION(fid::CheckGetParms, "hPyl=%X control=%p defaults=%X", handle, control,
                    defaultOptions);
  PYLGETOPT* options = control->pGetOptions;
  if (!options || options->Signature != PYLGETOPT_SIGNATURE ||
      options->Version != PYLOPT_VERSION_3) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 1, "Invalid Signature/Version for PYLGETOPT");
    PYL_RETURN(0);
  }
  if (!pylVerifyMessage(handle, control->pMessage, PYLVMSG_OWNER_CHECK)) PYL_RETURN(0);
  control->Flags |= PYLGETCTL_CHECKED;
  uint32_t& bits = options->ReceiveOptions;
  if (invalidThemeCombination(bits)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 2, "Invalid theme option combination");
    PYL_RETURN(0);
  }
  CallParties parties = callParties(handle);
  if (!verifySyncForCall(handle, control->pSync, parties)) PYL_RETURN(0);
  addThemeDefaults(bits, defaultOptions);
  if (!checkOperations(bits)) PYL_RETURN(0);
  if ((bits & kPeeks) && control->pSync->Type != PYLSYNC_NONE) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 5, "Cannot peek under syncpoint");
    PYL_RETURN(0);
  }
  if (!control->phTheme && (bits & (PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME))) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PARAMETER, 6,
                         "USE/RETAIN theme require non-NULL theme pointer");
    PYL_RETURN(0);
  }
  if (!checkIlsHandles(options->hToILS, options->hFromILS, 11)) PYL_RETURN(0);
  if (PYLCALLRECORD* record = parties.callRecord(); record && (bits & kPeeks))
    record->DisallowedActions |= PYLCALLREC_PEEK;
  if ((bits & PYLGOPT_USETHEME) && *control->phTheme == 0) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_THEME, 7, "USETHEME requires a valid theme handle");
    PYL_RETURN(0);
  }
  if (bits & PYLGOPT_USESIGNAL) {
    PYL_RECORD_API_ERROR(PYLRC_NOT_SUPPORTED, 9, "Platform does not support USESIGNAL option");
    PYL_RETURN(0);
  }
  disallowActions(parties, bits & PYLGOPT_NOEMS, bits & PYLGOPT_NONOTIFY,
                  bits & PYLGOPT_NOERRORPROF);
  PYL_TRACE_NOTE("Final Get Options = %X", bits);
  PYL_RETURN(verifyOptionalSecurity(handle, options->pSecurity));
}
