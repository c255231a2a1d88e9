#include "directory/service_workflow_cache.h"

#include <algorithm>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/spare_workflow.h"
#include "core/zero_fill.h"
#include "directory/reply_route.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

constexpr DirectoryWalk kServiceWalk{PYLXDIR_SERVICE, PYLRC_UNKNOWN_SERVICE};
// The room a look-up's workflow starts with: a copy has no less.
constexpr uint32_t kLeastRoom = 4;

// A copy of the workflow, a block of the connection or of the thread
// (flags), written into the block of the last request's copy when the
// connection kept one of the size (spareFrom); null when none is left. The
// last route is left out of the copy when the caller fills it itself (its
// room is there all the same).
PYLWFLOW_5* copyOf(HPYL handle, uint32_t flags, const PYLWFLOW_5& workflow,
                   bool withoutLastRoute = false, PylConnection* spareFrom = nullptr) {
  const size_t used = pylWorkflowSize5(workflow.RouteCount);
  const size_t size = std::max({pylWorkflowSize5(kLeastRoom), used, sizeof(PYLWFLOW_5)});
  const size_t copied = withoutLastRoute ? used - sizeof(PYLWROUTE_4) : used;
  void* block =
      spareFrom ? takeRequestSpare(*spareFrom, static_cast<uint32_t>(size), flags) : nullptr;
  // Written here: zeroing the block first would write the copied part twice.
  if (!block &&
      !bufferAllocate(handle, flags, static_cast<uint32_t>(size), &block, BlockData::Written))
    return nullptr;
  std::memcpy(block, &workflow, copied);
  zeroFill(static_cast<char*>(block) + copied, size - copied);
  return static_cast<PYLWFLOW_5*>(block);
}

bool sameService(const PylServiceWorkflowCache& cache, const PYLSERVICE& service,
                 uint32_t replyFlag) {
  return cache.replyFlag == replyFlag && cache.options == service.Options &&
         std::strncmp(cache.name, service.ServiceName, sizeof cache.name) == 0;
}

void forgetServiceWorkflow(PylConnection& connection) {
  PylServiceWorkflowCache& cache = connection.directory.serviceWorkflow;
  if (cache.workflow) pylBufferRelease(connection.self, cache.workflow);
  cache.workflow = nullptr;
}

}  // namespace

std::optional<DirectoryStamp> serviceStamp(PylConnection& connection) {
  return directoryStamp(connection, kServiceWalk);
}

PYLWFLOW_5* takeKeptServiceWorkflow(HPYL handle, PylConnection& connection,
                                    const DirectoryStamp& stamp, const PYLSERVICE& service,
                                    uint32_t replyFlag, PYLSMCTRL_3& smCtrl) {
  const PylServiceWorkflowCache& cache = connection.directory.serviceWorkflow;
  if (!cache.workflow || !sameService(cache, service, replyFlag) ||
      !stillHolds(connection, cache.stamp, stamp))
    return nullptr;
  // A block of the thread, as every workflow a theme holds. The reply route
  // is the connection's, which may have moved since: it is filled afresh,
  // not copied.
  const bool freshReply = !replyFlag;
  PYLWFLOW_5* copy = copyOf(handle, PYL_BLOCK_CONTEXT, *cache.workflow, freshReply, &connection);
  if (!copy) return nullptr;
  if (freshReply) fillReplyRoute(connection, *pylWorkflowRoute(copy, copy->RouteCount - 1));
  smCtrl.EteStyle = cache.eteStyle;
  smCtrl.InFlightStyle = cache.inFlightStyle;
  return copy;
}

void keepServiceWorkflow(HPYL handle, PylConnection& connection, const DirectoryStamp& stamp,
                         const PylExitNode* answeredBy, const PYLSERVICE& service,
                         uint32_t replyFlag, const PYLSMCTRL_3& smCtrl,
                         const PYLWFLOW_5& workflow) {
  forgetServiceWorkflow(connection);
  if (answeredBy != stamp.exit || workflow.RouteCount == 0) return;
  PylServiceWorkflowCache& cache = connection.directory.serviceWorkflow;
  // A block of the connection: it goes when the connection ends.
  cache.workflow = copyOf(handle, 0, workflow);
  if (!cache.workflow) return;
  cache.stamp = keptStamp(connection, stamp);
  cache.replyFlag = replyFlag;
  cache.options = service.Options;
  cache.eteStyle = smCtrl.EteStyle;
  cache.inFlightStyle = smCtrl.InFlightStyle;
  std::memcpy(cache.name, service.ServiceName, sizeof cache.name);
}

}  // namespace pyl
