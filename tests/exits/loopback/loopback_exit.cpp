// A test double of a transport exit: queues kept in this library, shared by
// the threads of the process. Interface level 6, transport number 1.
#include <cstring>
#include <string>
#include <string_view>

#include "loopback_store.h"
#include "oslayer/clock.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_exit_entry.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"
#include "pylxtra/pyl_error_codes.h"
#include "slot_errors.h"
#include "test_exits/loopback_advisory.h"
#include "test_exits/loopback_control.h"

namespace {

using loopback::GetMode;
using loopback::Outcome;
using loopback::Store;

constexpr char kHostName[] = "LOOPHOST";
constexpr uint32_t kSubjectArea = sizeof PYLXGETREC::ResultArea;

using exitcommon::recordError;

// A store outcome as the slot's answer: 1, or 0 with the error recorded.
int32_t answer(const PYLXCTL* ctl, Outcome outcome) {
  return exitcommon::answer(ctl, outcome, "Queue deleted");
}

// Puts and gets on the queue a test named unavailable fail with 47.
bool unavailable(const PYLXCTL* ctl, uint32_t route) {
  if (!Store::instance().unavailable(route)) return false;
  recordError(ctl, PYLRC_TRANSPORT_UNAVAILABLE, 8, "Transport unavailable");
  return true;
}

int32_t initialise(PYLXCTL*, PYLXINIT*, uint32_t) { return 1; }
int32_t terminate(PYLXCTL*, uint32_t) { return 1; }

// The route an operation works on: open keeps it in the route's own copy
// of the control block.
uint32_t routeOf(const PYLXCTL* ctl) { return static_cast<uint32_t>(ctl->HandleContext); }

int32_t openQueue(PYLXCTL* ctl, HSTOREQ route, PYLROUTEDEF* definition) {
  if (!definition) return answer(ctl, Outcome::NoRoute);
  // A queue-manager connect (route 0) needs nothing here.
  if (route == 0) return 1;
  std::string name(definition->QueueName, strnlen(definition->QueueName, PYLXPORT_NAME));
  Store::instance().open(route, name, definition->Options);
  ctl->HandleContext = route;
  return 1;
}

int32_t closeQueue(PYLXCTL*, HSTOREQ route) {
  Store::instance().close(route);
  return 1;
}

// The first subject the put options carry, as the transport got it.
std::string_view keepSubject(const PYLPUTOPT* options, loopback::MessageAttributes& message) {
  if (!options || !options->pSubjects || options->PSListLength < PYLPSLIST_ONE_SUBJECT_SIZE ||
      options->pSubjects->Count < 1)
    return {};
  const PYLSUBJECT& first = options->pSubjects->Subjects[0];
  if (!first.pSubject || first.SubjectLen > kSubjectArea) return {};
  message.subjectStyle = first.SubjectStyle;
  return {first.pSubject, first.SubjectLen};
}

int32_t putMessage(PYLXCTL* ctl, PYLPUTOPT* options, PYLSECDEF*, PYLXPUTREC* record) {
  if (!record || (record->DataLength && !record->Data)) {
    recordError(ctl, PYLRC_INVALID_PARAMETER, 5, "Put record without data");
    return 0;
  }
  const uint32_t route = routeOf(ctl);
  if (unavailable(ctl, route)) return 0;
  loopback::MessageAttributes message;
  const uint32_t putOptions = options ? options->Options : 0;
  const std::string_view subject = keepSubject(options, message);
  if (putOptions & PYLPOPT_MSGID) std::memcpy(message.msgId, options->MsgId, loopback::kIdSize);
  if (putOptions & PYLPOPT_CORRELID)
    std::memcpy(message.correlId, options->CorrelId, loopback::kIdSize);
  message.expiry = record->Expiry;
  message.priority = record->Priority;
  message.persistence = record->Persistence;
  message.format = record->Format;
  std::memcpy(message.formatName, record->FormatName, loopback::kNameSize);
  static_assert(sizeof test_exits::kLoopbackAdvisoryFormat <= loopback::kNameSize);
  if (std::memcmp(message.formatName, test_exits::kLoopbackAdvisoryFormat,
                  sizeof test_exits::kLoopbackAdvisoryFormat) == 0)
    message.msgType = test_exits::kLoopbackAdvisoryType;
  const osl::WallTime now = osl::wallClock();
  message.putSeconds = static_cast<int32_t>(now.seconds);
  message.putMillis = static_cast<int32_t>(now.milliseconds);
  std::memcpy(record->CorrelId, message.correlId, loopback::kIdSize);
  const uint32_t unit = (putOptions & PYLPOPT_NOSYNC) ? 0 : ctl->hPyl;
  return answer(
      ctl, Store::instance().put(route, message, {record->Data, record->DataLength, subject}, unit,
                                 record->MsgId));
}

GetMode modeOf(uint32_t options) {
  if (options & PYLGOPT_PEEKFIRST) return GetMode::PeekFirst;
  if (options & PYLGOPT_PEEKNEXT) return GetMode::PeekNext;
  if (options & PYLGOPT_PEEKSAME) return GetMode::PeekSame;
  if (options & PYLGOPT_GETPEEKED) return GetMode::TakePeeked;
  return GetMode::Take;
}

int64_t deadlineOf(const PYLGETOPT* options) {
  if (!options || !(options->ReceiveOptions & PYLGOPT_WAIT) || options->WaitLen == 0) return 0;
  if (options->WaitLen < 0) return -1;
  return osl::wallClockMillis() + options->WaitLen;
}

void fillGetRecord(const loopback::MessageAttributes& message, const std::string& subject,
                   uint32_t length, PYLXGETREC& record) {
  record.DataLength = length;
  record.MessageLength = record.DataLength;
  std::memcpy(record.MsgId, message.msgId, loopback::kIdSize);
  std::memcpy(record.CorrelId, message.correlId, loopback::kIdSize);
  record.Expiry = message.expiry;
  record.Priority = message.priority;
  record.MsgType = message.msgType;
  record.Persistence = message.persistence;
  record.Format = message.format;
  record.Feedback = 0;
  record.ReplyTo[0] = '\0';
  std::memcpy(record.FormatName, message.formatName, loopback::kNameSize);
  record.PutSeconds = message.putSeconds;
  record.PutMillis = message.putMillis;
  record.Result1 = message.subjectStyle;
  std::memset(record.ResultArea, 0, sizeof record.ResultArea);
  std::memcpy(record.ResultArea, subject.data(), subject.size());
}

int32_t getMessage(PYLXCTL* ctl, PYLGETOPT* options, PYLSECDEF*, PYLXGETREC* record) {
  if (!record || (record->BufferSize && !record->Buffer)) {
    recordError(ctl, PYLRC_INVALID_PARAMETER, 6, "Get record without buffer");
    return 0;
  }
  const uint32_t receiveOptions = options ? options->ReceiveOptions : 0;
  loopback::GetRequest request;
  request.route = routeOf(ctl);
  if (unavailable(ctl, request.route)) return 0;
  request.mode = modeOf(receiveOptions);
  if (receiveOptions & PYLGOPT_CORRELID)
    request.selection.by = loopback::Selection::By::CorrelId;
  else if (receiveOptions & PYLGOPT_MSGID)
    request.selection.by = loopback::Selection::By::MsgId;
  std::memcpy(request.selection.id, record->Selector, loopback::kIdSize);
  const bool takes = request.mode == GetMode::Take || request.mode == GetMode::TakePeeked;
  request.unit = takes ? ctl->hPyl : 0;
  request.deadlineMillis = deadlineOf(options);
  request.buffer = record->Buffer;
  request.bufferSize = record->BufferSize;
  loopback::MessageAttributes found;
  std::string subject;
  uint32_t length = 0;
  const Outcome outcome = Store::instance().get(request, found, subject, length);
  if (outcome == Outcome::Done || outcome == Outcome::TooSmall)
    fillGetRecord(found, subject, length, *record);
  return answer(ctl, outcome);
}

int32_t syncpoint(PYLXCTL* ctl, uint32_t type, PYLSYNC*) {
  if (type == 0)
    Store::instance().commit(ctl->hPyl);
  else
    Store::instance().backout(ctl->hPyl);
  return 1;
}

int32_t deleteQueue(PYLXCTL* ctl, const char* queue) {
  std::string name(queue ? queue : "", queue ? strnlen(queue, PYLXPORT_NAME) : 0);
  if (Store::instance().remove(name)) return 1;
  recordError(ctl, PYLRC_UNKNOWN_OBJECT, 7, "Unknown queue");
  return 0;
}

int32_t hostName(PYLXCTL*, char* host) {
  exitcommon::copyHostName(kHostName, host);
  return 1;
}

using exitcommon::entry;

const PYLXFUNC kTable[PYLXPORT_FUNCTIONS] = {
    entry(initialise), entry(terminate), entry(openQueue),   entry(closeQueue), entry(putMessage),
    entry(getMessage), entry(syncpoint), entry(deleteQueue), entry(hostName)};

constexpr uint32_t kInterfaceLevel = 6;

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_TRANSPORT, kInterfaceLevel, PYLXPORT_MQSERIES,
                                             0, PYLXPORT_FUNCTIONS, kTable);

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)

extern "C" __attribute__((visibility("default"))) void pylLoopbackSetUnavailable(
    const char* queue) {
  Store::instance().setUnavailable(queue ? queue : "");
}
