#include "roles/threads/responder.h"

#include <time.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "oslayer/own_wait_cancel.h"
#include "pyl/pyl.h"
#include "pyl/pyl_own_options.h"
#include "records/theme_sections.h"
#include "roles/threads/cancelled_get.h"
#include "roles/threads/role_messages.h"
#include "roles/threads/sender.h"
#include "workqueue/room_wait.h"
#include "yixfw320/yix_storage.h"

namespace {

using yixfwk::emptyMessage;
using yixfwk::RoomOutcome;
using yixfwk::tidOf;

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
constexpr uint32_t kGetResponse = 0x2168 | PYLGOPT_CANCELWAIT;
constexpr uint32_t kThemeIdQuery = 1;
constexpr uint32_t kDirection = 4;
constexpr uint32_t kNotJettisoned = 0x80000053;
constexpr int32_t kUpdateResponse = 12;
constexpr int32_t kJettisonRecord = 62;

// Modes in which the dispatcher looks the transaction up (Coupled,
// Synchronous); the responder does it itself in the others.
bool dispatcherLooksUp(int mode) { return mode == 0 || mode == 2; }
// Modes that keep the response in the work queue (Coupled, Asynchronous).
bool storesResponse(int mode) { return mode == 0 || mode == 3; }
// The mode whose dispatcher hands a response given back to the responder
// to a synchronizer again.
constexpr int kSynchronous = 2;

// The identifiers a get gave: a response taken again must carry both.
struct ReceivedIds {
  std::array<uint8_t, PYL_ID_SIZE> msgId{};
  std::array<uint8_t, PYL_ID_SIZE> correlId{};
  bool operator==(const ReceivedIds& other) const {
    return msgId == other.msgId && correlId == other.correlId;
  }
};

ReceivedIds idsOf(const PYLMSG_3& message) {
  ReceivedIds ids;
  std::memcpy(ids.msgId.data(), message.MsgId, PYL_ID_SIZE);
  std::memcpy(ids.correlId.data(), message.CorrelId, PYL_ID_SIZE);
  return ids;
}

std::string tidText(const uint8_t* tid) {
  return std::string(reinterpret_cast<const char*>(tid), kYixIdLength);
}

// "TID: ..., agent: ..., created on Wed Jun 30 21:49:08.123 1993"
std::string misdirectedText(const yixTransaction& transaction) {
  const PYLTIMESTAMP* created = transaction.getCreationTime();
  const time_t seconds = created->Seconds;
  char when[32] = {};
  ctime_r(&seconds, when);
  char text[256];
  std::snprintf(text, sizeof text, "TID: %s, agent: %s, created on %.19s.%hu %.4s",
                tidText(transaction.getTID()).c_str(),
                transaction.getAgent() ? transaction.getAgent() : "", when,
                static_cast<unsigned short>(created->Millisecs), when + 20);
  return text;
}

}  // namespace

yixResponder::yixResponder(int opMode, yixStorageDescriptor* descriptor, const yixILSArray* methods)
    : yixRecoverable(descriptor, methods), opMode_(opMode) {
  runState_ = yixRoleNotStarted;
}

yixResponder::~yixResponder() {
  joinWorker();
  releaseResponse();
}

int yixResponder::procedure(void* argument) {
  return runBody(argument, {"Responder", false, "RspdClose", true});
}

void yixResponder::releaseResponse() {
  if (hpyl_ && (response_.MsgBuffer.Status & PYLBUFFER_LIBRARY))
    pylFreeBuffer(hpyl_, &response_.MsgBuffer);
  response_.MsgBuffer = PYLBUFFER{};
}

void yixResponder::start(const yixTriggerEvent&) {
  runState_ = yixRoleRunning;
  endTransaction();
  response_ = emptyMessage();
  getOptions_ = PYLGETOPT{};
  getOptions_.Signature = PYLGETOPT_SIGNATURE;
  getOptions_.Version = 3;
  getOptions_.ReceiveOptions = kGetResponse;
  getOptions_.WaitLen = receiveWait_;
}

int yixResponder::jettisonUnmatched(yixVelaComponent& client, const char* label) {
  const KString ems = yixfwk::emsServiceOf(client);
  // The label goes into the text, not the report id: the error-action
  // exit drops a report that repeats the id of the one before.
  const int rc = yixExcept::instance().jettison(hpyl_, &sync_, theme_ ? &theme_ : nullptr, ems,
                                                kDirection, nullptr, 0, &response_, label);
  releaseResponse();
  closeTheme("RspdCloseHandle");
  if (rc != 0 || storage_->commit(hpyl_, &sync_) != YIX_DONE) return rollbackOr(YIX_ABORT);
  return YIX_FAILED;
}

