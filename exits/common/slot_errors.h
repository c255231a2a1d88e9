// How a transport exit's slots report failures to the core: through the
// core's record-error service, never by throwing across the slot.
#pragma once

#include <exception>
#include <string>
#include <type_traits>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_transport.h"
#include "pylxtra/committed_unrouted_reason.h"
#include "pylxtra/no_room_reason.h"
#include "pylxtra/pyl_error_codes.h"

namespace exitcommon {

// Records a failure of slot `position`. 20 "no message", 73 "wait
// cancelled" and 30 "queue deleted" are transient: a queue that went under
// an open route went with its owner (a client gone before its answer), no
// failure of the caller's or of the transport, and worth no failure dump.
void recordError(const PYLXCTL* ctl, uint32_t returnCode, int32_t position,
                 const std::string& text);

// Records, after the failure itself, the sub result that tells a caller
// the transport's disk had no room for a write and the call wrote nothing:
// 46 PYLRC_RESOURCE_PROBLEM, operation type MQSeries, reason 2056
// MQRC_Q_SPACE_NOT_AVAILABLE. A caller may try the same call again once
// there is room.
void recordNoRoom(const PYLXCTL* ctl, int32_t position);

// Records, after a commit's failure 30, the sub result that tells the
// caller the unit committed and only messages that found no queue were
// lost: 30 PYLRC_Q_DELETED, operation type MQSeries, reason 2052
// MQRC_Q_DELETED.
void recordCommittedUnrouted(const PYLXCTL* ctl, int32_t position);

// Runs a slot's body; whatever it throws becomes the recorded error: an
// `Error` (with returnCode()) its own code, anything else 42. An `Error`
// with noRoom() true also records the sub result of recordNoRoom, one with
// unitCommitted() true that of recordCommittedUnrouted.
template <class Error, class Body>
int32_t guarded(const PYLXCTL* ctl, int32_t position, const char* unknownFailure, Body body) {
  try {
    return body();
  } catch (const Error& error) {
    recordError(ctl, error.returnCode(), position, error.what());
    if constexpr (requires { error.noRoom(); }) {
      if (error.noRoom()) recordNoRoom(ctl, position);
    }
    if constexpr (requires { error.unitCommitted(); }) {
      if (error.unitCommitted()) recordCommittedUnrouted(ctl, position);
    }
  } catch (const std::exception& error) {
    recordError(ctl, PYLRC_TRANSPORT_FAILURE, position, error.what());
  } catch (...) {
    recordError(ctl, PYLRC_TRANSPORT_FAILURE, position, unknownFailure);
  }
  return 0;
}

template <class Outcome, class = void>
constexpr bool kHasNoRoute = false;
template <class Outcome>
constexpr bool kHasNoRoute<Outcome, std::void_t<decltype(Outcome::NoRoute)>> = true;
template <class Outcome, class = void>
constexpr bool kHasCancelled = false;
template <class Outcome>
constexpr bool kHasCancelled<Outcome, std::void_t<decltype(Outcome::Cancelled)>> = true;

// The slot's answer to a put or get outcome (Done, NoMessage, TooSmall,
// NoQueue, and NoRoute and Cancelled where the exit has them): 1, or 0 with the error
// recorded.
template <class Outcome>
int32_t answer(const PYLXCTL* ctl, Outcome outcome, const std::string& queueDeleted) {
  if (outcome == Outcome::Done) return 1;
  if (outcome == Outcome::NoMessage) {
    recordError(ctl, PYLRC_NO_MSG_AVAILABLE, 1, "No message available");
  } else if (outcome == Outcome::TooSmall) {
    recordError(ctl, PYLRC_BUFFER_TOO_SMALL, 2, "Buffer too small");
  } else if (outcome == Outcome::NoQueue) {
    recordError(ctl, PYLRC_Q_DELETED, 3, queueDeleted);
  } else {
    if constexpr (kHasNoRoute<Outcome>) {
      if (outcome == Outcome::NoRoute) recordError(ctl, PYLRC_INVALID_ROUTE, 4, "Route not open");
    }
    if constexpr (kHasCancelled<Outcome>) {
      if (outcome == Outcome::Cancelled)
        recordError(ctl, PYLRC_WAIT_CANCELLED, 5, "Wait cancelled");
    }
  }
  return 0;
}

// The host-name slot's answer: `name`, cut to the field, NUL-terminated.
void copyHostName(const std::string& name, char* host);

template <class F>
PYLXFUNC entry(F function) {
  return reinterpret_cast<PYLXFUNC>(function);
}

}  // namespace exitcommon
