// Storage queues: queues of the element's own queue manager that an
// application keeps messages in; and the two bridge calls of that group,
// purging a queue to the exception service and connecting a further queue
// manager.
#include <cstring>
#include <string>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_put_steps.h"
#include "checks_profiles/parameter_checks.h"
#include "checks_profiles/profiles.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/route_handles.h"
#include "core/route_names.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "errors/error_profiles.h"
#include "exceptions/ems_delivery.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"
#include "routes/route_cache.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

// The open runs its error profile itself: a queue that must exist and
// does not is no error.
constexpr ApiCallTraits kOpen{PYLCALLTYPE_OPENSTORAGEQ, 0, false};
constexpr ApiCallTraits kPut{PYLCALLTYPE_PUTTOSTORAGEQ, 0, false};
constexpr ApiCallTraits kGet{PYLCALLTYPE_GETFROMSTORAGEQ, 0, false};
constexpr ApiCallTraits kClose{PYLCALLTYPE_CLOSESTORAGEQ, 0, true};
constexpr ApiCallTraits kDelete{PYLCALLTYPE_DELETESTORAGEQ, 0, true};
constexpr ApiCallTraits kPurge{PYLCALLTYPE_PURGEQTOEMS, 0, true};
constexpr ApiCallTraits kQmgrConnect{PYLCALLTYPE_QMGRCONNECT, 0, true};

constexpr size_t kGeneratedPrefixMax = 10;
constexpr size_t kRouteNameMax = 147;
constexpr int32_t kTransportTib = 16;
constexpr uint32_t kPeekOptions = PYLGOPT_PEEKFIRST | PYLGOPT_PEEKNEXT | PYLGOPT_PEEKSAME;

struct OpenFlag {
  uint32_t option;
  uint32_t flag;
};
constexpr OpenFlag kOpenFlags[] = {
    {PYLSQOPT_OUTPUT, PYLXOPEN_OUTPUT},       {PYLSQOPT_INPUT, PYLXOPEN_INPUT},
    {PYLSQOPT_PEEK, PYLXOPEN_BROWSE},         {PYLSQOPT_NON_XACTIONAL, PYLXOPEN_NON_TRANSACTIONAL},
    {PYLSQOPT_EXCLUSIVE, PYLXOPEN_EXCLUSIVE}, {PYLSQOPT_DELETE_ON_CLOSE, PYLXOPEN_DELETE_ON_CLOSE}};

uint32_t queueOpenFlags(uint32_t options) {
  if (!(options & (PYLSQOPT_OUTPUT | PYLSQOPT_INPUT | PYLSQOPT_PEEK)))
    options |= PYLSQOPT_OUTPUT | PYLSQOPT_INPUT | PYLSQOPT_PEEK;
  uint32_t flags = (options & PYLSQOPT_MUST_EXIST) ? PYLXOPEN_MUST_EXIST : PYLXOPEN_CREATE;
  for (const OpenFlag& mapping : kOpenFlags)
    if (options & mapping.option) flags |= mapping.flag;
  return flags;
}

int32_t routeCacheReady(ApiCall& call) {
  return !call.connection->routeCache.routesDisabled || pylCacheRouteEnable(call.handle);
}

void recordQueueName(ApiCall& call, const char* name) {
  std::memcpy(callRecordOf(call.context)->QueueName, name,
              strnlen(name, sizeof callRecordOf(call.context)->QueueName));
}

bool mainResultOk(const ApiCall& call) {
  const PYLERROR& status = call.context->errorStatus;
  return !(status.Status & PYLERRSTAT_MAIN) || status.Main.ReturnCode == PYLRC_OK;
}

// A name ending in "*" receives a generated name: at most ten characters
// before it.
int32_t generateName(ApiCall& call, PYLSTORQUEUEDEF& definition) {
  char* name = definition.QueueName;
  const size_t length = strnlen(name, sizeof definition.QueueName);
  const char* star = static_cast<const char*>(std::memchr(name, '*', length));
  if (!star) return 1;
  if (star != name + length - 1 || length - 1 > kGeneratedPrefixMax) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "* must be the last char in name and name must be less than %ld chars",
                  static_cast<long>(kGeneratedPrefixMax));
    return refuseArgument(PYLRC_INVALID_QNAME, 3, text);
  }
  return pylRouteGenerateQName(call.handle, "STG", name, sizeof definition.QueueName);
}

