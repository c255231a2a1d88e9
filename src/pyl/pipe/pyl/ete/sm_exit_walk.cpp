#include "ete/sm_exit_walk.h"

#include "core/core_trace.h"
#include "core/failure_trace.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {

void SmExits::iterator::skip() {
  while (node_) {
    const PYLXIT& d = node_->descriptor;
    if ((node_->state & PYLXNODE_INITIALISED) && slot_ < d.FunctionCount && d.FunctionTable &&
        d.FunctionTable[slot_])
      return;
    node_ = node_->next;
  }
}

void noteSmExitCall(uint32_t functionId, const PylExitNode& node) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  PYL_TRACE_NOTE("Invoking exit method:[%d] at level:[%d]", node.descriptor.Method,
                 static_cast<int32_t>(levelOf(node)));
  ffdcWriteMark(functionId, PYLFFDC_BEFORE_EXIT_CALL);
}

void noteSmExitResult(uint32_t functionId, int32_t result) {
  ffdcWriteValue(functionId, PYLFFDC_AFTER_EXIT_CALL, static_cast<uint32_t>(result));
}

}  // namespace pyl::ete
