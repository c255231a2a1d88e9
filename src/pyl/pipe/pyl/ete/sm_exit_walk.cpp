/*
 * Steps past exits that do not answer the slot, and traces an exit call before writing its
 * failure-trace mark.
 */
#include "ete/sm_exit_walk.h"

#include "core/core_trace.h"
#include "core/failure_trace.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {

std::atomic<uint32_t>& smExitTraceGate = pylTraceGate_;

void SmExits::iterator::skipFurther() {
  // Moves on first, since skip() has already rejected the current node.
  do node_ = node_->next;
  while (node_ && !answersSlot(*node_, slot_));
}

void noteSmExitCall(uint32_t functionId, const PylExitNode& node) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  PYL_TRACE_NOTE("Invoking exit method:[%d] at level:[%d]", node.descriptor.Method,
                 static_cast<int32_t>(levelOf(node)));
  ffdcWriteMark(functionId, PYLFFDC_BEFORE_EXIT_CALL);
}

}  // namespace pyl::ete
