// The transport manager's operations on a connection: syncpoint, queue
// deletion, host name and queue-manager connect.
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/thread_context.h"
#include "exits/core_service_table.h"
#include "pylxtra/committed_unrouted_reason.h"
#include "routes/transport_calls.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

using OpenFn = int32_t (*)(PYLXCTL*, HSTOREQ, PYLROUTEDEF*);
using SyncFn = int32_t (*)(PYLXCTL*, uint32_t, PYLSYNC*);
using DeleteFn = int32_t (*)(PYLXCTL*, const char*);
using HostNameFn = int32_t (*)(PYLXCTL*, char*);

bool isLiveTransport(const PylExitInstance& instance) {
  return instance.descriptor.ExitType == PYLXTYPE_TRANSPORT &&
         (instance.state & PYLXINST_INITIALISED);
}

// Whether the failed commit just recorded says its unit committed all the
// same, only messages that found no queue lost.
bool committedAllTheSame() {
  const PylThreadContext* context = pylContextAccess();
  if (!context) return false;
  const PYLERROR& status = context->errorStatus;
  return (status.Status & PYLERRSTAT_SUB) &&
         tellsCommittedUnrouted(status.Sub.ReturnCode, status.Sub.OpType, status.Sub.Reason);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylXportSyncpoint(HPYL handle, uint32_t syncType, PYLSYNC* sync) {
  PYL_CORE_FUNCTION(fid::XportSyncpoint, "hPyl=%X type=%u", handle, syncType);
  PylConnection* connection = transportConnection(handle);
  if (!connection) PYL_RETURN(0);
  int32_t result = 1;
  bool failed = false;
  for (PylExitInstance* instance = connection->context->exitInstances; instance;
       instance = instance->next) {
    if (!isLiveTransport(*instance)) continue;
    PYLXCTL& ctl = instance->ctl;
    // The unit of work is the connection's, also when a route names it.
    ctl.hPyl = connectionHandle(*connection);
    // An instance's own control block serves only here; it needs the
    // service table its exit records errors through.
    if (!ctl.CoreServices)
      ctl.CoreServices = pylCoreServiceTable(PYLXTYPE_TRANSPORT, ctl.InterfaceLevel);
    result = callExitWith<SyncFn>(instance->descriptor, ctl, PYLXPORT_SYNC, syncType, sync);
    if (!result) {
      // The rest of a commit backs out, unless the failed part committed:
      // backing the others out then would leave the unit half done.
      if (!(syncType == PYLSYNCTYPE_COMMIT && committedAllTheSame()))
        syncType = PYLSYNCTYPE_ROLLBACK;
      failed = true;
    }
  }
  PYL_RETURN(failed ? 0 : result);
}

int32_t pylXportDelete(HPYL handle, const char* qualifiedQueue, int32_t transport) {
  PYL_CORE_FUNCTION(fid::XportDelete, "hPyl=%X queue=%s transport=%d", handle,
                    qualifiedQueue ? qualifiedQueue : "", transport);
  PylConnection* connection = transportConnection(handle);
  if (!connection) PYL_RETURN(0);
  PylExitNode* node = transportExit(*connection, transport);
  if (!node) PYL_RETURN(0);
  PYL_RETURN(callNodeExit<DeleteFn>(*node, PYLXPORT_DELETE, qualifiedQueue));
}

int32_t pylXportHostName(HPYL handle, int32_t transport, char* host) {
  PYL_CORE_FUNCTION(fid::XportHostName, "hPyl=%X transport=%d", handle, transport);
  PylConnection* connection = transportConnection(handle);
  if (!connection) PYL_RETURN(0);
  PylExitNode* node = transportExit(*connection, transport);
  if (!node) PYL_RETURN(0);
  int32_t result = callNodeExit<HostNameFn>(*node, PYLXPORT_HOST_NAME, host);
  host[PYLXPORT_HOST_SIZE - 1] = '\0';  // whatever the exit wrote
  if (result) PYL_TRACE_NOTE("HostName = %s", host);
  PYL_RETURN(result);
}

int32_t pylXportConnect(HPYL handle, int32_t transport, PYLROUTEDEF* definition) {
  PYL_CORE_FUNCTION(fid::XportConnect, "hPyl=%X transport=%d", handle, transport);
  PylConnection* connection = transportConnection(handle);
  if (!connection) PYL_RETURN(0);
  PylExitNode* node = transportExit(*connection, transport);
  if (!node) PYL_RETURN(0);
  transportDataIn(*connection, transport);
  if (!callNodeExit<OpenFn>(*node, PYLXPORT_OPEN, HSTOREQ{0}, definition)) PYL_RETURN(0);
  PYL_RETURN(transportDataOut(*connection, transport));
}
