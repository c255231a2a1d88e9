// The web exits' pass of a send.
#include "exits/web_exits.h"

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "exits/send_pass.h"
#include "pyl/pyl_exit.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

int32_t pylWebOnSend(HPYL handle, PylSendControl* send, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::WebOnSend, "hPyl=%X send=%p", handle, static_cast<void*>(send));
  // One pass without phases; an exit asking for nothing leaves the send as it is.
  static constexpr SendPassRules kWebRules{PYLXTYPE_WEB, false, true, 0,
                                           PersistentForward::kAppend};
  PYL_RETURN(runSendPass(handle, send, message, 0, kWebRules));
}
