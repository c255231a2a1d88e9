// The set-up sequence of a connection and its reverse.
#include "road/connection_setup.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/ils_data.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "core/route_names.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "directory/directory_lookups.h"
#include "directory/lookup_caches.h"
#include "directory/lookup_text.h"
#include "exceptions/ems_delivery.h"
#include "exits/exits.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/environment_setup.h"
#include "routes/queue_layer.h"
#include "routes/route_cache.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kElementTypeBits = 0xFFFF;
// Callers' initialisation records below this version are in the level-3 form.
constexpr uint32_t kFullDetailsVersion = 4;

// The bytes of the caller's definition that its version holds; anything
// else is left to the definition check to refuse.
size_t appDefBytes(const PYLAPPDEF& appDef) {
  if (appDef.Signature != PYLAPPDEF_SIGNATURE) return offsetof(PYLAPPDEF, Name);
  switch (appDef.Version) {
    case PYLAPPDEF_VERSION_1:
      return offsetof(PYLAPPDEF, ModelQ);
    case PYLAPPDEF_VERSION_2:
      return offsetof(PYLAPPDEF, hToILS);
    case PYLAPPDEF_VERSION_3:
      return sizeof(PYLAPPDEF);
    default:
      return offsetof(PYLAPPDEF, Name);
  }
}

// The connection's own copy of the caller's record, so that the fast-path
// option can be added without touching the caller's.
void takeAppDef(const PYLAPPDEF* caller, const PylThreadContext& context, PYLAPPDEF& copy) {
  std::memset(static_cast<void*>(&copy), 0, sizeof copy);
  std::memcpy(static_cast<void*>(&copy), caller, appDefBytes(*caller));
  if (context.flags & PYL_CTX_FASTPATH) copy.Options |= PYLAPPOPT_FASTPATH;
}

// Subnet, transport and performance type from the element's details, and
// what the input queue is opened with.
void takeDetails(PylConnection& connection) {
  const PYLINITDTL& details = connection.exits.details;
  RouteNameParts parts;
  if (splitRouteName(routeNameText(details.InputQueue), parts)) {
    const std::string subnet(parts.subnet.substr(0, PYL_SUBNET_MAX));
    copyField(connection.subnet, subnet.c_str());
    connection.transportType = transportNumber(parts.transport);
  }
  connection.perfType = static_cast<int32_t>(details.SmCtrl.PerfType);
  // Received routes that name no component belong to the server's own.
  copyField(connection.componentName, trimmedName(details.Text1, sizeof details.Text1).c_str());
  // Kept here, since exits initialised later may still write to the details.
  copyField(connection.elementErrorProfile,
            trimmedName(details.ErrorProfile, sizeof details.ErrorProfile).c_str());
  connection.routeCache.appOptions = connection.appDef.Options;
  copyField(connection.routeCache.inputModelQueue, connection.appDef.ModelQ);
}

// The caller's record is where the details start; pointers in it are not taken.
void takeCallersDetails(const void* record, PYLINITDTL& details) {
  uint32_t version = 0;
  std::memcpy(&version, record, sizeof version);
  if (version >= kFullDetailsVersion) {
    std::memcpy(static_cast<void*>(&details), record, sizeof details);
    details.DirectoryUser = nullptr;
    details.DirectoryPassword = nullptr;
    return;
  }
  PYLINITDTL_3 shortForm;
  std::memcpy(static_cast<void*>(&shortForm), record, sizeof shortForm);
  pylExitFromShortDetails(shortForm, details);
}

// The details as used, in the caller's form and with its version word.
void giveCallersDetails(const PYLINITDTL& details, void* record) {
  uint32_t version = 0;
  std::memcpy(&version, record, sizeof version);
  if (version >= kFullDetailsVersion) {
    PYLINITDTL used = details;
    used.Version = version;
    std::memcpy(record, static_cast<const void*>(&used), sizeof used);
    return;
  }
  PYLINITDTL_3 shortForm;
  pylExitShortDetails(details, shortForm);
  shortForm.Version = version;
  std::memcpy(record, static_cast<const void*>(&shortForm), sizeof shortForm);
}

// The inline-service data handles of a version 3 definition (checked by
// the caller): hToILS goes to the exits, their answers go into hFromILS or
// a new handle. Returns the caller's hFromILS.
HPYLILS takeIlsHandles(const PYLAPPDEF* appDef, PylConnection& connection) {
  connection.ilsToExits = connection.ilsFromExits = 0;
  if (!appDef || appDef->Signature != PYLAPPDEF_SIGNATURE || appDef->Version != PYLAPPDEF_VERSION_3)
    return 0;
  connection.ilsToExits = appDef->hToILS;
  connection.ilsFromExits = appDef->hFromILS;
  return appDef->hFromILS;
}

