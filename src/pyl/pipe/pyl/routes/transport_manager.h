// The transport manager: the only code of the core that calls a transport
// exit. Every queue operation, commit and rollback, queue deletion, host
// name question and queue-manager connect goes through one of these.
#pragma once

#include <cstdint>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_transport.h"
#include "pyl/pyl_types.h"

namespace pyl {
struct PylConnection;
struct PylExitNode;
}  // namespace pyl

// A put as the caller asks for it: the caller fills the exit's record
// itself (its version and queue name are the route's, set on the way; the
// reply fields go only to native routes and confirmations); the identifiers
// the exit chose come back in it.
struct PYLXPUTREQ {
  PYLXPUTREC record;
  PYLPUTOPT* PutOptions;
  PYLSECDEF* Security;
};

// A get as the caller asks for it: the record's BufferSize, Buffer, Selector
// and Retry are the caller's; the rest of it is the exit's answer, which the
// receive reads on in place.
struct PYLXGETREQ {
  PYLXGETREC record;
  PYLGETOPT* GetOptions;
  PYLSECDEF* Security;
};

// The core's part of a transport-data request; the rest is the exits'.
struct PYLXPDREQ {
  uint32_t ExitWords[3];
  int32_t Method;
  uint32_t Direction;  // 1 pre, 2 post
};

// Sync types.
inline constexpr uint32_t PYLSYNCTYPE_COMMIT = 0;
inline constexpr uint32_t PYLSYNCTYPE_ROLLBACK = 1;

// Connect type of the initialisation details that sends every route
// through the BMQ transport.
inline constexpr uint32_t PYLCONNECT_TYPE_BMQ = 1;

// Inline-service data type of transport data.
inline constexpr uint32_t PYLILS_TYPE_XPORT_DATA = 6;

// All return 1 for success and 0 with the error recorded, unless noted.
int32_t pylXportOpen(HPYL handle, HSTOREQ route, uint32_t options);
int32_t pylXportClose(HSTOREQ route);
int32_t pylXportPutMessage(HSTOREQ route, PYLXPUTREQ* request);
// After a failure the request still holds the data and message lengths.
int32_t pylXportGetMessage(HSTOREQ route, PYLXGETREQ* request);
int32_t pylXportSyncpoint(HPYL handle, uint32_t syncType, PYLSYNC* sync);
int32_t pylXportDelete(HPYL handle, const char* qualifiedQueue, int32_t transport);
// host must hold PYLXPORT_HOST_SIZE bytes.
int32_t pylXportHostName(HPYL handle, int32_t transport, char* host);
int32_t pylXportConnect(HPYL handle, int32_t transport, PYLROUTEDEF* definition);
// Nonzero from the first transport-data exit that accepts; 1 when none matched.
int32_t pylXportData(PYLXCTL* ctl, void* request);

// Core service for transport exits: the transport-data request as a nested
// call on the exit's connection.
int32_t pylILSXportData(PYLXCTL* ctl, void* request);

namespace pyl {

// Sets the connection's time stamp from the process clock: the "now" of
// its route cache.
void stampConnectionTime(PylConnection& connection);

// T1 and T2 of an exit call that carries transport data.
void transportDataIn(PylConnection& connection, int32_t transport);
int32_t transportDataOut(PylConnection& connection, int32_t transport);

}  // namespace pyl
