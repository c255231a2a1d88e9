// The one-entry workflow cache of a theme, shared by the service route and
// the bridge route of a put.

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/route_handles.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "directory/directory_lookups.h"
#include "directory/lookup_caches.h"
#include "directory/lookup_text.h"
#include "directory/reply_route.h"
#include "directory/service_workflow_cache.h"
#include "directory/workflow_room.h"
#include "oslayer/ascii_text.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

namespace {

// Places in the theme's workflowCacheKey: the reply flag is part of the hit test, while the
// end-to-end flags are a stored result handed back on a hit.
enum : uint32_t { kKeyReplyFlag = 0, kKeyEteFlags = 1 };

// The target release a route built for a forwarded message carries.
constexpr int32_t kForwardedRouteRelease = 320;

// The name is read from the held workflow's own header and compared without regard to ASCII case.
// No directory stamp is checked here, so a theme goes on using its workflow even after the
// directory has changed.
bool cacheHit(const PylTheme& theme, const PYLSERVICE& service, uint32_t replyFlag) {
  return theme.requestWorkflow && theme.workflowCacheKey[kKeyReplyFlag] == replyFlag &&
         osl::asciiCaseCompareN(theme.requestWorkflow->Service.ServiceName, service.ServiceName,
                                PYL_NAME_FIELD - 1) == 0;
}

// The theme takes over the workflow, and the caller must not release it afterwards. The one held
// before is released first, so the workflow passed in must not be that same block.
void storeInTheme(PylTheme& theme, PYLWFLOW_5* workflow, uint32_t replyFlag,
                  const PYLSMCTRL_3& smCtrl) {
  if (theme.requestWorkflow) pylBufferRelease(0, theme.requestWorkflow);
  theme.requestWorkflow = workflow;
  theme.workflowCacheKey[kKeyReplyFlag] = replyFlag;
  // Read from smCtrl at this moment, so the look-up must have filled the style before the workflow
  // is stored.
  theme.workflowCacheKey[kKeyEteFlags] = smCtrl.EteStyle;
}

// Answers from the cache: the end-to-end style of the cached workflow.
bool answeredFromCache(const PylTheme& theme, const PYLSERVICE& service, uint32_t replyFlag,
                       PYLSMCTRL_3& smCtrl) {
  if (!cacheHit(theme, service, replyFlag)) return false;
  smCtrl.EteStyle = theme.workflowCacheKey[kKeyEteFlags];
  return true;
}

// Fields not set here, such as the target component, are left zero whatever the block held.
void fillForwardedRoute(PYLWROUTE_4& route, const char* queue, const char* element) {
  std::memset(&route, 0, sizeof route);
  route.Type = PYL_APPTYPE_BRIDGE;
  copyField(route.TargetQueue, queue);
  copyField(route.TargetElement, element);
  route.TargetRelease = kForwardedRouteRelease;
  copyField(route.TargetCodePage, "0");
}

// A bridge workflow a look-up hands over, released when done with.
struct WorkflowRelease {
  void operator()(PYLWFLOW_5* workflow) const { pylBufferRelease(0, workflow); }
};
using OwnedWorkflow = std::unique_ptr<PYLWFLOW_5, WorkflowRelease>;

// The look-up's result is not tested: local starts zeroed, so without a bridge workflow the
// returned owner is empty and the caller counts 0 hops.
OwnedWorkflow lookUpBridge(HPYL handle, const char* routeQueue) {
  PylRoute local{};
  const std::string name = trimmedName(routeQueue, PYL_NAME_FIELD - 1);
  // A missing bridge is no failure here: the route then has no bridge hops.
  pylBridgeLookUp(handle, name.c_str(), &local);
  return OwnedWorkflow(local.bridgeWorkflow);
}

}  // namespace

