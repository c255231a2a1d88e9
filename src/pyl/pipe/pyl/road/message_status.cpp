// The Status a received message is returned with.
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "road/message_road.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

void pylCoreSetMessageStatus(HPYL handle, const PylReceiveControl* receive, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreSetMessageStatus, "hPyl=%X flags=%X", handle, receive->flags);
  message->Status =
      static_cast<uint32_t>(pylMessageStatus(receive->flags, receive->receivedWorkflow));
}
