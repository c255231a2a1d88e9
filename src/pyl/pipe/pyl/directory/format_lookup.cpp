// Message formats: their details, and whether a format must be transformed
// for a route.
#include <optional>
#include <string>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "directory/directory_lookups.h"
#include "directory/directory_walk.h"
#include "directory/lookup_text.h"
#include "directory/transform_answer_cache.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/send_receive_control.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

int32_t pylMsgFormatLookUp(HPYL handle, const char* format, PYLMSGFMTDTL* details,
                           const char* target, uint32_t checkOutputList) {
  PYL_CORE_FUNCTION(fid::MsgFormatLookUp, "hPyl=%X format=%s check=%u", handle, format,
                    checkOutputList);
  PylConnection* connection = resolveConnection(handle);
  const int32_t elementType = connection ? connection->elementType : 0;
  const WalkResult walk =
      walkDirectoryExits(connection, {PYLXDIR_MSG_FORMAT, PYLRC_UNKNOWN_MSGFORMAT},
                         [&](PylExitNode& node, PYLXFUNC f) {
                           return reinterpret_cast<PYLXDIR_MSG_FORMAT_FN>(f)(
                               &node.ctl, format, details, target, elementType, checkOutputList);
                         });
  if (walk.outcome == WalkOutcome::Answered) PYL_RETURN(1);
  if (walk.outcome == WalkOutcome::NoExit)
    PYL_RECORD_CORE_ERROR(PYLRC_UNKNOWN_MSGFORMAT, 1, PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN, format);
  PYL_RETURN(0);
}

int32_t pylTransformLookUp(HPYL handle, const PYLWFLOW_5* workflow, const char* format,
                           int32_t* needed, bool* exitsFailed) {
  PYL_CORE_FUNCTION(fid::TransformLookUp, "hPyl=%X", handle);
  *needed = 0;
  if (exitsFailed) *exitsFailed = false;
  // Without a first route there is nothing to ask about.
  if (!workflow || workflow->RouteCount == 0) PYL_RETURN(0);
  const PYLWROUTE_4* firstRoute = pylWorkflowRoute(workflow, 0);
  const std::string name = trimmedName(format, PYL_NAME_FIELD - 1);
  PylConnection* connection = resolveConnection(handle);
  const std::optional<DirectoryStamp> stamp =
      connection ? transformStamp(*connection) : std::nullopt;
  if (stamp && takeKeptTransformAnswer(*connection, *stamp, *firstRoute, name, *needed))
    PYL_RETURN(1);
  uint32_t answer = 0;
  const WalkResult walk = walkDirectoryExits(
      connection, {PYLXDIR_TRANSFORM, PYLRC_INVALID_COMPONENT}, [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_TRANSFORM_FN>(f)(&node.ctl, firstRoute, name.c_str(),
                                                         PYLXFORM_QUESTION, &answer);
      });
  if (walk.outcome == WalkOutcome::Failed) {
    if (exitsFailed) *exitsFailed = true;
    const std::string component =
        trimmedName(firstRoute->TargetComponent, sizeof firstRoute->TargetComponent - 1);
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_COMPONENT, 2, PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN,
                          component.c_str());
  }
  if (walk.outcome != WalkOutcome::Answered) PYL_RETURN(0);
  if (answer & PYLXFORM_NEEDED) *needed = 1;
  if (stamp) keepTransformAnswer(*connection, *stamp, walk.answeredBy, *firstRoute, name, *needed);
  PYL_RETURN(1);
}

int32_t pylTransformCheck(HPYL handle, const PylSendControl* send, const PYLMSG* message,
                          int32_t* needed, bool* exitsFailed) {
  return pylTransformLookUp(handle, send->workflow, message->FormatName, needed, exitsFailed);
}
