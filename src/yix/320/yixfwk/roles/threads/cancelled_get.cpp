#include "roles/threads/cancelled_get.h"

#include "oslayer/own_wait_cancel.h"
#include "pyl/pyl.h"

namespace yixfwk {
namespace {
constexpr uint32_t kMessagingLayer = 0;  // the result's operation type
}  // namespace

bool getEndedByCancel(const osl::OwnWaitCancel& own) {
  if (!pylWaitsCancelled() && !own.raised()) return false;
  PYLERRINFO_1 error{};
  error.Signature = PYLERRINFO_SIGNATURE;
  error.Version = 1;
  if (!pylGetError(&error) || !(error.Status & PYLERRSTAT_MAIN)) return false;
  // The error-action exit may have turned the return code into a connector
  // event id; the transport's reason stays.
  return error.Main.LastReturnCode == PYLRC_WAIT_CANCELLED ||
         (error.Main.LastOpType == kMessagingLayer &&
          error.Main.LastReason == PYLRC_WAIT_CANCELLED);
}

}  // namespace yixfwk
