// The Status a received message is returned with.
#include "core_trace.h"
#include "function_ids.h"
#include "message_road.h"
#include "workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

// Neither pointer is checked, so both must be valid. Only Status is written, from the receive
// flags and the received workflow.
void pylCoreSetMessageStatus(HPYL handle, const PylReceiveControl* receive, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::CoreSetMessageStatus, "hPyl=%X flags=%X", handle, receive->flags);
  message->Status = static_cast<uint32_t>(pylMessageStatus(receive->flags, receive->receivedWorkflow));
}
