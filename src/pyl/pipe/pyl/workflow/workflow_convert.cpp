/*
 * Copies a version 5 workflow into a new block laid out as version 3 or 4, for users of the older
 * structures. pylCoreBuildWFlow picks the layout and size, buildOlder fills the header, and an
 * overload of copyRoute chosen by the older route type transfers each route. Fields the older
 * route lacks are dropped, and the source is not changed.
 */
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

// The fields every older layout has.
template <class OldRoute>
void copyCommonRoute(OldRoute& to, const PYLWROUTE_4& from) {
  // Copies all but the last byte of each name field. The terminating zero is therefore not written
  // here but comes from the new block, which has to be zero-filled.
  std::memcpy(to.TargetQueue, from.TargetQueue, PYL_NAME_FIELD - 1);
  std::memcpy(to.TargetComponent, from.TargetComponent, PYL_NAME_FIELD - 1);
  std::memcpy(to.TargetElement, from.TargetElement, PYL_NAME_FIELD - 1);
  to.Type = from.Type;
  to.Flags = from.Flags;
}

// This route layout gets neither code page nor release, so both are lost in the copy.
void copyRoute(PYLWROUTE_2& to, const PYLWROUTE_4& from) { copyCommonRoute(to, from); }

void copyRoute(PYLWROUTE_3& to, const PYLWROUTE_4& from) {
  copyCommonRoute(to, from);
  std::memcpy(to.TargetCodePage, from.TargetCodePage, PYL_NAME_FIELD - 1);
  to.TargetRelease = from.TargetRelease;
}

template <class OldWorkflow>
void* buildOlder(HPYL handle, const PYLWFLOW_5& workflow, uint32_t version, size_t size) {
  // Never smaller than the record with one route, as the layouts are declared.
  size = std::max(size, sizeof(OldWorkflow));
  void* block = nullptr;
  // Block type 0 rather than the context type used for new version 5 workflows.
  if (!pylBufferAlloc(handle, 0, static_cast<uint32_t>(size), &block)) return nullptr;
  auto* copy = static_cast<OldWorkflow*>(block);
  copy->Version = version;
  copy->RouteCount = workflow.RouteCount;
  // Takes as many bytes as the older service record holds, which relies on both records beginning
  // with the same fields.
  std::memcpy(&copy->Service, &workflow.Service, sizeof copy->Service);
  for (uint32_t i = 0; i < workflow.RouteCount; ++i)
    copyRoute(*pylWorkflowRoute(copy, i), *pylWorkflowRoute(&workflow, i));
  return block;
}

}  // namespace

// *copy is written only on success; after a refusal or a failed allocation it keeps its value.
int32_t pylCoreBuildWFlow(HPYL handle, const PYLWFLOW_5* workflow, uint32_t version, void** copy) {
  PYL_CORE_FUNCTION(pyl::fid::CoreBuildWFlow, "hPyl=%X version=%u", handle, version);
  void* built = nullptr;
  if (version == 3)
    built = buildOlder<PYLWFLOW_3>(handle, *workflow, 3, pylWorkflowSize3(workflow->RouteCount));
  else if (version == 4)
    built = buildOlder<PYLWFLOW_4>(handle, *workflow, 4, pylWorkflowSize4(workflow->RouteCount));
  else {
    PYL_RECORD_CORE_ERROR(PYLRC_NOT_SUPPORTED, 1, PYLETYPE_ERROR,
                          "Attempt to build unsupported version of route structure");
    PYL_RETURN(0);
  }
  if (!built) PYL_RETURN(0);
  *copy = built;
  PYL_RETURN(1);
}
