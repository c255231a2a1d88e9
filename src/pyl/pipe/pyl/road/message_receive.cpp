// A receive from the get function's records to the core receive.
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/route_handles.h"
#include "core/spare_workflow.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"
#include "routes/route_cache.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {
constexpr uint32_t kBrowseOptions = 0xE00;
}

using namespace pyl;

void pylBuildReceiveCtl(HPYL handle, PYLGETCTL* arguments, HTHEME theme, uint32_t extraFlags,
                        PylReceiveControl* receive) {
  PYL_CORE_STEP(fid::BuildReceiveCtl, "hPyl=%X flags=%X", handle, extraFlags);
  zeroRecord(*receive);
  receive->handle = handle;
  receive->theme = theme;
  receive->arguments = arguments;
  receive->bufferLimit = 0;
  if (arguments) {
    receive->getOptions = arguments->pGetOptions;
    receive->sync = arguments->pSync;
    if (const PYLMSG* message = arguments->pMessage) {
      receive->msgBufferSize = message->MsgBuffer.pBuffer ? message->MsgBuffer.BufLen : 0;
      receive->msgBuffer = message->MsgBuffer.pBuffer;
      receive->tagBufferSize = message->TagBuffer.pBuffer ? message->TagBuffer.BufLen : 0;
      receive->tagBuffer = message->TagBuffer.pBuffer;
      const bool library = (message->MsgBuffer.Status & PYLBUFFER_LIBRARY) != 0;
      receive->bufferLimit =
          library ? -1 : static_cast<int32_t>(receive->msgBufferSize & INT32_MAX);
    }
  }
  if (const PYLGETOPT* options = receive->getOptions) {
    receive->security = options->pSecurity;
    const uint32_t bits = options->ReceiveOptions;
    if (bits & PYLGOPT_USETHEME) receive->flags |= PYLRECV_KEEP_THEME_ID;
    if (bits & kBrowseOptions) receive->flags |= PYLRECV_BROWSE;
    if (bits & PYLGOPT_ALLOWNATIVE) receive->flags |= PYLRECV_NATIVE;
    if (bits & PYLGOPT_AUTOALLOC) receive->bufferLimit = -1;
  }
  receive->flags |= extraFlags;
}

int32_t pylReceiveMessage(HSTOREQ route, PylReceiveControl* receive, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::ReceiveMessage, "route=%X flags=%X", route, receive->flags);
  const HPYL handle = receive->handle;
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  ResolvedConnectionScope resolved(handle, connection);
  if (connection->routeCache.routesDisabled && !pylCacheRouteEnable(handle)) PYL_RETURN(0);
  if (!route) route = connection->routeCache.inputRoute;
  PylRoute* block = nullptr;
  if (!pylRouteAccess(handle, route, 0, &block)) PYL_RETURN(0);
  const HandlePin pinnedRoute(route, block, PYL_ROUTE_SIGNATURE);
  const HandlePin pinnedTheme(receive->theme,
                              handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE),
                              PYL_THEME_SIGNATURE);
  const int32_t received = pylCoreReceiveMessage(route, receive, message);
  if ((receive->flags & PYLRECV_RELEASE_WORKFLOW) && receive->receivedWorkflow) {
    // The next response's get reads its workflow into the same block.
    if (!keepSpareWorkflow(*connection, SpareWorkflow::Received, receive->receivedWorkflow))
      pylBufferRelease(handle, receive->receivedWorkflow);
    receive->receivedWorkflow = nullptr;
  }
  if (!received) {
    pylCacheRouteDisableOnLostTransport(handle);
    PYL_RETURN(0);
  }
  if (auto* arguments = static_cast<PYLGETCTL*>(receive->arguments))
    arguments->Flags |= PYLGETCTL_RECEIVED;
  PYL_RETURN(1);
}
