// The web exits' pass of a send.
#include "exits/web_exits.h"

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/exit_registry.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/persistent_trailers.h"
#include "core/record_error.h"
#include "exits/service_exit_common.h"
#include "exits/service_exits.h"
#include "exits/service_send_call.h"
#include "trailers/service_trailers.h"
#include "core/theme_block.h"
#include "core/thread_context.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Version of the trailers forwarded from the theme.
constexpr uint32_t kForwardedTrailerVersion = 2;

void clearErrors() {
  if (PylThreadContext* context = pylContextAccess()) clearRecordedErrors(*context);
}

bool takesPart(const PylExitNode& node, uint32_t native) {
  const PYLXIT& d = node.descriptor;
  if (!(node.state & PYLXNODE_INITIALISED) || d.FunctionCount <= 2 || !d.FunctionTable[2])
    return false;
  return (d.Options & PYLSVCOPT_ALWAYS) || native == 0;
}

int32_t callWebExit(HPYL handle, PylSendControl& send, PylExitNode& node, PYLMSG_3* message,
                    PYLSERVSEND& record, PYLMSG_3& copy, PassWorkflowCopy& level4,
                    Level3Forms& level3) {
  PYL_TRACE_FUNCTION("method=%d", node.descriptor.Method);
  const PYLXIT& d = node.descriptor;
  // The exit's data and persistent trailer are keyed by its exit type.
  SendExitCall call(handle, send, node, record, copy);
  if (!call.chooseRecord(level4, level3, copy)) return 0;
  PYLSERVACT_2& actions = call.actions();
  PYL_TRACE_NOTE("Invoking exit method:[%d] at level:[%d]", d.Method,
                 static_cast<int32_t>(d.InterfaceLevel));
  const int32_t response = call.invoke(&node.ctl);
  PYL_TRACE_NOTE("Return from exit response:[%d] action:[%d]", response,
                 static_cast<int32_t>(actions.Actions));
  if (!response) return 0;
  if (actions.Actions == 0) return 1;
  clearErrors();
  return pylServiceSendActions(handle, &send, &actions, static_cast<uint32_t>(d.Method), message,
                               &copy);
}

// Appends every unmarked persistent trailer of the theme to the send's block.
void forwardPersistentTrailers(HPYL handle, PylSendControl& send, PylTheme& theme) {
  for (;;) {
    ScopedLibraryBuffer work;
    uint32_t kind = 0, method = 0, length = 0;
    if (!pylPersistRetrieve(handle, &theme, &kind, &method, PYLPERSIST_NEXT, &work.get(), &length))
      break;
    PYLBUFFER trailer{0, length, work.get().pBuffer};
    if (!pylServiceAddTrailer(handle, &send, method, kForwardedTrailerVersion, 1, &trailer)) break;
  }
  clearErrors();
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylWebOnSend(HPYL handle, PylSendControl* send, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::WebOnSend, "hPyl=%X send=%p", handle, static_cast<void*>(send));
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !send || !message) PYL_RETURN(0);
  PYLSERVSEND record{};
  PYLMSG_3 copy{};
  if (!pylServicePrepareSend(handle, send, message, &record, &copy)) PYL_RETURN(0);
  PassWorkflowCopy level4(handle);
  Level3Forms level3(handle);
  int32_t result = 1;
  for (PylExitNode* node = connection->exits.chains[PYLXTYPE_WEB].head; node && result == 1;
       node = node->next) {
    if (!takesPart(*node, record.NativePartner)) continue;
    result = callWebExit(handle, *send, *node, message, record, copy, level4, level3);
  }
  PylTheme* theme = handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE);
  if (result == 1 && !(send->flags & PYLSEND_FORWARD_TRAILERS) && theme &&
      theme->persistent.first) {
    forwardPersistentTrailers(handle, *send, *theme);
    result = 1;
  }
  PYL_RETURN(result);
}
