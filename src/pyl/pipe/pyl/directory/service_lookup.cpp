// The look-ups on the road of a message: a service's route and the route
// to another subnet.
#include <cstdio>
#include <string>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "directory/directory_lookups.h"
#include "directory/directory_walk.h"
#include "directory/lookup_text.h"
#include "directory/reply_route.h"
#include "directory/workflow_room.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

namespace {

constexpr uint32_t kFirstRoom = 4;

// Clears the caller's pointer as well, so a released workflow cannot be released again; null is
// accepted.
void releaseWorkflow(PYLWFLOW_5*& workflow) {
  if (workflow) pylBufferRelease(0, workflow);
  workflow = nullptr;
}

void recordUnknownService(uint32_t code, int32_t position, const char* text) {
  PYL_RECORD_CORE_ERROR(code, position, PYLETYPE_ERROR | PYLETYPE_PUSH, text);
}

}  // namespace

// Builds the workflow in a local pointer and hands it over only after the walk, the reply route
// and the validation have succeeded. Each failure after the allocation releases it and leaves
// *workflow and *answeredBy untouched. On success the caller owns the workflow.
int32_t pylServiceLookUp(HPYL handle, const PYLSERVICE* service, uint32_t flags,
                         PYLSMCTRL_3* smCtrl, PYLWFLOW_5** workflow,
                         const PylExitNode** answeredBy) {
  PYL_CORE_FUNCTION(fid::ServiceLookUp, "hPyl=%X flags=%X", handle, flags);
  flags |= PYLSVC_CORE_LOOKUP;
  const std::string name = trimmedName(service->ServiceName, sizeof service->ServiceName);
  // Refused before a workflow exists, so there is nothing to release here.
  if (service->ServiceName[0] == '\0') {
    recordUnknownService(PYLRC_UNKNOWN_SERVICE, 1, "Null service name");
    PYL_RETURN(0);
  }
  PYLWFLOW_5* created = nullptr;
  if (!pylReallocateWorkflow(handle, service, kFirstRoom, &created)) PYL_RETURN(0);

  PylConnection* connection = resolveConnection(handle);
  const WalkResult walk = walkDirectoryExits(
      connection, {PYLXDIR_SERVICE, PYLRC_UNKNOWN_SERVICE}, [&](PylExitNode& node, PYLXFUNC f) {
        auto lookUp = reinterpret_cast<PYLXDIR_SERVICE_FN>(f);
        // The inner lambda captures created by reference: if the workflow is replaced between two
        // calls, the second call gets the new one.
        return callWithRoom(handle, service, created,
                            [&] { return lookUp(&node.ctl, flags, smCtrl, created); });
      });

  const bool transformation = flags & PYLSVC_TRANSFORMATION;
  if (walk.outcome != WalkOutcome::Answered) {
    // For the transformation service the exits' own error is the answer.
    if (walk.outcome == WalkOutcome::NoExit || !transformation)
      recordUnknownService(transformation ? PYLRC_TRANSFORM_DISALLOWED : PYLRC_UNKNOWN_SERVICE, 1,
                           name.c_str());
    releaseWorkflow(created);
    PYL_RETURN(0);
  }

  const bool replyRoute = !(flags & PYLSVC_NO_REPLY);
  if (replyRoute) {
    // The reply route overwrites the last route, so an answer without routes has no place for it.
    if (created->RouteCount == 0) {
      recordUnknownService(PYLRC_UNKNOWN_SERVICE, 2, name.c_str());
      releaseWorkflow(created);
      PYL_RETURN(0);
    }
    // The exit has to count this route in its answer: of three routes the first two stay as the
    // exit wrote them and index 2 is zeroed and filled with the way back to this connection.
    fillReplyRoute(*connection, *pylWorkflowRoute(created, created->RouteCount - 1));
  }
  uint32_t validation = PYLWF_CHECK_NAMES;
  // Goes with the route just filled, which comes from the connection and not from the directory.
  if (replyRoute) validation |= PYLWF_SKIP_LAST_NAME;
  if (transformation) validation |= PYLWF_TRANSFORMATION;
  if (!pylValidateWorkflow(handle, validation, created)) {
    releaseWorkflow(created);
    PYL_RETURN(0);
  }
  *workflow = created;
  if (answeredBy) *answeredBy = walk.answeredBy;
  PYL_RETURN(1);
}

// Looks up the workflow to another subnet and stores it in the route. The route's former workflow
// stays in place on every failure.
int32_t pylBridgeLookUp(HPYL handle, const char* routeName, PylRoute* route) {
  PYL_CORE_FUNCTION(fid::BridgeLookUp, "hPyl=%X routeName=%s", handle, routeName);
  PYLWFLOW_5* created = nullptr;
  if (!pylReallocateWorkflow(handle, nullptr, kFirstRoom, &created)) PYL_RETURN(0);

  PylConnection* connection = resolveConnection(handle);
  const WalkResult walk = walkDirectoryExits(
      connection, {PYLXDIR_BRIDGE, PYLRC_UNKNOWN_BRIDGE}, [&](PylExitNode& node, PYLXFUNC f) {
        auto lookUp = reinterpret_cast<PYLXDIR_BRIDGE_FN>(f);
        return callWithRoom(handle, nullptr, created,
                            [&] { return lookUp(&node.ctl, routeName, created); });
      });

  if (walk.outcome != WalkOutcome::Answered) {
    // The third field is a view into the temporary string trimmedName returns; building a
    // std::string copies it before that temporary ends. For "A@B@SUB" the target is "SUB".
    const std::string target(thirdField(trimmedName(routeName, PYL_NAME_FIELD - 1)));
    char text[PYL_NAME_FIELD * 2 + 64];
    std::snprintf(text, sizeof text, "No [%s] to [%s] bridge available/configured",
                  connection ? connection->subnet : "", target.c_str());
    // An exit that knew the bridge but found it unavailable has already set this main code; it is
    // recorded again with the text instead of being replaced by the unknown-bridge code.
    if (mainReturnCode() == PYLRC_BRIDGE_UNAVAILABLE)
      PYL_RECORD_CORE_ERROR(PYLRC_BRIDGE_UNAVAILABLE, 2, PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN,
                            text);
    else
      PYL_RECORD_CORE_ERROR(PYLRC_UNKNOWN_BRIDGE, 1, PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN, text);
    releaseWorkflow(created);
    PYL_RETURN(0);
  }
  if (!pylValidateWorkflow(handle, PYLWF_CHECK_NAMES | PYLWF_BRIDGE, created)) {
    releaseWorkflow(created);
    PYL_RETURN(0);
  }
  // The old workflow is released only now, when the new one has passed validation, and the route
  // then owns the new one.
  if (route->bridgeWorkflow) pylBufferRelease(0, route->bridgeWorkflow);
  route->bridgeWorkflow = created;
  PYL_RETURN(1);
}
