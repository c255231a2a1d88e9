/*
 * Forwards each get to the real pylGetRequest and hands its result back unchanged, adding to a
 * shared atomic count when a failed one reports a cancelled wait.
 */
#include "synchronizer/tests/cancelled_get_counts.h"

#include <atomic>

#include "pyl/pyl.h"

namespace {
std::atomic<int> cancelled{0};

bool endedByCancel() {
  PYLERRINFO_1 error{};
  error.Signature = PYLERRINFO_SIGNATURE;
  error.Version = 1;
  // The main codes count only if Status flags them; either may carry the cancel.
  return pylGetError(&error) && (error.Status & PYLERRSTAT_MAIN) &&
         (error.Main.LastReturnCode == PYLRC_WAIT_CANCELLED ||
          error.Main.LastReason == PYLRC_WAIT_CANCELLED);
}
}  // namespace

int yix_test::cancelledRequestGets() { return cancelled.load(); }

extern "C" int32_t __real_pylGetRequest(HPYL, PYLMSG*, PYLGETOPT*, PYLSYNC*, HTHEME*);

// Seen by the libraries linked that call it too (the control library).
extern "C" __attribute__((visibility("default"))) int32_t __wrap_pylGetRequest(
    HPYL hpyl, PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync, HTHEME* theme) {
  const int32_t rc = __real_pylGetRequest(hpyl, message, options, sync, theme);
  // A successful get skips the error query, so an earlier call's leftover error is not counted.
  if (!rc && endedByCancel()) ++cancelled;
  return rc;
}
