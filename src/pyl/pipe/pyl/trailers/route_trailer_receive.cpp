/*
 * Finds the route trailer within a received trailer block, has pylRouteGetWorkflow rebuild it and
 * hands the resulting workflow to the receive. The block to fill is a spare from the theme or the
 * connection where there is one. Until it is stored in the receive, each failing path has to
 * release it here.
 */
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/spare_workflow.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer.h"
#include "trailers/send_receive_control.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {
constexpr uint32_t kCallGetResponse = 4;

// The theme's spare workflow block, else the connection's, taken for this
// receive to fill; an empty descriptor when neither has one (or it is no
// longer live).
PYLBUFFER spareWorkflowFor(HPYL handle, pyl::PylTheme* theme) {
  // The connection is asked only when the theme holds no spare; a theme's spare that is no longer
  // live gives an empty descriptor instead.
  if (!theme || !theme->spareWorkflow) {
    pyl::PylConnection* connection = pyl::resolveConnection(handle);
    return connection ? pyl::takeReceivedSpare(*connection) : PYLBUFFER{};
  }
  void* spare = theme->spareWorkflow;
  // Cleared before the block is looked up, so the theme cannot hand out the same block twice.
  theme->spareWorkflow = nullptr;
  const pyl::PylBlockHeader* header = pyl::libraryBlock(spare);
  return header ? PYLBUFFER{PYLBUFFER_LIBRARY, header->size, spare} : PYLBUFFER{};
}
}  // namespace

using namespace pyl;

int32_t pylRouteProcessTrailer(HPYL handle, PylReceiveControl* receive) {
  PYL_CORE_FUNCTION(fid::RouteProcessTrailer, "hPyl=%X receive=%p", handle,
                    static_cast<void*>(receive));
  const PylSplitRecord& split = receive->split;
  // The route trailer comes third, behind the message and end-to-end trailers.
  const uint32_t offset = split.msgTrailerLength + split.eteTrailerLength;
  // The parse measured the parts; the route trailer must still lie inside.
  if (uint64_t{offset} + split.routeTrailerLength > split.coreBlockLength) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR,
                          "Invalid workflow route trailer");
    PYL_RETURN(0);
  }
  PylTheme* theme = handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE);
  PYLBUFFER workflow = spareWorkflowFor(receive->handle, theme);
  if (!pylRouteGetWorkflow(handle, split.coreBlock + offset, split.routeTrailerLength, &workflow,
                           split.code)) {
    // On failure pylRouteGetWorkflow leaves a reused block in place, so a spare taken above is
    // released here.
    releaseDescriptorBlock(workflow);
    PYL_RETURN(0);
  }
  auto* received = static_cast<PYLWFLOW_5*>(workflow.pBuffer);
  PylThreadContext* context = pylContextAccess();
  // The route count is known only once the workflow is rebuilt. A get-response with a service
  // record and no routes passes.
  if (context && context->callType == kCallGetResponse && received->RouteCount) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_MSGTYPE, 1, PYLETYPE_ERROR,
                          "Unexpected routes found on GetResponse call");
    pylBufferRelease(0, received);
    PYL_RETURN(0);
  }
  receive->receivedWorkflow = received;
  if (theme) {
    copyField(theme->ete.serviceName, received->Service.ServiceName);
    copyField(theme->ete.componentName, received->Service.Component);
  }
  PYL_RETURN(1);
}
