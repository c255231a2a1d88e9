// The gate every API call and every core service called by an exit passes
// first: finds the thread's context, checks the connection handle and marks
// the call in progress.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"

namespace pyl {
struct PylThreadContext;
struct PylConnection;
}  // namespace pyl

// Gate flags.
inline constexpr uint32_t PYLGATE_CLIENT_ONLY = 0x01;
inline constexpr uint32_t PYLGATE_SERVER_ONLY = 0x02;
inline constexpr uint32_t PYLGATE_BRIDGE_ONLY = 0x04;
inline constexpr uint32_t PYLGATE_NO_HANDLE = 0x08;
inline constexpr uint32_t PYLGATE_NESTED = 0x10;
inline constexpr uint32_t PYLGATE_UNMARKED = 0x20;
inline constexpr uint32_t PYLGATE_KEEP_QUEUE_NAME = 0x40;

// Call state values.
inline constexpr uint32_t PYLCALLSTATE_PROFILE_ACTIONS = 0x1;
inline constexpr uint32_t PYLCALLSTATE_EXIT_SERVICE = 0x2;
inline constexpr uint32_t PYLCALLSTATE_ENDED = 0x4;

// Call types (PYLCALLTYPE_...) are declared in the public header.

// 1 when the call may go on, 0 when refused (the error recorded in the
// calling thread's context). context is set whenever the calling thread's
// context is known, connection on success only, marked to 1 when the caller
// must release the marks at the end of the call (pylErrorEndCall).
int32_t pylErrorInitCall(HPYL handle, uint32_t flags, uint32_t callType,
                         pyl::PylThreadContext** context, pyl::PylConnection** connection,
                         int32_t* marked);

// Releases the marks of a call: no call in progress, call state "ended".
void pylErrorEndCall(pyl::PylThreadContext& context);

// The end of every call: its error profile runs while the marks are still
// in place (pylErrorProfileCall), then the marks are released when the gate
// set them. A null context (the gate found none) is left alone.
void pylErrorFinishCall(pyl::PylThreadContext* context, int32_t result, int32_t marked);