int32_t openBody(ApiCall& call, PYLSTORQUEUEDEF* definition, HSTOREQ* queue) {
  int32_t result = 1;
  if (!definition || definition->Signature != PYLSTORQUEUEDEF_SIGNATURE || definition->Version > 2)
    result = refuseArgument(PYLRC_INVALID_PARAMETER, 1,
                            "Invalid Signature/Version on PYLSTORQUEUEDEF structure");
  else if (!queue)
    result =
        refuseArgument(PYLRC_INVALID_PARAMETER, 2, "NULL HSTOREQ handle pointer", PYLETYPE_ERROR);
  else if (call.connection->transportType == kTransportTib)
    result = refuseArgument(PYLRC_NOT_SUPPORTED, 4, "Storage Queue not supported under TIB");
  if (result) result = generateName(call, *definition) && routeCacheReady(call);
  if (result) {
    PYLROUTEDEF route{};
    route.Version = 2;
    route.Options = queueOpenFlags(definition->Options);
    std::memcpy(route.QueueName, definition->QueueName,
                strnlen(definition->QueueName, PYL_TEXT_FIELD - 1));
    if (definition->Version >= 2)
      std::memcpy(route.ModelQueue, definition->ModelQueueName,
                  strnlen(definition->ModelQueueName, PYL_TEXT_FIELD - 1));
    HSTOREQ opened = 0;
    result = pylQueueOpen(call.handle, &route, &opened);
    if (result) *queue = opened;
  }
  const bool missingIsNoError =
      !result && definition && (definition->Options & PYLSQOPT_MUST_EXIST) && mainResultOk(call);
  pylErrorProfileCall(call.context, result || missingIsNoError);
  return result;
}

int32_t storageRoute(ApiCall& call, HSTOREQ queue, uint32_t flags, PylRoute** route) {
  if (!pylRouteAccess(call.handle, queue, flags, route)) return 0;
  recordQueueName(call, (*route)->routeName);
  return 1;
}

// The theme of a put: with one, its id selects the message by its
// identifiers unless the caller chose them.
int32_t putTheme(ApiCall& call, PYLPUTCTL& control) {
  PYLPUTOPT& options = *control.pPutOptions;
  const uint32_t selectors = options.Options & (PYLPOPT_MSGID | PYLPOPT_CORRELID);
  PylTheme* theme = nullptr;
  if (options.Options & PYLPOPT_USETHEME) {
    control.hTheme = control.phTheme ? *control.phTheme : 0;
    if (!pylThemeAccess(call.handle, 0, control.hTheme, &theme)) return 0;
  } else if ((options.Options & PYLPOPT_NEWTHEME) || !selectors) {
    control.Flags |= PYLPUTCTL_NEW_THEME;
    if (!newTheme(call.handle, control.hTheme, &theme)) return 0;
  } else {
    return 1;
  }
  recordCallTheme(call, control.hTheme, *theme, false);
  if (options.Options & PYLPOPT_CLOSETHEME) control.Flags |= PYLPUTCTL_CLOSE_THEME;
  if (!(selectors & PYLPOPT_CORRELID)) {
    std::memcpy(options.CorrelId, theme->themeId, PYL_ID_SIZE);
    options.Options |= PYLPOPT_CORRELID;
  }
  if (!(selectors & PYLPOPT_MSGID)) {
    std::memcpy(options.MsgId, theme->themeId, PYL_ID_SIZE);
    options.Options |= PYLPOPT_MSGID;
  }
  return 1;
}

int32_t putBody(ApiCall& call, HSTOREQ queue, PYLMSG* message, PYLPUTOPT* options, PYLSYNC* sync,
                HTHEME* theme) {
  PylRoute* route = nullptr;
  PYLPUTCTL control = putControlOf(message, options, sync, theme);
  int32_t result = storageRoute(call, queue, 0, &route) && pylProfileOnPut(call.handle, &control) &&
                   pylCheckPutParms(call.handle, nullptr, &control, 0) && putTheme(call, control) &&
                   pylQueuePut(call.handle, queue, control.pPutOptions,
                               control.pPutOptions->pSecurity, control.pMessage);
  pylErrorProfileCall(call.context, result);
  if (result) control.Flags |= PYLPUTCTL_SENT;
  pylProfilePutCleanUp(call.handle, call.context, &control, message, options,
                       result ? control.pPutOptions : nullptr);
  return result;
}

