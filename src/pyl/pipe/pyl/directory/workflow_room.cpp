/*
 * Decides what follows an exit's call: a failed one may get a larger workflow for another try, a
 * successful one is checked against its room.
 */
#include "directory/workflow_room.h"

#include "core/record_error.h"
#include "directory/directory_walk.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

namespace pyl {

int32_t recreateForNeededRoom(HPYL handle, const PYLSERVICE* service, uint32_t room,
                              PYLWFLOW_5*& workflow) {
  if (mainReturnCode() != PYLRC_BUFFER_TOO_SMALL) return 0;
  // The exit wrote this count: with room for 4, a 6 re-creates the workflow and a 4 gives up.
  const uint32_t needed = workflow->RouteCount;
  // An exit that keeps asking for the room it has would be called forever.
  if (needed <= room || needed > PYL_WORKFLOW_ROUTES_MAX) return 0;
  return pylReallocateWorkflow(handle, service, needed, &workflow);
}

int32_t checkAnsweredRoom(uint32_t room, const PYLWFLOW_5& workflow) {
  if (workflow.RouteCount <= room) return 1;
  PYL_RECORD_CORE_ERROR(PYLRC_BUFFER_OVERFLOW, 10, PYLETYPE_ERROR,
                        "Directory exit filled more routes than the workflow holds");
  return 0;
}

}  // namespace pyl
