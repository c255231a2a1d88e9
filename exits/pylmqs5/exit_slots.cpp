// The transport exit "pylmqs5": the nine slots over the embedded queue
// manager. Interface level 6, transport number 1 (MQSeries).
#include <cstring>
#include <string>

#include "file_store/qmgr_location.h"
#include "file_store/queue_manager_presence.h"
#include "oslayer/clock.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_exit_entry.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_own_options.h"
#include "pyl/pyl_transport.h"
#include "pylmqs5_export.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/queue_manager.h"
#include "queue_manager_names.h"
#include "route_table.h"
#include "slot_errors.h"
#include "transport_fields.h"

namespace {

using namespace mqs;

using exitcommon::entry;
using exitcommon::fieldText;
using exitcommon::recordError;

template <class Body>
int32_t guarded(const PYLXCTL* ctl, int32_t position, Body body) {
  return exitcommon::guarded<QmgrError>(ctl, position, "Unknown failure in the queue manager",
                                        body);
}

int32_t answer(const PYLXCTL* ctl, Outcome outcome) {
  return exitcommon::answer(ctl, outcome, "Queue deleted");
}

QualifiedName qualified(const char* text, size_t size) {
  QualifiedName name;
  const std::string given = fieldText(text, size);
  if (!splitQualifiedName(given, name))
    throw QmgrError(PYLRC_INVALID_QNAME, "Invalid queue name [" + given + "]");
  if (name.qmgr.empty()) name.qmgr = defaultQueueManager();
  return name;
}

uint32_t routeOf(const PYLXCTL* ctl) { return static_cast<uint32_t>(ctl->HandleContext); }

Route openRoute(uint32_t handle) {
  Route route;
  if (!findRoute(handle, route)) throw QmgrError(PYLRC_INVALID_ROUTE, "Route not open");
  return route;
}

int32_t initialise(PYLXCTL*, PYLXINIT*, uint32_t) { return 1; }
// Takes committed in the table of held messages are deleted by the next
// writer; a process that ends deletes those still waiting, so the file no
// longer holds them. A failure leaves them to the next writer.
int32_t terminate(PYLXCTL*, uint32_t) {
  try {
    for (const auto& manager : QueueManager::allOpen()) manager->settleCommittedTakes();
  } catch (...) {
  }
  return 1;
}

// A temporary queue is made from a model by the connection that reads it: a
// route that only writes to one that is missing (an answer to a client that
// has ended) would make a queue no one reads, and the answer would wait
// there unseen. It defines nothing, so that its puts fail with 30.
bool goneWithItsReader(const Route& route, const std::string& model) {
  return model.empty() && !(route.options & (PYLXOPEN_INPUT | PYLXOPEN_BROWSE)) &&
         exitcommon::isDynamicName(route.queue) && !route.manager->hasQueue(route.queue);
}

// A generated name is a temporary queue's whether or not a model is named:
// the reader that opens it missing to create it (the core's input route)
// makes it for itself, and it goes with that reader rather than staying
// behind as a local queue.
bool madeForItsReader(const Route& route) {
  constexpr uint32_t kCreatingReader = PYLXOPEN_INPUT | PYLXOPEN_CREATE;
  return (route.options & kCreatingReader) == kCreatingReader &&
         exitcommon::isDynamicName(route.queue);
}

int32_t openQueue(PYLXCTL* ctl, HSTOREQ handle, PYLROUTEDEF* definition) {
  return guarded(ctl, 10, [&] {
    if (!definition) throw QmgrError(PYLRC_INVALID_PARAMETER, "No queue definition");
    if (handle == 0) {  // a queue-manager connection
      std::string qmgr = fieldText(definition->QueueManager, PYLXPORT_NAME);
      QueueManager::open(qmgr.empty() ? defaultQueueManager() : qmgr);
      return 1;
    }
    const QualifiedName name = qualified(definition->QueueName, PYLXPORT_NAME);
    // Only a queue manager someone runs takes puts; this process's own is
    // made when it first opens it.
    if ((definition->Options & kAccessBits) == kPutOnly && name.qmgr != defaultQueueManager())
      requireQueueManagerFile(name.qmgr);
    Route route;
    route.manager = QueueManager::open(name.qmgr);
    route.queue = name.queue;
    route.options = definition->Options;
    const std::string model = fieldText(definition->ModelQueue, PYLXPORT_NAME);
    if (definition->Options & PYLXOPEN_MUST_EXIST) {
      // A missing queue is an answer, not an error: the core runs no error
      // actions for it, so nothing is recorded.
      if (!route.manager->hasQueue(route.queue)) return 0;
    } else if (!goneWithItsReader(route, model)) {
      const bool temporary = !model.empty() || madeForItsReader(route);
      route.ownsDynamicQueue =
          route.manager->defineQueue(route.queue, model, temporary) && temporary;
    }
    addRoute(handle, std::move(route));
    ctl->HandleContext = handle;
    return 1;
  });
}

int32_t closeQueue(PYLXCTL* ctl, HSTOREQ handle) {
  return guarded(ctl, 11, [&] {
    Route route;
    if (takeRoute(handle, route) && route.ownsDynamicQueue)
      route.manager->dropDynamicQueue(route.queue);
    return 1;
  });
}

int32_t putMessage(PYLXCTL* ctl, PYLPUTOPT* options, PYLSECDEF*, PYLXPUTREC* record) {
  return guarded(ctl, 12, [&] {
    if (!record || (record->DataLength && !record->Data))
      throw QmgrError(PYLRC_INVALID_PARAMETER, "Put record without data");
    const uint32_t handle = routeOf(ctl);
    const Route route = openRoute(handle);
    MessageRecord message;
    const auto* data = static_cast<const uint8_t*>(record->Data);
    message.data.assign(data, data + record->DataLength);
    exitcommon::takePutFields(options, *record, message);
    const uint32_t bits = options ? options->Options : 0;
    const osl::WallTime now = osl::wallClock();
    message.putSeconds = static_cast<int32_t>(now.seconds);
    message.putMillis = static_cast<int32_t>(now.milliseconds);
    const bool inUnit = !(bits & PYLPOPT_NOSYNC) && route.transactional();
    const auto flush =
        (bits & PYLPOPT_FLUSHLATER) ? QueueManager::Flush::Later : QueueManager::Flush::Wait;
    const Outcome outcome = route.manager->put(route.queue, message, inUnit ? ctl->hPyl : 0, flush);
    if (outcome == Outcome::Done) {
      std::memcpy(record->MsgId, message.msgId.data(), kIdSize);
      std::memcpy(record->CorrelId, message.correlId.data(), kIdSize);
    }
    return answer(ctl, outcome);
  });
}

GetMode modeOf(uint32_t options) {
  if (options & PYLGOPT_PEEKFIRST) return GetMode::PeekFirst;
  if (options & PYLGOPT_PEEKNEXT) return GetMode::PeekNext;
  if (options & PYLGOPT_PEEKSAME) return GetMode::PeekSame;
  if (options & PYLGOPT_GETPEEKED) return GetMode::TakePeeked;
  return GetMode::Take;
}

// A negative wait length waits without limit, as over the broker: a put,
// the queue's delete or a cancel of waits ends it.
int64_t deadlineOf(const PYLGETOPT* options) {
  if (!options || !(options->ReceiveOptions & PYLGOPT_WAIT) || options->WaitLen == 0) return 0;
  if (options->WaitLen < 0) return -1;
  return osl::wallClockMillis() + options->WaitLen;
}

void fillGetRecord(const MessageRecord& message, PYLXGETREC& record) {
  record.DataLength = static_cast<uint32_t>(message.dataLength());
  record.MessageLength = record.DataLength;
  exitcommon::giveGetFields(message, record);
  record.Feedback = message.feedback;
  record.PutSeconds = message.putSeconds;
  record.PutMillis = message.putMillis;
}

// A get naming both identifiers outside a theme wants the message that
// carries the two; the record's selector holds only one of them.
exitcommon::Selection selectionOf(const PYLGETOPT* options, uint32_t bits,
                                  const PYLXGETREC& record) {
  exitcommon::Selection selection = exitcommon::selectionOf(bits, record);
  constexpr uint32_t kBoth = PYLGOPT_MSGID | PYLGOPT_CORRELID;
  if (!options || (bits & kBoth) != kBoth || (bits & PYLGOPT_USETHEME)) return selection;
  selection.by = exitcommon::Selection::By::Both;
  std::memcpy(selection.id.data(), options->MsgId, exitcommon::kIdSize);
  std::memcpy(selection.correlId.data(), options->CorrelId, exitcommon::kIdSize);
  return selection;
}

int32_t getMessage(PYLXCTL* ctl, PYLGETOPT* options, PYLSECDEF*, PYLXGETREC* record) {
  return guarded(ctl, 13, [&] {
    if (!record || (record->BufferSize && !record->Buffer))
      throw QmgrError(PYLRC_INVALID_PARAMETER, "Get record without buffer");
    record->DataLength = 0;
    record->MessageLength = 0;
    const uint32_t handle = routeOf(ctl);
    Route route = openRoute(handle);
    const uint32_t bits = options ? options->ReceiveOptions : 0;
    GetRequest request;
    request.queue = route.queue;
    request.mode = modeOf(bits);
    request.selection = selectionOf(options, bits, *record);
    const bool takes = request.mode == GetMode::Take || request.mode == GetMode::TakePeeked;
    request.unit = takes && route.transactional() ? ctl->hPyl : 0;
    request.deadlineMillis = deadlineOf(options);
    request.buffer = record->Buffer;
    request.bufferSize = record->BufferSize;
    request.cursor = &route.cursor;
    request.pace = route.pace.get();
    request.cancellable = request.deadlineMillis != 0 && (bits & PYLGOPT_CANCELWAIT) != 0;
    MessageRecord found;
    const Outcome outcome = route.manager->get(request, found);
    if (outcome == Outcome::Done || outcome == Outcome::TooSmall) fillGetRecord(found, *record);
    if (!takes) keepCursor(handle, route.cursor);
    return answer(ctl, outcome);
  });
}

int32_t syncpoint(PYLXCTL* ctl, uint32_t type, PYLSYNC*) {
  return guarded(ctl, 14, [&] {
    for (const auto& manager : QueueManager::allOpen()) {
      if (type == 0)
        manager->commit(ctl->hPyl);
      else
        manager->backout(ctl->hPyl);
    }
    return 1;
  });
}

int32_t deleteQueue(PYLXCTL* ctl, const char* queue) {
  return guarded(ctl, 15, [&] {
    if (!queue) throw QmgrError(PYLRC_INVALID_PARAMETER, "No queue name");
    const QualifiedName name = qualified(queue, PYLXPORT_NAME);
    if (QueueManager::open(name.qmgr)->removeQueue(name.queue)) return 1;
    recordError(ctl, PYLRC_UNKNOWN_OBJECT, 7, "Unknown queue [" + name.queue + "]");
    return 0;
  });
}

int32_t hostName(PYLXCTL* ctl, char* host) {
  return guarded(ctl, 16, [&] {
    if (!host) throw QmgrError(PYLRC_INVALID_PARAMETER, "No host name buffer");
    exitcommon::copyHostName(defaultQueueManager(), host);
    return 1;
  });
}

const PYLXFUNC kTable[PYLXPORT_FUNCTIONS] = {
    entry(initialise), entry(terminate), entry(openQueue),   entry(closeQueue), entry(putMessage),
    entry(getMessage), entry(syncpoint), entry(deleteQueue), entry(hostName)};

constexpr uint32_t kInterfaceLevel = 6;

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_TRANSPORT, kInterfaceLevel, PYLXPORT_MQSERIES,
                                             0, PYLXPORT_FUNCTIONS, kTable);

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