int32_t getTheme(ApiCall& call, PYLGETCTL& control, PylTheme*& created) {
  if (!control.phTheme) return 1;
  PYLGETOPT& options = *control.pGetOptions;
  const uint32_t selectors = options.ReceiveOptions & (PYLGOPT_MSGID | PYLGOPT_CORRELID);
  if (options.ReceiveOptions & PYLGOPT_USETHEME) {
    PylTheme* theme = nullptr;
    control.hTheme = *control.phTheme;
    if (!pylThemeAccess(call.handle, 0, control.hTheme, &theme)) return 0;
    recordCallTheme(call, control.hTheme, *theme, false);
    std::memcpy(options.CorrelId, theme->themeId, PYL_ID_SIZE);
    options.ReceiveOptions |= PYLGOPT_CORRELID;
    if (!(selectors & PYLGOPT_MSGID)) {
      std::memcpy(options.MsgId, theme->themeId, PYL_ID_SIZE);
      options.ReceiveOptions |= PYLGOPT_MSGID;
    }
  } else if ((options.ReceiveOptions & PYLGOPT_ANYTHEME) || !selectors) {
    if (!pylThemeAccess(call.handle, PYLTHEME_ALLOCATE, 0, &created)) return 0;
    control.hTheme = handleOf(created);
    control.Flags |= PYLGETCTL_NEW_THEME;
  }
  if (control.hTheme && (options.ReceiveOptions & PYLGOPT_CLOSETHEME))
    control.Flags |= PYLGETCTL_CLOSE_THEME;
  return 1;
}

int32_t getBody(ApiCall& call, HSTOREQ queue, PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync,
                HTHEME* theme) {
  PylRoute* route = nullptr;
  PYLGETCTL control = getControlOf(message, options, sync, theme);
  int32_t result = storageRoute(call, queue, 0, &route) && pylProfileOnGet(call.handle, &control) &&
                   pylCheckGetParms(call.handle, &control, 0);
  if (result && (control.pGetOptions->ReceiveOptions & kPeekOptions) &&
      !(route->openOptions & PYLQOPEN_BROWSE))
    result = refuseArgument(PYLRC_INVALID_OPTIONS, 1, "Q not opened for browse");
  PylTheme* created = nullptr;
  result = result && getTheme(call, control, created) &&
           pylQueueGet(call.handle, queue, control.pGetOptions, control.pGetOptions->pSecurity,
                       control.pMessage);
  pylErrorProfileCall(call.context, result);
  if (result) {
    control.Flags |= PYLGETCTL_RECEIVED;
    control.hReceivedTheme = control.hTheme;
    if (created) {
      std::memcpy(created->themeId, control.pMessage->CorrelId, PYL_ID_SIZE);
      created->idSet = 1;
    }
  }
  pylProfileGetCleanUp(call.handle, call.context, &control, message, options,
                       result ? control.pGetOptions : nullptr);
  return result;
}

int32_t closeBody(ApiCall& call, HSTOREQ* queue) {
  if (!queue)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1, "NULL HSTOREQ handle pointer",
                          PYLETYPE_ERROR);
  PylRoute* route = nullptr;
  if (!storageRoute(call, *queue, PYLROUTE_ACCEPT_DISABLED, &route)) return 0;
  const bool deleteOnClose = route->openOptions & PYLROUTE_OPEN_DELETE;
  char name[PYL_NAME_FIELD];
  std::memcpy(name, route->routeName, sizeof name);
  pylQueueClose(call.handle, queue);
  if (!deleteOnClose) return 1;
  return pylQueueDelete(call.handle, name, 0);
}

std::string_view transportSuffix(int32_t transport) {
  switch (transport) {
    case 1:
      return "@MQSeries";
    case 2:
      return "@MSMQ";
    case 16:
      return "@TIB";
    case 3:
      return "@BMQ";
    default:
      return {};
  }
}

int32_t deleteBody(ApiCall& call, PYLSTORQUEUEDEF* definition) {
  if (!definition || definition->Signature != PYLSTORQUEUEDEF_SIGNATURE ||
      definition->Version == 0 || definition->Version > 2)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1,
                          "Invalid Signature/Version on PYLSTORQUEUEDEF structure");
  if (!routeCacheReady(call)) return 0;
  const PylConnection& connection = *call.connection;
  const auto& ownRoute = connection.exits.details.InputQueue;
  std::string name(definition->QueueName, strnlen(definition->QueueName, PYL_TEXT_FIELD));
  name.append("@").append(routeField(ownRoute, sizeof ownRoute, 1));
  name.append("@").append(connection.subnet, strnlen(connection.subnet, sizeof connection.subnet));
  name.append(transportSuffix(connection.transportType));
  if (name.size() > kRouteNameMax)
    return refuseArgument(PYLRC_INVALID_QNAME, 2, "Storage queue route name is too long");
  return pylQueueDelete(call.handle, name.c_str(), 0);
}

