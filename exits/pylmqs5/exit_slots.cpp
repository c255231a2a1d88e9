// The transport exit "pylmqs5": the nine slots over the embedded queue
// manager. Interface level 6, transport number 1 (MQSeries).
#include <cstring>
#include <string>

#include "oslayer/clock.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_exit_entry.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"
#include "pylmqs5_export.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr_location.h"
#include "queue_manager.h"
#include "route_table.h"

namespace {

using namespace mqs;

constexpr uint32_t kSubjectArea = sizeof PYLXGETREC::ResultArea;

void recordError(const PYLXCTL* ctl, uint32_t returnCode, int32_t position,
                 const std::string& text) {
  if (!ctl || !ctl->CoreServices || !ctl->CoreServices[PYLCS_RECORD_ERROR]) return;
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
  const uint32_t type = returnCode == PYLRC_NO_MSG_AVAILABLE ? PYLETYPE_TRANSIENT : PYLETYPE_ERROR;
  record(returnCode, PYLOPTYPE_PYL, returnCode, position, type, __LINE__, nullptr, nullptr,
         __FILE__, text.c_str());
}

// Runs a slot's body; whatever it throws becomes the recorded error.
template <class Body>
int32_t guarded(const PYLXCTL* ctl, int32_t position, Body body) {
  try {
    return body();
  } catch (const QmgrError& error) {
    recordError(ctl, error.returnCode(), position, error.what());
  } catch (const std::exception& error) {
    recordError(ctl, PYLRC_TRANSPORT_FAILURE, position, error.what());
  } catch (...) {
    recordError(ctl, PYLRC_TRANSPORT_FAILURE, position, "Unknown failure in the queue manager");
  }
  return 0;
}

int32_t answer(const PYLXCTL* ctl, Outcome outcome) {
  switch (outcome) {
    case Outcome::Done:
      return 1;
    case Outcome::NoMessage:
      recordError(ctl, PYLRC_NO_MSG_AVAILABLE, 1, "No message available");
      break;
    case Outcome::TooSmall:
      recordError(ctl, PYLRC_BUFFER_TOO_SMALL, 2, "Buffer too small");
      break;
    case Outcome::NoQueue:
      recordError(ctl, PYLRC_Q_DELETED, 3, "Queue deleted");
      break;
  }
  return 0;
}

// A fixed-size name field: up to its first NUL, trailing blanks cut.
std::string fieldText(const char* field, size_t size) {
  std::string text(field, strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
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
int32_t terminate(PYLXCTL*, uint32_t) { return 1; }

int32_t openQueue(PYLXCTL* ctl, HSTOREQ handle, PYLROUTEDEF* definition) {
  return guarded(ctl, 10, [&] {
    if (!definition) throw QmgrError(PYLRC_INVALID_PARAMETER, "No queue definition");
    if (handle == 0) {  // a queue-manager connection
      std::string qmgr = fieldText(definition->QueueManager, PYLXPORT_NAME);
      QueueManager::open(qmgr.empty() ? defaultQueueManager() : qmgr);
      return 1;
    }
    const QualifiedName name = qualified(definition->QueueName, PYLXPORT_NAME);
    Route route;
    route.manager = QueueManager::open(name.qmgr);
    route.queue = name.queue;
    route.options = definition->Options;
    const std::string model = fieldText(definition->ModelQueue, PYLXPORT_NAME);
    if (definition->Options & kMustExist) {
      if (!route.manager->hasQueue(route.queue))
        throw QmgrError(PYLRC_UNKNOWN_OBJECT, "Unknown queue [" + route.queue + "]");
    } else {
      route.ownsDynamicQueue = route.manager->defineQueue(route.queue, model) && !model.empty();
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

void keepSubject(const PYLPUTOPT* options, MessageRecord& message) {
  if (!options || !options->pSubjects || options->PSListLength < PYLPSLIST_ONE_SUBJECT_SIZE ||
      options->pSubjects->Count < 1)
    return;
  const PYLSUBJECT& first = options->pSubjects->Subjects[0];
  if (!first.pSubject || first.SubjectLen > kSubjectArea) return;
  message.subjectStyle = first.SubjectStyle;
  message.subject.assign(first.pSubject, first.SubjectLen);
}

// The correlation identifier a put stores: the caller's when asked for,
// else the record's identifier (the message's theme on a core send),
// unless that is only the message identifier the caller chose.
MessageId correlationOf(const PYLPUTOPT* options, const PYLXPUTREC& record) {
  MessageId id{};
  const uint32_t bits = options ? options->Options : 0;
  if (bits & PYLPOPT_CORRELID) {
    std::memcpy(id.data(), options->CorrelId, kIdSize);
  } else if (!((bits & PYLPOPT_MSGID) &&
               std::memcmp(record.Identifier, options->MsgId, kIdSize) == 0)) {
    std::memcpy(id.data(), record.Identifier, kIdSize);
  }
  return id;
}

// Message types as the queue manager reports them: what a native receiver
// needs to know whether a response is expected.
constexpr int32_t kRequest = 1;
constexpr int32_t kReply = 2;
constexpr int32_t kReport = 4;
constexpr int32_t kDatagram = 8;

int32_t messageTypeOf(int32_t replyKind) {
  switch (replyKind) {
    case 1:
      return kRequest;
    case 2:
      return kReply;
    case 4:
      return kReport;
    default:
      return kDatagram;
  }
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
    const uint32_t bits = options ? options->Options : 0;
    if (bits & PYLPOPT_MSGID) std::memcpy(message.msgId.data(), options->MsgId, kIdSize);
    message.correlId = correlationOf(options, *record);
    message.expiry = record->Expiry;
    // Priorities run from 0 to 9; a default (-1) is the lowest.
    message.priority = record->Priority < 0 ? 0 : record->Priority > 9 ? 9 : record->Priority;
    message.persistence = record->Persistence;
    message.format = record->Format;
    message.formatName = fieldText(record->FormatName, PYLXPORT_NAME);
    message.msgType = kDatagram;
    if (record->NativeRoute == 1 || record->RequestFlag1 == 1 || record->RequestFlag2 == 1) {
      message.replyTo = fieldText(record->ReplyTo, PYLXPORT_NAME);
      message.msgType = messageTypeOf(record->ReplyKind);
    }
    keepSubject(options, message);
    const osl::WallTime now = osl::wallClock();
    message.putSeconds = static_cast<int32_t>(now.seconds);
    message.putMillis = static_cast<int32_t>(now.milliseconds);
    const bool inUnit = !(bits & PYLPOPT_NOSYNC) && route.transactional();
    const Outcome outcome = route.manager->put(route.queue, message, inUnit ? ctl->hPyl : 0);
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

int64_t deadlineOf(const PYLGETOPT* options) {
  // A negative wait length is no wait at all: nothing may block for ever.
  if (!options || !(options->ReceiveOptions & PYLGOPT_WAIT) || options->WaitLen <= 0) return 0;
  return osl::wallClockMillis() + options->WaitLen;
}

// Explicit selection by the options' bits; a receive of the theme's
// responses (use-theme, not any-theme) hands the theme's identifier as
// selector, and its responses carry it as their correlation identifier.
Selection selectionOf(uint32_t options, const PYLXGETREC& record) {
  Selection selection;
  std::memcpy(selection.id.data(), record.Selector, kIdSize);
  if (options & PYLGOPT_MSGID)
    selection.by = Selection::By::MsgId;
  else if ((options & PYLGOPT_CORRELID) ||
           ((options & PYLGOPT_USETHEME) && !(options & PYLGOPT_ANYTHEME) && !isZero(selection.id)))
    selection.by = Selection::By::CorrelId;
  return selection;
}

void fillGetRecord(const MessageRecord& message, PYLXGETREC& record) {
  record.DataLength = static_cast<uint32_t>(message.data.size());
  record.MessageLength = record.DataLength;
  std::memcpy(record.MsgId, message.msgId.data(), kIdSize);
  std::memcpy(record.CorrelId, message.correlId.data(), kIdSize);
  record.Expiry = message.expiry;
  record.Priority = message.priority;
  record.MsgType = message.msgType;
  record.Persistence = message.persistence;
  record.Format = message.format;
  record.Feedback = message.feedback;
  std::memset(record.ReplyTo, 0, sizeof record.ReplyTo);
  std::memcpy(record.ReplyTo, message.replyTo.data(),
              std::min(message.replyTo.size(), sizeof record.ReplyTo - 1));
  std::memset(record.FormatName, 0, sizeof record.FormatName);
  std::memcpy(record.FormatName, message.formatName.data(),
              std::min(message.formatName.size(), sizeof record.FormatName - 1));
  record.PutSeconds = message.putSeconds;
  record.PutMillis = message.putMillis;
  record.Result1 = message.subjectStyle;
  record.Result2 = static_cast<uint32_t>(message.backoutCount);
  std::memset(record.ResultArea, 0, sizeof record.ResultArea);
  std::memcpy(record.ResultArea, message.subject.data(),
              std::min<size_t>(message.subject.size(), kSubjectArea));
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
    request.selection = selectionOf(bits, *record);
    const bool takes = request.mode == GetMode::Take || request.mode == GetMode::TakePeeked;
    request.unit = takes && route.transactional() ? ctl->hPyl : 0;
    request.deadlineMillis = deadlineOf(options);
    request.buffer = record->Buffer;
    request.bufferSize = record->BufferSize;
    request.cursor = &route.cursor;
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
    const std::string name = defaultQueueManager();
    const size_t length = std::min<size_t>(name.size(), PYLXPORT_HOST_SIZE - 1);
    std::memcpy(host, name.data(), length);
    host[length] = '\0';
    return 1;
  });
}

template <class F>
PYLXFUNC entry(F function) {
  return reinterpret_cast<PYLXFUNC>(function);
}

const PYLXFUNC kTable[PYLXPORT_FUNCTIONS] = {
    entry(initialise), entry(terminate), entry(openQueue),   entry(closeQueue), entry(putMessage),
    entry(getMessage), entry(syncpoint), entry(deleteQueue), entry(hostName)};

constexpr uint32_t kInterfaceLevel = 6;

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_TRANSPORT, kInterfaceLevel, PYLXPORT_MQSERIES,
                                             0, PYLXPORT_FUNCTIONS, kTable);

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
