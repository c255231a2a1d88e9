// The target level of a send: the release of the first route of its
// workflow, 0 without one. It decides the trailer forms the target reads.
#pragma once

#include <cstdint>

#include "pyl/pyl_workflow.h"
#include "trailers/send_receive_control.h"

namespace pyl {

inline uint32_t workflowTargetLevel(const PYLWFLOW_5* workflow) {
  if (!workflow || workflow->RouteCount == 0) return 0;
  return static_cast<uint32_t>(pylWorkflowRoute(workflow, 0)->TargetRelease);
}

inline uint32_t sendTargetLevel(const PylSendControl& send) {
  return workflowTargetLevel(send.workflow);
}

}  // namespace pyl
