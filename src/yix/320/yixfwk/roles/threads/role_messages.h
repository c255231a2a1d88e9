// The role threads' traffic with the messaging core's records: an empty
// message record and the inline-service data of the configured methods,
// set for a put or collected after a get.
#pragma once

#include "common/default_message.h"
#include "pyl/pyl.h"

#include "yixshr/kstring.h"

class yixILSArray;
class yixTriggerEvent;
class yixVelaComponent;
class yixVelaMessage;

namespace yixfwk {

inline constexpr uint32_t kJettisonFailed = 0x80000051;

inline PYLMSG_3 emptyMessage() { return defaultMessage(); }

// The TID of a transaction event, null for other events.
const uint8_t* tidOf(const yixTriggerEvent& event);

// The exception-message service of the component's configuration.
KString emsServiceOf(yixVelaComponent& component);

// Sets the message's data of each configured method on the connection;
// the handle of the last one set (current when none).
HPYLILS attachILSData(const yixILSArray* methods, const yixVelaMessage& message, HPYLILS current);

// The correlation id of a response put: the response's own, else its
// message id, else the request's message id (may be null).
void correlate(PYLPUTOPT& options, const PYLMSG_3& response, const uint8_t* requestId);

// Adds the data of each configured method that the handle holds to the
// message; library blocks are given back on the connection.
void collectILSData(HPYL connection, const yixILSArray* methods, HPYLILS handle,
                    yixVelaMessage& message);

}  // namespace yixfwk
