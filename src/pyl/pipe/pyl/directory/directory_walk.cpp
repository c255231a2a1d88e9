#include "directory/directory_walk.h"

#include "core/record_error.h"
#include "core/thread_context.h"

namespace pyl {

uint32_t mainReason() {
  const PylThreadContext* context = pylContextAccess();
  if (!context || !(context->errorStatus.Status & PYLERRSTAT_MAIN)) return 0;
  return context->errorStatus.Main.Reason;
}

bool takesPart(const PylExitNode& node, const DirectoryWalk& walk) {
  if (!(node.state & PYLXNODE_INITIALISED)) return false;
  const PYLXIT& descriptor = node.descriptor;
  // The count was checked when the exit was chained; a table shorter than
  // the slot is still never read past.
  if (walk.slot >= descriptor.FunctionCount || !descriptor.FunctionTable) return false;
  if (!descriptor.FunctionTable[walk.slot]) return false;
  if (walk.method && descriptor.Method != *walk.method) return false;
  return true;
}

void clearBeforeExitCall() {
  if (PylThreadContext* context = pylContextAccess()) clearRecordedErrors(*context);
}

}  // namespace pyl