int32_t purgeBody(ApiCall& call, const char* queueName) {
  if (!queueName) return refuseArgument(PYLRC_INVALID_PARAMETER, 1, "Q Name pointer is NULL");
  if (!routeCacheReady(call)) return 0;
  PYL_TRACE_FUNCTION("queue=%.132s", queueName);
  PYL_TRACE_NOTE("Purging queue %s", queueName);
  return pylCorePurgeQToEMS(call.handle, queueName);
}

int32_t qmgrConnectBody(ApiCall& call, const PYLQMGRDEF* definition) {
  if (!definition)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1, "NULL PYLQMGRDEF structure pointer supplied",
                          PYLETYPE_ERROR);
  if (definition->Signature != PYLQMGRDEF_SIGNATURE || definition->Version != 1)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1,
                          "Invalid Signature/Version on supplied PYLQMGRDEF structure",
                          PYLETYPE_ERROR);
  PYLROUTEDEF connect{};
  connect.Version = 2;
  connect.Options = (definition->Options & 0x7) << 8;
  std::memcpy(connect.QueueManager, definition->QMgrName,
              strnlen(definition->QMgrName, PYL_TEXT_FIELD));
  trimTrailingBlanks(connect.QueueManager, sizeof connect.QueueManager);
  return pylXportConnect(call.handle, static_cast<int32_t>(definition->XportType), &connect);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylOpenStorageQueue(HPYL handle, PYLSTORQUEUEDEF* definition, HSTOREQ* queue) {
  PYL_API_FUNCTION(apiid::OpenStorageQueue, "%lX, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(definition), static_cast<void*>(queue));
  PYL_API_RETURN(
      runApiCall(kOpen, handle, [&](ApiCall& call) { return openBody(call, definition, queue); }));
}

PYL_EXPORT int32_t pylPutToStorageQueue(HPYL handle, HSTOREQ queue, PYLMSG* message,
                                        PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme) {
  PYL_API_FUNCTION(apiid::PutToStorageQueue, "%lX, %lX, %p, %p, %p, %p",
                   static_cast<unsigned long>(handle), static_cast<unsigned long>(queue),
                   static_cast<void*>(message), static_cast<void*>(options),
                   static_cast<void*>(sync), static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kPut, handle, [&](ApiCall& call) {
    return putBody(call, queue, message, options, sync, theme);
  }));
}

PYL_EXPORT int32_t pylGetFromStorageQueue(HPYL handle, HSTOREQ queue, PYLMSG* message,
                                          PYLGETOPT* options, PYLSYNC* sync, HTHEME* theme) {
  PYL_API_FUNCTION(apiid::GetFromStorageQueue, "%lX, %lX, %p, %p, %p, %p",
                   static_cast<unsigned long>(handle), static_cast<unsigned long>(queue),
                   static_cast<void*>(message), static_cast<void*>(options),
                   static_cast<void*>(sync), static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kGet, handle, [&](ApiCall& call) {
    return getBody(call, queue, message, options, sync, theme);
  }));
}

PYL_EXPORT int32_t pylCloseStorageQueue(HPYL handle, HSTOREQ* queue) {
  PYL_API_FUNCTION(apiid::CloseStorageQueue, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(queue));
  PYL_API_RETURN(runApiCall(kClose, handle, [&](ApiCall& call) { return closeBody(call, queue); }));
}

PYL_EXPORT int32_t pylDeleteStorageQueue(HPYL handle, PYLSTORQUEUEDEF* definition) {
  PYL_API_FUNCTION(apiid::DeleteStorageQueue, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(definition));
  PYL_API_RETURN(
      runApiCall(kDelete, handle, [&](ApiCall& call) { return deleteBody(call, definition); }));
}

PYL_EXPORT int32_t pylSPIPurgeQToEMS(HPYL handle, char* queueName) {
  PYL_API_FUNCTION(apiid::SPIPurgeQToEMS, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(queueName));
  PYL_API_RETURN(
      runApiCall(kPurge, handle, [&](ApiCall& call) { return purgeBody(call, queueName); }));
}

PYL_EXPORT int32_t pylSPIQmgrConnect(HPYL handle, PYLQMGRDEF* definition) {
  PYL_API_FUNCTION(apiid::SPIQmgrConnect, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(definition));
  PYL_API_RETURN(runApiCall(kQmgrConnect, handle,
                            [&](ApiCall& call) { return qmgrConnectBody(call, definition); }));
}

}  // extern "C"
