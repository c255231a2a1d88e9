// The transport exit "pylmqsc5": the nine slots over a broker session per
// core connection. Interface level 6, transport number 1 (MQSeries).
#include <chrono>
#include <cstring>
#include <string>

#include "broker_error.h"
#include "broker_settings.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_exit_entry.h"
#include "pyl/pyl_own_options.h"
#include "pylxtra/pyl_error_codes.h"
#include "queue_manager_names.h"
#include "queue_names.h"
#include "session_registry.h"
#include "slot_errors.h"
#include "transport_records.h"

namespace {

using namespace mqsc;

using exitcommon::entry;
using exitcommon::isDynamicName;
using exitcommon::recordError;

// Ties the shared guard to BrokerError, the type the slots below throw. Positions run from 9
// (terminate) to 16 (hostName) in the order of kTable, so a slot that moves there needs its number
// changed too.
template <class Body>
int32_t guarded(const PYLXCTL* ctl, int32_t position, Body body) {
  return exitcommon::guarded<BrokerError>(ctl, position, "Unknown failure in the broker exit",
                                          body);
}

int32_t answer(const PYLXCTL* ctl, Outcome outcome, const std::string& queue) {
  // The text only for the failure that needs it: most calls succeed.
  if (outcome == Outcome::Done) return 1;
  return exitcommon::answer(ctl, outcome, "Queue deleted [" + queue + "]");
}

// openQueue stored the queue's handle in HandleContext, and openRoute was given the same handle,
// so puts and gets name the route by the key it was opened with.
uint32_t routeOf(const PYLXCTL* ctl) { return static_cast<uint32_t>(ctl->HandleContext); }

// The session of the call's connection and its open route, looked up once
// for the whole call; BrokerError 3 when either is missing.
struct OpenRoute {
  // References, not copies: use them within one slot call, and not past the closing of the route
  // or the end of the session.
  BrokerSession& session;
  const RouteTarget& target;
};

// A put or get on a connection without a session fails here and does not start one; a route the
// session does not know is left to routeTarget to refuse.
OpenRoute openRouteOf(const PYLXCTL* ctl, uint32_t route) {
  BrokerSession* session = existingSession(ctl->hPyl);
  if (!session) throw BrokerError(PYLRC_INVALID_ROUTE, "Route not open");
  return {*session, session->routeTarget(route)};
}

// Nothing is set up here: openQueue and deleteQueue ask for the session through sessionFor when
// they need it.
int32_t initialise(PYLXCTL*, PYLXINIT*, uint32_t) { return 1; }

int32_t terminate(PYLXCTL* ctl, uint32_t) {
  return guarded(ctl, 9, [&] {
    endSession(ctl->hPyl);
    return 1;
  });
}

int32_t openQueue(PYLXCTL* ctl, HSTOREQ handle, PYLROUTEDEF* definition) {
  return guarded(ctl, 10, [&] {
    // Checked before the handle, so a queue-manager connection must bring a definition too,
    // although nothing is read from it.
    if (!definition) throw BrokerError(PYLRC_INVALID_PARAMETER, "No queue definition");
    BrokerSession& session = sessionFor(ctl->hPyl);
    if (handle == 0) {  // a queue-manager connection
      session.connect();
      return 1;
    }
    const QualifiedName name =
        resolveQueueName(fieldText(definition->QueueName, PYLXPORT_NAME), defaultQueueManager());
    RouteTarget target;
    target.queue = name.brokerQueue();
    // Browsing counts as input, so opening a queue for it succeeds; the refusal comes with the
    // first get that asks to browse.
    target.input = (definition->Options & (PYLXOPEN_INPUT | PYLXOPEN_BROWSE)) != 0;
    target.transactional = !(definition->Options & PYLXOPEN_NON_TRANSACTIONAL);
    target.exclusiveInput = (definition->Options & PYLXOPEN_EXCLUSIVE) != 0;
    // Either sign is enough: the form of the name, or a model queue. ModelQueue is read only from
    // Version 2 on, as an older definition need not have the field. A dynamic queue may later be
    // read by message or correlation identifier.
    target.dynamic =
        isDynamicName(name.queue) ||
        (definition->Version >= 2 && !fieldText(definition->ModelQueue, PYLXPORT_NAME).empty());
    // A missing queue is an answer, not an error: the core runs no error
    // actions for it, so nothing is recorded.
    if ((definition->Options & PYLXOPEN_MUST_EXIST) && !session.queueExists(target)) return 0;
    // Reached only when a queue that must exist was found. HandleContext is set after openRoute,
    // so neither the answer 0 nor a throw leaves it naming a route that was not opened.
    session.openRoute(handle, target);
    ctl->HandleContext = handle;
    return 1;
  });
}

int32_t closeQueue(PYLXCTL* ctl, HSTOREQ handle) {
  return guarded(ctl, 11, [&] {
    // Without a session there is no route to close, and the close still succeeds.
    if (BrokerSession* session = existingSession(ctl->hPyl)) session->closeRoute(handle);
    return 1;
  });
}

int32_t putMessage(PYLXCTL* ctl, PYLPUTOPT* options, PYLSECDEF*, PYLXPUTREC* record) {
  return guarded(ctl, 12, [&] {
    // Null data is accepted with a length of 0: an empty message is valid.
    if (!record || (record->DataLength && !record->Data))
      throw BrokerError(PYLRC_INVALID_PARAMETER, "Put record without data");
    const uint32_t route = routeOf(ctl);
    const OpenRoute open = openRouteOf(ctl, route);
    const PutMessage message = messageOfPut(options, *record);
    const bool nosync = options && (options->Options & PYLPOPT_NOSYNC);
    // The put waits for syncpoint only if both sides agree. A non-transactional route puts outside
    // the unit whatever the options say; on a transactional one PYLPOPT_NOSYNC takes the single
    // message out. Null options count as NOSYNC not set.
    const bool inUnit = !nosync && open.target.transactional;
    const Outcome outcome = open.session.put(route, message, inUnit);
    if (outcome == Outcome::Done) {
      // The caller learns the identifiers the message was sent with; after any other outcome the
      // record keeps what it held.
      std::memcpy(record->MsgId, message.msgId.data(), kIdSize);
      std::memcpy(record->CorrelId, message.correlId.data(), kIdSize);
    }
    return answer(ctl, outcome, open.target.queue);
  });
}

// Must run before the session's get, so that a refused call has taken no message. Browsing is
// refused on every queue, selection only on one that other connections may read too.
void refuseWhatAmqpCannotDo(uint32_t bits, const Selection& selection, const RouteTarget& target) {
  if (bits & (PYLGOPT_PEEKFIRST | PYLGOPT_PEEKNEXT | PYLGOPT_PEEKSAME | PYLGOPT_GETPEEKED))
    throw BrokerError(PYLRC_PEEK_NOT_SUPPORTED,
                      "Browsing is not supported over the broker (AMQP has no browse): queue [" +
                          target.queue + "]");
  if (selection.by == Selection::By::Any || target.dynamic || target.exclusiveInput) return;
  // Any selection other than By::CorrelId is reported as one by message identifier.
  const bool byMsgId = selection.by != Selection::By::CorrelId;
  throw BrokerError(
      byMsgId ? PYLRC_MSGID_NOT_SUPPORTED : PYLRC_CORRELID_NOT_SUPPORTED,
      std::string("Selection by ") + (byMsgId ? "message" : "correlation") +
          " identifier is served only on a queue one connection reads (a dynamic reply queue, "
          "or an input queue opened exclusive); queue [" +
          target.queue + "] is shared");
}

GetRequest requestOf(const PYLGETOPT* options, const PYLXGETREC& record, uint32_t bits) {
  GetRequest request;
  request.selection = exitcommon::selectionOf(bits, record);
  request.buffer = record.Buffer;
  request.bufferSize = record.BufferSize;
  // Null options, no PYLGOPT_WAIT or a WaitLen of 0 leave the request's wait fields at their
  // defaults.
  if (options && (bits & PYLGOPT_WAIT) && options->WaitLen != 0) {
    request.wait = true;
    // A negative WaitLen means no limit; 5000 gives a point five seconds from now. Being a point
    // in time and not a span, the deadline does not move when the wait is taken up again.
    request.deadline = options->WaitLen < 0 ? std::chrono::steady_clock::time_point::max()
                                            : std::chrono::steady_clock::now() +
                                                  std::chrono::milliseconds(options->WaitLen);
    request.cancellable = (bits & PYLGOPT_CANCELWAIT) != 0;
  }
  return request;
}

int32_t getMessage(PYLXCTL* ctl, PYLGETOPT* options, PYLSECDEF*, PYLXGETREC* record) {
  return guarded(ctl, 13, [&] {
    if (!record || (record->BufferSize && !record->Buffer))
      throw BrokerError(PYLRC_INVALID_PARAMETER, "Get record without buffer");
    // Cleared before anything that can fail further on, so an empty queue or a refused get does
    // not show the lengths of an earlier message.
    record->DataLength = 0;
    record->MessageLength = 0;
    const uint32_t route = routeOf(ctl);
    const OpenRoute open = openRouteOf(ctl, route);
    const uint32_t bits = options ? options->ReceiveOptions : 0;
    const GetRequest request = requestOf(options, *record, bits);
    refuseWhatAmqpCannotDo(bits, request.selection, open.target);
    MessageHeader found;
    uint32_t length = 0;
    // TooSmall fills the record as Done does, so the caller sees the header and length of the
    // message that did not fit; answer() then reports the outcome.
    const Outcome outcome = open.session.get(route, request, found, length);
    if (outcome == Outcome::Done || outcome == Outcome::TooSmall)
      fillGetRecord(found, length, *record);
    return answer(ctl, outcome, open.target.queue);
  });
}

int32_t syncpoint(PYLXCTL* ctl, uint32_t type, PYLSYNC*) {
  return guarded(ctl, 14, [&] {
    BrokerSession* session = existingSession(ctl->hPyl);
    // A connection without a session has put and got nothing, so there is nothing to settle and
    // both types succeed.
    if (!session) return 1;
    // Type 0 commits; any other value rolls back.
    if (type == 0)
      session->commit();
    else
      session->rollback();
    return 1;
  });
}

int32_t deleteQueue(PYLXCTL* ctl, const char* queue) {
  return guarded(ctl, 15, [&] {
    if (!queue) throw BrokerError(PYLRC_INVALID_PARAMETER, "No queue name");
    const QualifiedName name =
        resolveQueueName(fieldText(queue, PYLXPORT_NAME), defaultQueueManager());
    if (sessionFor(ctl->hPyl).deleteQueue(name.brokerQueue())) return 1;
    // A temporary dynamic queue went with its route (or its connection):
    // the core's deletion at termination finds it gone, as it should.
    if (isDynamicName(name.queue)) return 1;
    // Unlike a missing queue in openQueue, this one is recorded as an error. It is returned as 0,
    // not thrown, since the error is already recorded.
    recordError(ctl, PYLRC_UNKNOWN_OBJECT, 7, "Unknown queue [" + name.brokerQueue() + "]");
    return 0;
  });
}

int32_t hostName(PYLXCTL* ctl, char* host) {
  return guarded(ctl, 16, [&] {
    if (!host) throw BrokerError(PYLRC_INVALID_PARAMETER, "No host name buffer");
    // The answer is the default queue manager, not the broker's host, so it agrees with the name
    // resolveQueueName is given for queues that leave theirs out.
    exitcommon::copyHostName(defaultQueueManager(), host);
    return 1;
  });
}

// The place in the table decides which call reaches which function, so the order must stay as it
// is.
const PYLXFUNC kTable[PYLXPORT_FUNCTIONS] = {
    entry(initialise), entry(terminate), entry(openQueue),   entry(closeQueue), entry(putMessage),
    entry(getMessage), entry(syncpoint), entry(deleteQueue), entry(hostName)};

constexpr uint32_t kInterfaceLevel = 6;

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_TRANSPORT, kInterfaceLevel, PYLXPORT_MQSERIES,
                                             0, PYLXPORT_FUNCTIONS, kTable);

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