int32_t setUp(HPYL handle, PylConnection& connection, uint32_t initType, const PYLAPPDEF* caller) {
  PYLAPPDEF local;
  PylInitRecord record{initType, nullptr, {}};
  if (caller) {
    takeAppDef(caller, *connection.context, local);
    record.AppDef = &local;
  }
  if (!pylInitEnvironment(handle, &record)) return 0;
  // The initialisation profile may have decided the element type.
  const uint32_t elementType = record.ElementType & kElementTypeBits;
  if (elementType < static_cast<uint32_t>(PYL_ELEMENT_SERVER) ||
      elementType > static_cast<uint32_t>(PYL_ELEMENT_CLIENT)) {
    char text[64];
    std::snprintf(text, sizeof text, "Invalid Initialization Element Type (%u)", elementType);
    PYL_RECORD_ERROR(PYLRC_NOT_SUPPORTED, PYLOPTYPE_PYL, PYLRC_NOT_SUPPORTED, 5, PYLETYPE_ERROR,
                     text);
    return 0;
  }
  const uint32_t exitInitType = (initType & ~kElementTypeBits) | elementType;
  PylExitNames names;
  if (!pylInitRecdLookUp(handle, record.AppDef, static_cast<int32_t>(elementType),
                         &connection.exits.details, names))
    return 0;
  pylSetConfig(&connection);
  if (!pylExitInitialize(handle, record.AppDef, names, exitInitType)) return 0;
  if (elementType == static_cast<uint32_t>(PYL_ELEMENT_CLIENT) &&
      !pylRouteResolve(handle, connection.exits.details.InputQueue))
    return 0;
  takeDetails(connection);
  if (!pylCacheRouteEnable(handle)) return 0;
  return pylCacheMsgEnable(handle);
}

// Closes what is left of a failed set-up; the caller's error survives.
void abandon(HPYL handle, PylThreadContext& context) {
  const PYLERROR saved = context.errorStatus;
  const uint32_t actionFlag = context.errorActionFlag;
  context.errorActionFlag = 1;
  connectionTerminate(handle);
  context.errorActionFlag = actionFlag;
  context.errorStatus = saved;
}

// The set-up runs as the call on the new connection, so that the exits'
// calls back into the core (directory look-ups, queue services) are nested
// calls on it; the initialise gate had no handle to mark. The mark goes
// with the set-up, whatever its end.
class SetUpCallMark {
 public:
  SetUpCallMark(PylThreadContext& context, HPYL handle)
      : context_(context), previous_(context.callInProgress) {
    context_.callInProgress = handle;
  }
  ~SetUpCallMark() { context_.callInProgress = previous_; }
  SetUpCallMark(const SetUpCallMark&) = delete;
  SetUpCallMark& operator=(const SetUpCallMark&) = delete;

 private:
  PylThreadContext& context_;
  HPYL previous_;
};

// The thread's last connection is gone: its themes and context blocks go
// too, and the context itself unless an error is still to be reported.
void endThreadScope(PylThreadContext& context) {
  pylThemeTerminate(&context);
  pylBufferTerminate(0, PYL_SCOPE_THREAD);
  // A context kept for its error keeps no pointer to the blocks just freed.
  trailerStateBlocksReleased(context);
  if (!context.errorActionFlag) pylTerminateThread(&context);
}

}  // namespace

int32_t connectionInitialize(uint32_t initType, const PYLAPPDEF* appDef, HPYL* handle,
                             PylSetUpRecords* records) {
  PYL_CORE_FUNCTION(fid::Initialize, "initType=%X appDef=%p", initType, appDef);
  if (!handle) PYL_RETURN(0);
  *handle = 0;
  HPYL created = 0;
  if (!connectionCreate(static_cast<int32_t>(initType & kElementTypeBits), &created)) PYL_RETURN(0);
  PylConnection* connection = resolveConnection(created);
  void* initRecord = records ? records->initRecord : nullptr;
  if (initRecord) takeCallersDetails(initRecord, connection->exits.details);
  const HPYLILS callersFromIls = takeIlsHandles(appDef, *connection);
  SetUpCallMark mark(*connection->context, created);
  if (!setUp(created, *connection, initType, appDef)) {
    // A handle made for the exits' answers goes with the connection.
    if (!callersFromIls && connection->ilsFromExits)
      pylILSDataClose(connection->context, connection->ilsFromExits);
    abandon(created, *connection->context);
    PYL_RETURN(0);
  }
  if (records) {
    if (initRecord) giveCallersDetails(connection->exits.details, initRecord);
    records->exitWord = static_cast<uint32_t>(connection->exits.directoryHandle);
    records->fromExits = connection->ilsFromExits;
  }
  *handle = created;
  PYL_RETURN(1);
}

int32_t connectionTerminate(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  if (!connection || connection->context != contextOfThread(pthread_self())) return 0;
  PylThreadContext& context = *connection->context;
  context.flags |= PYL_CTX_TERMINATING;
  pylCacheMsgDisable(handle);
  // Every connection's outstanding work ends with it (another connection of
  // the thread would never end it); TIB keeps no unit of work.
  if (connection->transportType != PYL_TRANSPORT_TIB &&
      connection->exits.chains[PYLXTYPE_TRANSPORT].head) {
    const bool rollback = connection->appDef.Options & PYLAPPOPT_ROLLBACK_AT_END;
    PYLSYNC local{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
    pylQueueSyncpoint(handle, rollback ? PYLSYNCTYPE_ROLLBACK : PYLSYNCTYPE_COMMIT, &local);
  }
  // Before the input route closes: a transport drops a generated queue
  // with what it holds when the route that made it closes.
  purgeGeneratedInputQueue(handle, *connection);
  pylCacheRouteDisable(handle);
  pylExitTerminate(handle, PYLXTERM_SERVICE_ONLY);
  pylRouteTerminate(handle, 0);
  pylExitTerminate(handle, 0);
  pylBufferTerminate(handle, PYL_SCOPE_CONNECTION);
  connectionDetach(*connection);
  pylBufferRelease(0, connection);
  context.flags &= ~PYL_CTX_TERMINATING;
  if (context.firstConnection == 0) endThreadScope(context);
  return 1;
}

}  // namespace pyl
