// Calls a directory exit that fills a workflow until the workflow has the
// room the exit asks for.
#pragma once

#include <cstdint>

#include "core/record_error.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {

// Largest route count a workflow block can have.
inline constexpr uint32_t PYL_WORKFLOW_ROUTES_MAX = (UINT32_MAX - 812) / 944;

// After call() fails with PYLRC_BUFFER_TOO_SMALL the workflow is re-created
// (for the service, when given) with the route count the exit wrote and the
// exit is called again. A count that is no larger than the room it had, or
// too large for a block, ends the calls; so does an answer that claims more
// routes than the workflow holds (PYLRC_BUFFER_OVERFLOW). The exit's result,
// or 0.
template <class Call>
int32_t callWithRoom(HPYL handle, const PYLSERVICE* service, PYLWFLOW_5*& workflow, Call&& call);

int32_t recreateForNeededRoom(HPYL handle, const PYLSERVICE* service, uint32_t room,
                              PYLWFLOW_5*& workflow);
int32_t checkAnsweredRoom(uint32_t room, const PYLWFLOW_5& workflow);

template <class Call>
int32_t callWithRoom(HPYL handle, const PYLSERVICE* service, PYLWFLOW_5*& workflow, Call&& call) {
  // An exit asked again with the room it wanted is no failure.
  PylExpectedError tooSmall(PYLRC_BUFFER_TOO_SMALL);
  for (;;) {
    const uint32_t room = workflow->RouteCount;
    if (call()) return checkAnsweredRoom(room, *workflow);
    if (!recreateForNeededRoom(handle, service, room, workflow)) {
      tooSmall.report();
      return 0;
    }
  }
}

}  // namespace pyl