// Tries three sources in turn: the theme's workflow, the connection's kept one, then the directory
// exits. A failed look-up returns 0 and leaves the theme's present workflow in place.
int32_t pylCacheGetService(HPYL handle, const PYLSERVICE* service, uint32_t replyFlag,
                           PYLSMCTRL_3* smCtrl, PylTheme* theme) {
  PYL_CORE_FUNCTION(fid::CacheGetService, "hPyl=%X reply=%u", handle, replyFlag);
  // Reduced to 0 or 1 because the hit test compares for equality: flags 4 and 1 must count as the
  // same request.
  replyFlag = replyFlag ? 1 : 0;
  if (answeredFromCache(*theme, *service, replyFlag, *smCtrl)) PYL_RETURN(1);
  PylConnection* connection = resolveConnection(handle);
  // Taken before the exits are asked, as the answer is kept under this stamp. Without a stamp the
  // connection's cache is skipped for both taking and keeping, and the look-up still runs.
  const std::optional<DirectoryStamp> stamp = connection ? serviceStamp(*connection) : std::nullopt;
  PYLWFLOW_5* workflow =
      stamp ? takeKeptServiceWorkflow(handle, *connection, *stamp, *service, replyFlag, *smCtrl)
            : nullptr;
  if (!workflow) {
    const PylExitNode* answeredBy = nullptr;
    if (!pylServiceLookUp(handle, service, replyFlag ? PYLSVC_NO_REPLY : 0, smCtrl, &workflow,
                          &answeredBy))
      PYL_RETURN(0);
    if (stamp)
      keepServiceWorkflow(handle, *connection, *stamp, answeredBy, *service, replyFlag, *smCtrl,
                          *workflow);
  }
  storeInTheme(*theme, workflow, replyFlag, *smCtrl);
  PYL_RETURN(1);
}

// Builds the workflow as bridge hops, then the forwarded route, then a reply route unless the
// message is a response. With 2 hops a request gets 4 routes (0 and 1 the hops, 2 forwarded, 3
// reply) and a response gets 3.
int32_t pylCacheGetBridgeRoute(HPYL handle, const PYLSERVICE* service, uint32_t replyFlag,
                               PYLSMCTRL_3* smCtrl, PylTheme* theme, const char* routeQueue,
                               const char* routeElement, uint32_t putFlags) {
  PYL_CORE_FUNCTION(fid::CacheGetBridgeRoute, "hPyl=%X reply=%u flags=%X", handle, replyFlag,
                    putFlags);
  replyFlag = replyFlag ? 1 : 0;
  if (answeredFromCache(*theme, *service, replyFlag, *smCtrl)) PYL_RETURN(1);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);

  // Released on every way out of the function, which is why its header and routes are copied into
  // the new block.
  const OwnedWorkflow bridge = lookUpBridge(handle, routeQueue);
  const uint32_t hops = bridge ? bridge->RouteCount : 0;
  const bool response = putFlags & PYLCACHE_RESPONSE;
  const uint32_t count = hops + (response ? 1 : 2);
  // Beyond this limit the block size would no longer fit the 32-bit length passed to the
  // allocation below.
  if (count > PYL_WORKFLOW_ROUTES_MAX) PYL_RETURN(0);
  // A block of the thread, as every workflow a theme holds: the theme may
  // outlive the connection.
  void* block = nullptr;
  if (!pylBufferAlloc(handle, PYL_BLOCK_CONTEXT, static_cast<uint32_t>(pylWorkflowSize5(count)),
                      &block))
    PYL_RETURN(0);
  auto* workflow = static_cast<PYLWFLOW_5*>(block);
  if (bridge) {
    workflow->Version = bridge->Version;
    workflow->Service = bridge->Service;
    std::memcpy(pylWorkflowRoute(workflow, 0), pylWorkflowRoute(bridge.get(), 0),
                sizeof(PYLWROUTE_4) * hops);
  } else {
    // No header to copy: the service's own keeps the cache's hit test working.
    workflow->Version = 5;
    workflow->Service.Options = service->Options;
    copyField(workflow->Service.ServiceName, service->ServiceName);
  }
  workflow->RouteCount = count;
  fillForwardedRoute(*pylWorkflowRoute(workflow, hops), routeQueue, routeElement);
  if (!response) fillReplyRoute(*connection, *pylWorkflowRoute(workflow, hops + 1));
  // Nothing returns between the allocation and this call, so the new block always reaches the
  // theme. The style stored is the one the caller passed in, as no step here changes it.
  storeInTheme(*theme, workflow, replyFlag, *smCtrl);
  PYL_RETURN(1);
}
