// The queue layer: opens, uses and closes queues for the rest of the core,
// turning queue names into route blocks and leaving every transport action
// to the transport manager.
#pragma once

#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"
#include "pyl/pyl_types.h"

inline constexpr uint32_t PYLQROUTEDEF_SIGNATURE = 0x594C5244;  // "YLRD"
inline constexpr int PYLQROUTE_NAME = 132;

// Open options: the access bits, browse among them.
inline constexpr uint32_t PYLQOPEN_ACCESS = 0x7;
inline constexpr uint32_t PYLQOPEN_PUT = 0x1;
inline constexpr uint32_t PYLQOPEN_BROWSE = 0x4;

// Flags of pylQueueDisconnect and pylQueueDelete.
inline constexpr uint32_t PYLQDISC_KEEP_DISABLED = 0x10;
inline constexpr uint32_t PYLQDEL_LEAVE_DISABLED = 0x1;

// A route to open.
struct PYLQROUTEDEF {
  uint32_t Signature;  // PYLQROUTEDEF_SIGNATURE
  uint32_t Options;
  int32_t Kind;  // 1: route to a native application
  char RouteName[PYLQROUTE_NAME];
  char ModelQueue[PYLQROUTE_NAME];
};

// All return 1 for success and 0 with the error recorded, unless noted.
int32_t pylQueueOpen(HPYL handle, const PYLROUTEDEF* definition, HSTOREQ* queue);
int32_t pylQueueAccess(HPYL handle, const PYLQROUTEDEF* definition, HSTOREQ* route);
int32_t pylQueueConnect(HPYL handle, const PYLQROUTEDEF* definition, HSTOREQ route);
int32_t pylQueuePut(HPYL handle, HSTOREQ queue, PYLPUTOPT* options, PYLSECDEF* security,
                    PYLMSG* message);
int32_t pylQueueGet(HPYL handle, HSTOREQ queue, PYLGETOPT* options, PYLSECDEF* security,
                    PYLMSG* message);
// The handle becomes 0 when the queue was closed; a failure stays recorded.
void pylQueueClose(HPYL handle, HSTOREQ* queue);
int32_t pylQueueDisconnect(HSTOREQ route, uint32_t flags);
int32_t pylQueueDelete(HPYL handle, const char* routeName, uint32_t flags);
int32_t pylQueueSyncpoint(HPYL handle, uint32_t syncType, PYLSYNC* sync);

// Queue services for exits (core service slots 5 to 7).
int32_t pylQueueILSOpen(HPYL handle, PYLROUTEDEF* definition, HSTOREQ* queue);
int32_t pylQueueILSPut(HPYL handle, HSTOREQ queue, PYLPUTOPT* options, PYLSECDEF* security,
                       PYLMSG* message);
int32_t pylQueueILSClose(HPYL handle, HSTOREQ* queue);