int yixResponder::getVela(yixVelaComponent& client) {
  releaseResponse();
  response_ = emptyMessage();
  getOptions_.WaitLen = receiveWait_;
  const RoomOutcome got = callWithRoom("RspdGet", [&] {
    const osl::BoundWaitCancel stoppedBy(&getsCancel());
    return pylGetResponse(hpyl_, &response_, &getOptions_, &sync_, &theme_) != 0;
  });
  if (got != RoomOutcome::Done) {
    // Stopping: nothing taken, nothing to report.
    if (got == RoomOutcome::Stopped || yixfwk::getEndedByCancel(getsCancel())) return YIX_DONE;
    const int rc = reportVela("RspdGet");
    // Nothing arrived within the wait: nothing taken, no unit to commit.
    if (rc == YIX_SKIP) return YIX_DONE;
    if (rc == YIX_ABORT) return rollbackOr(YIX_ABORT);
    storage_->commit(hpyl_, &sync_);
    return rc;
  }
  if (theme_ == 0) return jettisonUnmatched(client, "RspdNoTheme");
  PYLBUFFER result{};
  if (!pylQueryTheme(hpyl_, theme_, kThemeIdQuery, &result)) {
    reportVela("RspdQueryTheme");
    return jettisonUnmatched(client, "RspdQueryTheme");
  }
  const auto id = yixfwk::findThemeSection(static_cast<const uint8_t*>(result.pBuffer),
                                           result.BufLen, kYixThemeIdSection);
  uint8_t tid[kYixIdLength] = {};
  const bool found = id && id->length >= kYixIdLength;
  if (found) std::memcpy(tid, id->data, kYixIdLength);
  if (result.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(hpyl_, &result);
  if (!found) return jettisonUnmatched(client, "RspdQueryTheme");
  transaction_ = std::make_unique<yixTransaction>(tid);
  if (dispatcherLooksUp(opMode_)) {
    auto* stored = new yixTransactionEvent;
    stored->type = kUpdateResponse;
    stored->origin = client.identity();
    std::memcpy(stored->tid, tid, sizeof tid);
    beginTransaction();
    if (client.notifyDispatcher(stored) == 0) return YIX_DONE;
    delete stored;
    return YIX_ABORT;
  }
  int lookup = storage_->read(true, hpyl_, transaction_.get(), kBoth, &sync_);
  if (lookup == YIX_DONE) {
    const char* agent = transaction_->getAgent();
    const bool mine = agent && std::strcmp(agent, static_cast<const char*>(*client.getName())) == 0;
    if (!mine || transaction_->getStatus() == yixXactComplete) lookup = YIX_SKIP;
    // Another client's or a finished transaction stays as it was: the
    // commit after the jettison would otherwise remove its record.
    if (lookup == YIX_SKIP && storage_->write(hpyl_, transaction_.get(), &sync_) != YIX_DONE)
      lookup = YIX_ABORT;
  }
  if (lookup != YIX_DONE && lookup != YIX_SKIP && lookup != YIX_NOTHING) {
    closeTheme("RspdCloseHandle");
    releaseResponse();
    return YIX_ABORT;
  }
  return dispResponse(client, lookup);
}

int yixResponder::jettisonMisdirected(yixVelaComponent& client, int lookup) {
  const std::string text = lookup == YIX_SKIP ? misdirectedText(*transaction_)
                                              : "TID: " + tidText(transaction_->getTID());
  const KString ems = yixfwk::emsServiceOf(client);
  // No report id (the TID is in the text): a second stray response of the
  // same transaction would be dropped as a repeat.
  int rc = yixExcept::instance().jettison(hpyl_, &sync_, theme_ ? &theme_ : nullptr, ems,
                                          kDirection, nullptr, 0, &response_, text.c_str());
  if (rc == 0) {
    releaseResponse();
    closeTheme("RspdCloseHandle");
    rc = storage_->commit(hpyl_, &sync_);
  }
  if (rc != 0) {
    yixExcept::instance().retry(kNotJettisoned, static_cast<const char*>(*client.getName()));
    rollbackOr(YIX_ABORT);
    return YIX_ABORT;
  }
  endTransaction();
  auto* record = new yixTransactionEvent;
  record->type = kJettisonRecord;
  record->origin = client.identity();
  std::memcpy(record->tid, transaction_->getTID(), kYixIdLength);
  if (client.notifyDispatcher(record) == 0) return YIX_DONE;
  delete record;
  return YIX_ABORT;
}

int yixResponder::dispResponse(yixVelaComponent& client, int lookup) {
  if (lookup == YIX_SKIP || lookup == YIX_NOTHING) return jettisonMisdirected(client, lookup);
  if (lookup != YIX_DONE || !transaction_) return YIX_ABORT;
  current_ = std::make_shared<yixVelaMessage>();
  current_->setTID(transaction_->getTID());
  yixfwk::collectILSData(hpyl_, methods_, getOptions_.hFromILS, *current_);
  closeILSHandle(getOptions_.hFromILS);
  // A message that travels with its event may outlive this connection,
  // whose end frees the blocks it gave: it holds a copy of its own.
  const bool travels = dispatcherLooksUp(opMode_);
  int rc = current_->decodeVelaData(hpyl_, &response_, travels);
  const bool stores = storesResponse(opMode_);
  if (rc == YIX_DONE && stores) {
    if (transaction_->commonData().bytes().empty()) current_->decodeVelaTheme(hpyl_, theme_);
    closeTheme("RspdCloseHandle");
    current_->setCID(yixClientResponse);
    rc = storage_->write(hpyl_, current_.get(), &sync_);
  }
  // The dispatcher has stored the status already where it looked the
  // transaction up; here only a record read out is written back.
  if (rc == YIX_DONE && !dispatcherLooksUp(opMode_)) {
    const uint32_t status = transaction_->getStatus();
    transaction_->setStatus(status == yixXactRequest || status == yixXactReqResp ? yixXactReqResp
                                                                                 : yixXactResponse);
    rc = storage_->write(hpyl_, transaction_.get(), &sync_);
  }
  if (rc == YIX_DONE && stores) rc = storage_->commit(hpyl_, &sync_);
  if (rc != YIX_DONE) {
    rc = rollbackOr(YIX_FAILED);
    current_.reset();
    closeTheme("RspdCloseHandle");
    releaseResponse();
    endTransaction();
    return rc;
  }
  // The message stays until the commit when it travels with the event.
  const int announced = announce(client);
  if (opMode_ == 3) current_.reset();
  if (opMode_ != 3) beginTransaction();
  if (announced == YIX_DONE) return YIX_DONE;
  rollbackOr(YIX_ABORT);
  releaseResponse();
  closeTheme("RspdCloseHandle");
  return YIX_ABORT;
}

int yixResponder::announce(yixVelaComponent& client) {
  auto* arrived = new yixMessageEvent;
  arrived->type = YIX_CLIENT_RESPONSE;
  arrived->origin = client.identity();
  std::memcpy(arrived->tid, transaction_->getTID(), kYixIdLength);
  if (dispatcherLooksUp(opMode_)) {
    arrived->message = current_.get();
    arrived->keeper = current_;
  }
  if (client.notifyDispatcher(arrived) == 0) return YIX_DONE;
  delete arrived;
  return YIX_ABORT;
}

int yixResponder::process_event(yixTriggerEvent* event, yixComponent* component) {
  auto& client = *static_cast<yixVelaComponent*>(component);
  const int first = beforeEvent(*event, 54, 58, transaction_ ? transaction_->getTID() : nullptr);
  if (first != 1) return first;
  const uint8_t* tid = tidOf(*event);
  switch (event->type) {
    case 13:
      return dispResponse(client, static_cast<const yixTransactionEvent&>(*event).code);
    case YIX_USER_DATA:
      saveUserData(static_cast<const yixUserDataEvent&>(*event));
      reply(client, *event, YIX_REPLY_DONE);
      return YIX_DONE;
    case 16:
      return jettisonInProgress(*event, client);
    case 20:
      return tid ? commit(*event, client) : YIX_ABORT;
    case YIX_ROLLBACK:
      return rollback(*event, client);
    default:
      return YIX_ABORT;
  }
}

int yixResponder::jettisonInProgress(yixTriggerEvent& event, yixVelaComponent& client) {
  const uint8_t* tid = tidOf(event);
  PYLMSG_3 record = emptyMessage();
  std::unique_ptr<yixVelaMessage> loaded;
  if (current_) {
    current_->encodeVelaData(hpyl_, &record);
  } else if (tid) {
    auto stored = std::make_unique<yixTransaction>(tid);
    const bool known = storage_->peek_first(hpyl_, stored.get(), kBoth) == YIX_DONE;
    loaded = std::make_unique<yixVelaMessage>();
    loaded->setMID(tid);
    loaded->setCID(yixClientResponse);
    if (storage_->read(false, hpyl_, loaded.get(), kBoth, &sync_) != YIX_DONE) loaded.reset();
    if (theme_ == 0 && known && !stored->commonData().bytes().empty())
      stored->encodeVelaTheme(hpyl_, &theme_, true, nullptr);
    else if (theme_ == 0 && loaded)
      loaded->encodeVelaTheme(hpyl_, &theme_, true, nullptr);
    if (loaded) loaded->encodeVelaData(hpyl_, &record);
    // Until its commit or rollback the jettisoned transaction is the one in
    // progress, whichever response arrived last.
    transaction_ = std::move(stored);
    beginTransaction();
  }
  return jettisonFor(client, event, kDirection, current_ || loaded ? &record : nullptr);
}

int yixResponder::commit(yixTriggerEvent& event, yixVelaComponent& client) {
  saveOthersUserData(event);
  const yixFlush flush = commitFlush(event);
  // A transaction the plug-in completes right after this commit leaves the
  // work queue in this unit, with its response: a stop leaves both or
  // neither.
  const bool completes = completesWithCommit(event);
  yixTransaction stored(tidOf(event));
  int rc = storage_->read(!completes, hpyl_, &stored, kBoth, &sync_);
  if (rc == YIX_DONE) rc = updateUserData(stored, flush);
  if (rc != YIX_DONE) {
    failedCommitUserData();
    reply(client, event, YIX_REPLY_FAILED);
    rc = rollbackOr(YIX_FAILED);
    releaseResponse();
    closeTheme("RspdCloseHandle");
    return rc;
  }
  // The restart scan reads these statuses: 1 while a request is still
  // answered, else 0.
  stored.setStatus(stored.getStatus() == yixXactReqResp ? yixXactRequest : yixXactInit);
  const bool leaves = completes && leavesWithCommit(stored);
  if (!leaves) rc = storage_->write(hpyl_, &stored, &sync_, flush);
  if (rc == YIX_DONE) rc = storage_->commit(hpyl_, &sync_);
  if (rc != YIX_DONE) {
    failedCommitUserData();
    reply(client, event, YIX_REPLY_FAILED);
    return afterFailedCommit();
  }
  committedUserData();
  reply(client, event, YIX_REPLY_DONE);
  closeTheme("RspdCloseHandle");
  releaseResponse();
  current_.reset();
  endTransaction();
  return YIX_DONE;
}

int yixResponder::rollback(yixTriggerEvent& event, yixVelaComponent& client) {
  discardUserData();
  if (storage_->rollback(hpyl_, &sync_) != YIX_DONE) {
    reply(client, event, YIX_REPLY_FAILED);
    return YIX_ABORT;
  }
  const auto* ask = dynamic_cast<const yixRollbackEvent*>(&event);
  if (!current_ || !ask || ask->reason != 0) {
    reply(client, event, YIX_REPLY_DONE);
    dropTransaction();
    return YIX_DONE;
  }
  const int rc = rereadMsg(client);
  reply(client, event, rc == YIX_DONE ? YIX_REPLY_DONE : YIX_REPLY_FAILED);
  return rc;
}

void yixResponder::dropTransaction() {
  current_.reset();
  releaseResponse();
  closeTheme("RspdCloseHandle");
  endTransaction();
}

int yixResponder::rereadMsg(yixVelaComponent& client) {
  const ReceivedIds rolledBack = idsOf(response_);
  closeTheme("RspdCloseHandle");
  releaseResponse();
  response_ = emptyMessage();
  // The response is back on the queue for the transaction in progress: a
  // stop signal does not cancel taking it again.
  getOptions_.ReceiveOptions &= ~PYLGOPT_CANCELWAIT;
  const bool got = pylGetResponse(hpyl_, &response_, &getOptions_, &sync_, &theme_) != 0;
  getOptions_.ReceiveOptions |= PYLGOPT_CANCELWAIT;
  // Another transaction's response may come first (a higher priority, or a
  // delivery the consumer held before the returned one): the rollback below
  // leaves it on the queue for its own transaction.
  if (got && idsOf(response_) == rolledBack) {
    if (!dispatcherLooksUp(opMode_)) {
      if (current_) current_->decodeVelaData(hpyl_, &response_, false);
      return YIX_DONE;
    }
    // A new message: the plug-in may still read the one it was given. The
    // Synchronous mode hands it over again.
    auto again = std::make_shared<yixVelaMessage>();
    again->setTID(transaction_->getTID());
    yixfwk::collectILSData(hpyl_, methods_, getOptions_.hFromILS, *again);
    closeILSHandle(getOptions_.hFromILS);
    if (again->decodeVelaData(hpyl_, &response_, true) == YIX_DONE) {
      current_ = std::move(again);
      if (opMode_ != kSynchronous || announce(client) == YIX_DONE) return YIX_DONE;
    }
  } else if (got) {
    // Another transaction's response: the inline-service data its get
    // gave goes too.
    closeILSHandle(getOptions_.hFromILS);
  } else {
    // The responder's re-read reports under the importer's label.
    reportVela("ImptGet");
  }
  // The response is not to be had again: the responder goes on with the next.
  const int rc = rollbackOr(YIX_FAILED);
  dropTransaction();
  return rc;
}
