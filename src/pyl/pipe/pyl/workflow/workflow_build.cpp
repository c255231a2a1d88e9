/*
 * Creates version 5 workflows and derives new ones from existing ones by copying routes into a
 * fresh block. pylModifyWorkflow is the core: the route back to the client and the inserted
 * transformation are both calls to it with different arguments. New blocks are filled completely
 * before an old one is released, so a failed allocation leaves the caller's workflow as it was.
 * Ownership differs between the functions: some free what the pointer held, while
 * pylRouteRtnToClient leaves it alone.
 */
#include <algorithm>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

bool isClientRoute(const PYLWROUTE_4& route) {
  return route.Type == PYL_APPTYPE_CLIENT || route.Type == PYL_APPTYPE_NATIVE_CLIENT;
}

// Null for a workflow without routes, so callers check the count or the pointer before they use
// it.
const PYLWROUTE_4* lastRoute(const PYLWFLOW_5& workflow) {
  return workflow.RouteCount ? pylWorkflowRoute(&workflow, workflow.RouteCount - 1) : nullptr;
}

// A zero-filled version 5 workflow of the calling thread's context, never
// smaller than the record with one route.
PYLWFLOW_5* newWorkflow(HPYL handle, uint32_t routes) {
  // With no routes the computed size may be below the declared record, which includes one route;
  // the maximum keeps the whole structure inside the block.
  size_t size = std::max(pylWorkflowSize5(routes), sizeof(PYLWFLOW_5));
  void* block = nullptr;
  if (!pylBufferAlloc(handle, pyl::PYL_BLOCK_CONTEXT, static_cast<uint32_t>(size), &block))
    return nullptr;
  auto* workflow = static_cast<PYLWFLOW_5*>(block);
  workflow->Version = 5;
  workflow->RouteCount = routes;
  return workflow;
}

// Releases the old block only after the replacement exists, so callers must have finished reading
// from it. An empty slot is simply filled.
void replaceWorkflow(PYLWFLOW_5** slot, PYLWFLOW_5* replacement) {
  if (*slot) pylBufferRelease(0, *slot);
  *slot = replacement;
}

}  // namespace

int32_t pylReallocateWorkflow(HPYL handle, const PYLSERVICE* service, uint32_t routes,
                              PYLWFLOW_5** workflow) {
  PYL_CORE_FUNCTION(pyl::fid::ReallocateWorkflow, "hPyl=%X routes=%u", handle, routes);
  PYLWFLOW_5* created = newWorkflow(handle, routes);
  if (!created) PYL_RETURN(0);
  if (service) {
    created->Service.Options = service->Options;
    pyl::copyField(created->Service.ServiceName, service->ServiceName);
    // The component is the fixed client component, not the one in the given service record.
    pyl::copyField(created->Service.Component, PYL_CLIENT_COMPONENT);
  }
  replaceWorkflow(workflow, created);
  PYL_RETURN(1);
}

// The result takes its service record from second even if none of its routes is copied. second is
// only read and remains with the caller.
int32_t pylModifyWorkflow(HPYL handle, uint32_t flags, PYLWFLOW_5** first,
                          const PYLWFLOW_5* second) {
  PYL_CORE_FUNCTION(pyl::fid::ModifyWorkflow, "hPyl=%X flags=%X", handle, flags);
  const PYLWROUTE_4* taken = pylWorkflowRoute(second, 0);
  uint32_t takenCount = second->RouteCount;
  if (flags & PYLWF_CLIENT_ROUTE_ONLY) {
    const PYLWROUTE_4* last = lastRoute(*second);
    taken = last;
    // An empty workflow or a last route that is not a client gives a count of 0, and taken is then
    // not read. Routes server, server, client give 1.
    takenCount = (last && isClientRoute(*last)) ? 1 : 0;
  }
  uint32_t firstCount = *first ? (*first)->RouteCount : 0;
  PYLWFLOW_5* combined = newWorkflow(handle, firstCount + takenCount);
  if (!combined) PYL_RETURN(0);
  combined->Service = second->Service;
  if (firstCount)
    std::memcpy(pylWorkflowRoute(combined, 0), pylWorkflowRoute(*first, 0),
                sizeof(PYLWROUTE_4) * firstCount);
  if (takenCount)
    std::memcpy(pylWorkflowRoute(combined, firstCount), taken, sizeof(PYLWROUTE_4) * takenCount);
  // Must come after both copies, since the routes of *first are read from the block freed here.
  replaceWorkflow(first, combined);
  PYL_RETURN(1);
}

int32_t pylRouteRtnToClient(HPYL handle, PYLWFLOW_5** workflow) {
  PYL_CORE_FUNCTION(pyl::fid::RouteRtnToClient, "hPyl=%X", handle);
  auto refuse = [](int position, const char* text) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_RESPONSE, position, PYLETYPE_ERROR, text);
  };
  if (!workflow || !*workflow) {
    refuse(1, "Supplied workflow pointer is NULL");
    PYL_RETURN(0);
  }
  const PYLWFLOW_5* given = *workflow;
  PYL_TRACE_NOTE("Number of Routes = %u", given->RouteCount);
  if (given->RouteCount == 0) {
    refuse(2, "Route back to client missing");
    PYL_RETURN(0);
  }
  // A count of zero was refused above, so lastRoute does not return null here.
  if (!isClientRoute(*lastRoute(*given))) {
    refuse(3, "Last route in list must be a client");
    PYL_RETURN(0);
  }
  // Starting from null gives pylModifyWorkflow nothing to free, which is what keeps the given
  // workflow alive.
  PYLWFLOW_5* clientOnly = nullptr;
  if (!pylModifyWorkflow(handle, PYLWF_CLIENT_ROUTE_ONLY, &clientOnly, given)) PYL_RETURN(0);
  *workflow = clientOnly;
  PYL_RETURN(1);
}

void pylInsertXForm(HPYL handle, uint32_t& sendFlags, PYLWFLOW_5*& sendWorkflow,
                    PYLWFLOW_5** transform) {
  PYL_CORE_FUNCTION(pyl::fid::InsertXForm, "hPyl=%X flags=%X", handle, sendFlags);
  // The transformation is passed as first, so its routes come first while the service record is
  // that of the send. Its old block is freed by the call, and *transform then points to the
  // combination.
  if (!sendWorkflow || !pylModifyWorkflow(handle, PYLWF_TRANSFORM_INSERT, transform, sendWorkflow))
    return;
  // The old send workflow is the source of the copy, so it can be released only now, and only if
  // the send owned it.
  if (sendFlags & PYLSEND_OWNS_WORKFLOW) pylBufferRelease(0, sendWorkflow);
  sendWorkflow = *transform;
  sendFlags |= PYLSEND_OWNS_WORKFLOW;
}

// The native bit depends on the flags alone. The response and notify bits need a workflow with at
// least one route and no PYLRECV_NO_RESPONSE.
int32_t pylMessageStatus(uint32_t receiveFlags, const PYLWFLOW_5* receivedWorkflow) {
  int32_t status = (receiveFlags & PYLRECV_NATIVE) ? PYLMSGSTATUS_NATIVE : 0;
  if (receivedWorkflow && receivedWorkflow->RouteCount > 0 &&
      !(receiveFlags & PYLRECV_NO_RESPONSE)) {
    status |= PYLMSGSTATUS_RESPONSE_ALLOWED;
    if (isClientRoute(*lastRoute(*receivedWorkflow))) status |= PYLMSGSTATUS_NOTIFY_ALLOWED;
  }
  return status;
}
