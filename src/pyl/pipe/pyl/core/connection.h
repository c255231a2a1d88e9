// The connection block behind an HPYL, and resolving a handle to it.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "core/connection_directory.h"
#include "core/connection_transport.h"
#include "core/ete_info.h"
#include "core/exit_registry.h"
#include "core/handle_table.h"
#include "core/memory_block.h"
#include "core/pyl_mutex.h"
#include "core/spare_workflow.h"
#include "core/static_tls.h"
#include "pyl/pyl_appdef.h"
#include "pyl/pyl_profiles.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"

namespace pyl {

struct PylThreadContext;

// Element types.
inline constexpr int32_t PYL_ELEMENT_SERVER = 1;
inline constexpr int32_t PYL_ELEMENT_BRIDGE = 2;
inline constexpr int32_t PYL_ELEMENT_CLIENT = 3;

inline constexpr int PYL_SUBNET_MAX = 19;

// Head and tail of a route list, as route handles.
struct PylRouteList {
  HSTOREQ head;
  HSTOREQ tail;
};

// The fields the core's foundation uses; the initialisation adds its own
// behind them.
struct PylConnection {
  uint32_t signature;  // PYL_CONNECTION_SIGNATURE
  HPYL self;           // its own handle, kept so the road needs no reverse look-up
  PylThreadContext* context;
  pthread_t ownerThread;
  int32_t timeSeconds;
  uint32_t timeMillis;
  PylMutex mutex;       // guards the route lists
  int32_t elementType;  // PYL_ELEMENT_...
  PylBlockList blocks;  // connection-scoped memory
  HPYL next;
  HPYL previous;
  PylRouteList enabledRoutes;
  PylRouteList disabledRoutes;
  char subnet[PYL_SUBNET_MAX + 1];
  int32_t transportType;               // transport number of the connection's own queue
  int32_t perfType;                    // performance type of the service-manager control record
  char componentName[PYL_NAME_FIELD];  // the element's own component
  PylConnectionExits exits;
  PylRouteCache routeCache;
  PylTransportData transportData;
  PylDirectoryState directory;
  PYLINITPROFILE initProfile;  // all zero when the element names none
  PYLAPPDEF appDef;            // the checked definition, version 3
  HPYLILS ilsToExits;          // the definition's hToILS, handed to the exits at initialisation
  HPYLILS ilsFromExits;        // what the exits handed back at initialisation
  char elementName[PYL_NAME_FIELD];
  char elementErrorProfile[PYL_NAME_FIELD];  // from the element's entry, trimmed
  void* rawMessage;  // connection block: the last message received, as received
  // Context blocks of workflows done with, for the next ones
  // (core/spare_workflow.h).
  void* spareWorkflows[kSpareWorkflowKinds];
  // What the last get that could allocate needed beyond the caller's
  // buffer (0: it fitted); the next such get starts in a block of this size.
  uint32_t lastAllocatedGet;
  int32_t cics;  // PYL_ENV begins with "MQCICS"
  PylEteConnection ete;
  // The current business flow and operation a theme build set; empty
  // until then.
  char businessFlow[PYL_NAME_FIELD];
  char operation[PYL_NAME_FIELD];
};

namespace connection_detail {

// The shortcut of the innermost ResolvedConnectionScope of the thread, and
// how many connections the thread has detached: a scope that outlived a
// detach does not bring back its connection. Plain thread-local storage:
// read inline, with no wrapper call.
struct ResolvedShortcut {
  HPYL handle;
  PylConnection* connection;
  uint64_t detaches;
};
extern PYL_STATIC_TLS __thread ResolvedShortcut shortcut;

// The thread's own connections it resolved last (a client and a server
// side, say), kept from call to call: each used while its pin holds, and
// all dropped whenever a connection of the thread ends (only the owner
// thread ends one).
struct KeptConnections {
  static constexpr int kKept = 2;
  handle_detail::Pin pins[kKept];
  int next;  // the one a new connection replaces
};
extern PYL_STATIC_TLS __thread KeptConnections kept;

PylConnection* lookUpConnection(HPYL handle);

}  // namespace connection_detail

struct PylRoute;

// The connection that owns a route block already looked up: what resolving
// the route's handle gives, without looking the route up again.
PylConnection* routeConnection(const PylRoute& route);

// The connection a connection or route handle leads to; null for any other
// handle. The road resolves its handle dozens of times a call: the scope's
// shortcut is checked inline.
inline PylConnection* resolveConnection(HPYL handle) {
  const connection_detail::ResolvedShortcut& shortcut = connection_detail::shortcut;
  if (handle != 0 && handle == shortcut.handle) return shortcut.connection;
  for (const handle_detail::Pin& pin : connection_detail::kept.pins)
    if (handle != 0 && handle == pin.handle && handle_detail::pinHolds(pin))
      return static_cast<PylConnection*>(pin.block);
  return connection_detail::lookUpConnection(handle);
}

// For the life of the object, the calling thread resolves the handle to the
// connection found when it was made, without the handle table: one road
// call resolves its handle dozens of times. Ending the connection on this
// thread ends the shortcut. Scopes nest.
class ResolvedConnectionScope {
 public:
  ResolvedConnectionScope(HPYL handle, PylConnection* connection);
  ~ResolvedConnectionScope();
  ResolvedConnectionScope(const ResolvedConnectionScope&) = delete;
  ResolvedConnectionScope& operator=(const ResolvedConnectionScope&) = delete;

 private:
  HPYL savedHandle_;
  PylConnection* savedConnection_;
  uint64_t savedDetaches_;
};

// The encoded handle of a connection block.
HPYL connectionHandle(const PylConnection& connection);

// Creates a zero-filled connection of the calling thread, appended to its
// connection list; 1 or 0 with the error recorded.
int32_t connectionCreate(int32_t elementType, HPYL* handle);

// Unlinks a connection from its thread's list and closes its mutex; the
// caller then releases the connection's memory.
void connectionDetach(PylConnection& connection);

}  // namespace pyl
