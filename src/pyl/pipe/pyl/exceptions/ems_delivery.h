// Exception messages on their way to the exception-message service: the
// service's queue, the put of one message with its exception trailer, and
// the purge of a queue's messages to the service. All return 1, or 0 with
// the error recorded in the calling thread's context.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pyl/pyl_exception.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_types.h"
#include "pyl/pyl_workflow.h"
#include "trailers/send_receive_control.h"

namespace pyl {
struct PylConnection;

// The connection's exception-message service: PYLEMS, else the node's.
std::string exceptionServiceName(const PylConnection& connection);

// The full route name of a queue on the connection's own queue manager:
// queue@queue manager@subnet, then @transport when the transport has a name.
std::string routeOnOwnQueueManager(const PylConnection& connection, std::string_view queue);
}  // namespace pyl

// Opens the queue of the service's first route (options 1). Failing that
// while an error profile's actions run, opens the queue named by the
// connection's exception service on the connection's own queue manager
// (options 0x11) and clears the look-up's error; its workflow is then one
// server route to that queue. *workflow (may be null) receives the
// workflow, which the caller releases.
int32_t pylCoreEMSAccess(HPYL handle, const char* serviceName, HSTOREQ* queue,
                         PYLWFLOW_5** workflow);

// Puts the message with its exception trailer on the service's queue,
// outside any unit of work. With PYLSEND_EMS_RAW in the send's flags the
// data goes as it is; otherwise with the trailers of a put along the
// service's routes merged in front of the send's workflow.
int32_t pylCorePutException(HPYL handle, PylSendControl* send, const char* serviceName,
                            PYLMSG* message, PYLEXCEPTION* exception);

// Opens the queue (a queue of the connection's queue manager) exclusively,
// moves its messages to the exception service and deletes it when all went.
int32_t pylCorePurgeQToEMS(HPYL handle, const char* queueName);

// Moves every message of an open queue: persistent ones as raw exception
// messages of a deleted queue, others dropped.
int32_t pylCorePurgeMsgsToEMS(HPYL handle, HSTOREQ queue);

namespace pyl {
// At the end of a connection whose input queue was generated for it, before
// its input route closes (which drops such a queue with what it holds): the
// messages left there go to the exception service and the queue is deleted
// (not on TIB, whose queues do not outlive their connection). 1, or the
// purge's result.
int32_t purgeGeneratedInputQueue(HPYL handle, const PylConnection& connection);
}  // namespace pyl

// Send flag: the message data is sent as it is, without the put's trailers.
inline constexpr uint32_t PYLSEND_EMS_RAW = PYLSEND_ETE_PURGE;
