// The cancel of waiting gets. Outside the call frame on purpose: the frame
// takes locks and allocates, and a signal handler may call these.
#include "oslayer/wait_cancel.h"
#include "pyl/pyl.h"

PYL_EXPORT int32_t pylCancelWaits(void) {
  osl::cancelWaits();
  return 1;
}

PYL_EXPORT int32_t pylResumeWaits(void) {
  osl::resumeWaits();
  return 1;
}

PYL_EXPORT int32_t pylWaitsCancelled(void) { return osl::waitsCancelled() ? 1 : 0; }
