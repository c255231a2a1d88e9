/*
 * Applies one shared check to a messaging error's main result, then to its sub result.
 */
#include "workqueue/unrouted_commit.h"

#include "pylxtra/committed_unrouted_reason.h"
#include "yixfw320/yix_except.h"

namespace yixfwk {
namespace {

bool tells(const PYLSUBERRINFO_1& result) {
  return tellsCommittedUnrouted(result.LastReturnCode, result.LastOpType, result.LastReason);
}

}  // namespace

bool toldCommittedUnrouted(const PYLERRINFO_1& error) {
  // A result is looked at only when its status bit is set.
  if ((error.Status & PYLERRSTAT_MAIN) && tells(error.Main)) return true;
  return (error.Status & PYLERRSTAT_SUB) && tells(error.Sub);
}

bool lastErrorToldCommittedUnrouted() {
  PYLERRINFO_1 error{};
  // A fetch that returns false gives false, with nothing tested.
  return yixExcept::instance().lastVelaError(&error) && toldCommittedUnrouted(error);
}

}  // namespace yixfwk
