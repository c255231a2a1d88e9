// Look-ups of connection set-up: the element's initialisation record, its
// subnet, and the initialisation profile.
#include <cstring>
#include <string>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/route_names.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "directory/directory_lookups.h"
#include "directory/directory_walk.h"
#include "directory/environment_data.h"
#include "directory/lookup_text.h"
#include "pyl/pyl_appdef.h"
#include "pylxtra/pyl_error_codes.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

namespace {

struct ElementInitLookUp {
  uint32_t slot;
  uint32_t notFound;
};

bool initLookUpOf(int32_t elementType, ElementInitLookUp& kind) {
  switch (elementType) {
    case PYL_ELEMENT_SERVER:
      kind = {PYLXDIR_INIT_SERVER, PYLRC_UNKNOWN_SERVER};
      return true;
    case PYL_ELEMENT_BRIDGE:
      kind = {PYLXDIR_INIT_BRIDGE, PYLRC_UNKNOWN_BRIDGE};
      return true;
    case PYL_ELEMENT_CLIENT:
      kind = {PYLXDIR_INIT_CLIENT, PYLRC_UNKNOWN_CLIENT};
      return true;
    default:
      return false;
  }
}

// The names an exit wrote, each cut at its field; a count beyond the room
// is refused.
int32_t takeExitNames(PYLEXITLIST& list, PylExitNames& names) {
  if (list.Count > PYLEXITLIST_MAX) {
    PYL_RECORD_CORE_ERROR(PYLRC_BUFFER_OVERFLOW, 6, PYLETYPE_ERROR,
                          "Directory exit listed more exits than there is room for");
    return 0;
  }
  names.clear();
  for (uint32_t i = 0; i < list.Count; ++i)
    names.emplace_back(list.Names[i], strnlen(list.Names[i], PYLEXITLIST_NAME));
  return 1;
}

const char* deadLetterQueue() {
  if (const char* variable = BSS1_GetEnv("PYLDEADLETTER", nullptr)) return variable;
  const PylThreadContext* context = pylContextAccess();
  if (context && context->environmentData) return context->environmentData->node.DeadLetterQueue;
  return "";
}

}  // namespace

int32_t pylInitRecdLookUp(HPYL handle, const PYLAPPDEF* appDef, int32_t elementType,
                          PYLINITDTL* details, PylExitNames& exitNames) {
  PYL_CORE_FUNCTION(fid::InitRecdLookUp, "hPyl=%X elementType=%d", handle, elementType);
  ElementInitLookUp kind;
  if (!initLookUpOf(elementType, kind)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 5, PYLETYPE_API, "Unknown element type");
    PYL_RETURN(0);
  }
  PylConnection* connection = resolveConnection(handle);
  PYLEXITLIST list{};
  const WalkResult walk = walkDirectoryExits(
      connection, {kind.slot, kind.notFound}, [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_INIT_FN>(f)(&node.ctl, appDef, details, &list);
      });
  if (walk.outcome != WalkOutcome::Answered) {
    const std::string name = trimmedName(appDef ? appDef->Name : nullptr, PYL_NAME_FIELD - 1);
    PYL_RECORD_CORE_ERROR(kind.notFound, 4, PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN, name.c_str());
    PYL_RETURN(0);
  }
  connection->exits.directoryMethod = walk.answeredBy->descriptor.Method;
  if (!takeExitNames(list, exitNames)) PYL_RETURN(0);

  const uint32_t checkFlags = elementType == PYL_ELEMENT_CLIENT ? PYLROUTE_CLIENT_OWN_NAME : 0;
  if (!pylRouteCheckName(handle, details->InputQueue, checkFlags)) PYL_RETURN(0);
  const std::string queue = trimmedName(details->InputQueue, sizeof details->InputQueue);
  PYL_RETURN(pylSubNetLookUp(handle, queue.c_str()));
}

int32_t pylSubNetLookUp(HPYL handle, const char* queueName) {
  PYL_CORE_FUNCTION(fid::SubNetLookUp, "hPyl=%X queue=%s", handle, queueName);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  const std::string subnet(afterSecondAt(queueName));
  PYLSUBNETDTL& record = connection->directory.subnet;
  const WalkResult walk = walkDirectoryExits(
      connection, {PYLXDIR_SUBNET, PYL_WALK_ON_ANY, connection->exits.directoryMethod},
      [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_NAMED_FN>(f)(&node.ctl, subnet.c_str(), &record);
      });
  if (walk.outcome != WalkOutcome::Answered) {
    // A subnet nobody knows sends exception messages to the dead-letter queue.
    clearBeforeExitCall();
    copyField(record.ExceptionService, deadLetterQueue());
    record.ErrorProfile[0] = '\0';
  }
  PYL_RETURN(1);
}

int32_t pylInitProfileLookUp(HPYL handle, const char* name, PYLINITPROFILE* profile) {
  PYL_CORE_FUNCTION(fid::InitProfileLookUp, "hPyl=%X name=%s", handle, name);
  const std::string startPoint = std::string("cn=") + name + ",dc=InitProfile";
  PYLDIRSEARCHREQ_1 request{PYLDIRSEARCHREQ_SIGNATURE, 1,
                            PYLDOPT_USE_VELA_BASE,     startPoint.c_str(),
                            PYLDSEARCH_EXACT,          "objectclass=InitProfile"};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  bool found = pylGenLookUp(handle, &request, &result) && result.Matches == 1;
  if (found) {
    std::memset(profile, 0, sizeof *profile);
    PYLBUFFER buffer{0, sizeof *profile, profile};
    const PYLDIRXITEMREQ item{1, 0, PYLDITEM_RECORD};
    found = pylCoreItemLookUp(handle, &item, &buffer);
  }
  if (found) PYL_RETURN(1);
  const std::string text = trimmedName(name, PYL_NAME_FIELD - 1);
  PYL_RECORD_CORE_ERROR(PYLRC_UNKNOWN_INITPROFILE, 1, PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN,
                        text.c_str());
  PYL_RETURN(0);
}
