// The theme of an interpreted message: its identifier, end-to-end data and
// the workflow to answer on.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "ete/ete_reporting.h"
#include "ete/ete_trailer.h"
#include "pyl/pyl_workflow.h"
#include "trailers/message_interpretation.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_split.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// A copy of the workflow in a block of the thread; null on failure.
PYLWFLOW_5* copyWorkflow(const PYLWFLOW_5& workflow) {
  const uint64_t size =
      offsetof(PYLWFLOW_5, Routes) + uint64_t{workflow.RouteCount} * sizeof(PYLWROUTE_4);
  if (size > UINT32_MAX) return nullptr;
  void* block = nullptr;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, static_cast<uint32_t>(size), &block)) return nullptr;
  std::memcpy(block, &workflow, size);
  return static_cast<PYLWFLOW_5*>(block);
}

// The theme keeps its own copy of the workflow first: the end-to-end
// trailer writes the components it carries into that copy's routes.
int32_t fillTheme(HPYL handle, PylTheme& theme, HTHEME themeHandle, const PylSplitRecord& core,
                  const PYLMSG& message, const PYLWFLOW_5* workflow) {
  if (workflow) {
    theme.responseWorkflow = copyWorkflow(*workflow);
    if (!theme.responseWorkflow) return 0;
  }
  if (core.eteTrailerLength) {
    const PylConnection* connection = resolveConnection(handle);
    const int32_t elementType = connection ? connection->elementType : 0;
    const PylEteRequest request{
        themeHandle,
        PYLETE_RECEIVED_TRAILER,
        theme.responseWorkflow,
        core.coreBlock + core.msgTrailerLength,
        core.eteTrailerLength,
        static_cast<uint32_t>(message.MsgLen),
        static_cast<int32_t>(receiveEventCode(elementType, message.MsgType, false))};
    if (!pylEteProcessTrailer(handle, &request, const_cast<PYLMSG*>(&message))) return 0;
  }
  if (theme.ete.flags & PYLTHEME_ETE_REPORT) pylEteReportEvent(handle, &theme);
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylRetrieveTheme(HPYL handle, const PylSplitRecord* core, const PYLMSG* message,
                         const PYLWFLOW_5* workflow, const uint8_t* themeId, uint32_t themeFlags,
                         HTHEME* theme) {
  PYL_CORE_FUNCTION(fid::RetrieveTheme, "hPyl=%X workflow=%p", handle,
                    static_cast<const void*>(workflow));
  // The retries the sender counted travel in the message trailer: an answer
  // on this theme (an exception server's return) must go on counting them.
  PylMsgTrailer trailer{};
  if (!pylCoreGetMsgInfo(handle, core->coreBlock, core->msgTrailerLength, &trailer, core->code))
    PYL_RETURN(0);
  PylTheme* block = nullptr;
  if (!pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &block)) PYL_RETURN(0);
  const HTHEME created = handleOf(block);
  std::memcpy(block->themeId, themeId, PYL_THEME_ID_SIZE);
  block->idSet = 1;
  block->ete.flags = themeFlags;
  block->retryCount = trailer.retryCount;
  if (!fillTheme(handle, *block, created, *core, *message, workflow)) {
    pylThemeRelease(pylContextAccess(), created);
    PYL_RETURN(0);
  }
  pylThemeRegister(created);
  *theme = created;
  PYL_RETURN(1);
}
