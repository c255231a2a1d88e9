#include "roles/threads/importer.h"

#include <cstring>

#include "oslayer/own_wait_cancel.h"
#include "pyl/pyl.h"
#include "pyl/pyl_own_options.h"
#include "records/theme_sections.h"
#include "roles/threads/cancelled_get.h"
#include "roles/threads/commit_reply.h"
#include "roles/threads/role_messages.h"
#include "roles/threads/sender.h"
#include "workqueue/room_wait.h"
#include "yixfw320/yix_id_generator.h"
#include "yixfw320/yix_storage.h"

namespace {

using yixfwk::emptyMessage;
using yixfwk::RoomOutcome;
using yixfwk::tidOf;

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
constexpr uint32_t kGetRequest = 0x2148 | PYLGOPT_CANCELWAIT;
constexpr uint32_t kResponse = PYLPOPT_RETAINTHEME | PYLPOPT_CORRELID;  // 0x42
// The messaging core selects a request through the theme it came on (its
// correlation id is that theme's id); the ids go into the options too.
constexpr uint32_t kSelectByIds = PYLGOPT_USETHEME;
constexpr uint32_t kRequestInProgress = 2;
constexpr uint32_t kGivenMessage = 3;

// Modes whose message is stored and committed at once (Interlocked,
// Asynchronous); the others hand it to the dispatcher with the event.
bool storesMessage(int mode) { return mode == 1 || mode == 3; }
// The mode whose dispatcher hands a request given back to the importer to
// a synchronizer again (in the Coupled mode the synchronizer asks itself).
constexpr int kSynchronous = 2;
// Modes whose failed receive waits the retry delay.
bool retriesReceive(int mode) { return mode == 2 || mode == 3; }

yixVelaMessage* messageOf(yixTriggerEvent& event) {
  auto* carrier = dynamic_cast<yixMessageEvent*>(&event);
  return carrier ? dynamic_cast<yixVelaMessage*>(carrier->message) : nullptr;
}

void freeBuffer(HPYL connection, PYLMSG_3& message) {
  if (message.MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(connection, &message.MsgBuffer);
  message.MsgBuffer = PYLBUFFER{};
}

}  // namespace

yixFlush yixImporter::storedFlush() const {
  // A request stored as it arrives leaves its queue in the same unit: on the
  // work queue's own queue manager a machine stop before a later durable
  // commit undoes the take with the store, and the request comes again,
  // as one the plug-in committed with yixFlush::Later would. Records on a
  // connection of their own are committed before the take is let go, and
  // wait for the disk.
  return flushOf(true);
}

yixImporter::yixImporter(int opMode, yixStorageDescriptor* descriptor, const yixILSArray* methods)
    : yixRecoverable(descriptor, methods), opMode_(opMode) {
  runState_ = yixRoleNotStarted;
}

yixImporter::yixImporter(int opMode, HPYL connection, yixStorage* storage,
                         const yixILSArray* methods)
    : yixRecoverable(connection, storage, methods), opMode_(opMode) {
  runState_ = yixRoleNotStarted;
}

yixImporter::~yixImporter() {
  joinWorker();
  releaseRequest();
}

int yixImporter::procedure(void* argument) {
  return runBody(argument, {"Importer", true, "ImptClose", true});
}

void yixImporter::releaseRequest() {
  if (hpyl_) freeBuffer(hpyl_, request_);
  current_.reset();
}

void yixImporter::deleteStartUpData(size_t entry) {
  if (entry < startUp_.size()) startUp_.erase(startUp_.begin() + static_cast<long>(entry));
}

void yixImporter::start(const yixTriggerEvent& event) {
  runState_ = yixRoleRunning;
  responses_ = 0;
  jettisoned_ = 0;
  endTransaction();
  request_ = emptyMessage();
  response_ = emptyMessage();
  getOptions_ = PYLGETOPT{};
  getOptions_.Signature = PYLGETOPT_SIGNATURE;
  getOptions_.Version = 3;
  getOptions_.ReceiveOptions = kGetRequest;
  getOptions_.WaitLen = receiveWait_;
  putOptions_ = PYLPUTOPT{};
  putOptions_.Signature = PYLPUTOPT_SIGNATURE;
  putOptions_.Version = 3;
  putOptions_.Options = PYLOPT_FROM_PROFILE | kResponse;
  startUp_.clear();
  const auto* begin = dynamic_cast<const yixStartEvent*>(&event);
  for (uint32_t i = 0; begin && begin->transactions && i < begin->count; ++i) {
    const yixConnectRecord& record = begin->transactions[i];
    if (record.direction == yixInbound && record.status == yixXactInit) startUp_.push_back(record);
  }
}

int yixImporter::matchStartUp() {
  const auto& theme = transaction_->commonData().bytes();
  if (theme.empty()) return YIX_DONE;
  const auto id = yixfwk::findThemeSection(theme.data(), theme.size(), kYixThemeIdSection);
  if (!id || id->length < kYixIdLength) return YIX_DONE;
  for (size_t i = 0; i < startUp_.size(); ++i) {
    const yixConnectRecord& entry = startUp_[i];
    if (std::memcmp(entry.themeId, id->data, kYixIdLength) != 0 ||
        std::memcmp(entry.velaMid, transaction_->getVelaMID(), kYixIdLength) != 0)
      continue;
    uint8_t tid[kYixIdLength];
    std::memcpy(tid, entry.tid, sizeof tid);
    deleteStartUpData(i);
    auto stored = std::make_unique<yixTransaction>(tid);
    const int rc = storage_->read(true, hpyl_, stored.get(), kBoth, &sync_);
    if (rc == YIX_NOTHING) return YIX_DONE;
    if (rc != YIX_DONE) return rc;
    // The redelivered request goes on under the id it had.
    stored->setAgent(transaction_->getAgent());
    stored->decodeVelaData(0, &request_);
    stored->commonData().setBytes(theme.data(), static_cast<uint32_t>(theme.size()));
    transaction_ = std::move(stored);
    return 1;
  }
  return YIX_DONE;
}

int yixImporter::newTransaction(yixVelaComponent& server) {
  transaction_ = std::make_unique<yixTransaction>(
      yixInbound, static_cast<const char*>(*server.getName()), true);
  char tid[kYixIdLength];
  yixIDGenerator::process().getNewID(tid);
  transaction_->setTID(reinterpret_cast<const uint8_t*>(tid));
  transaction_->decodeVelaData(0, &request_);
  transaction_->decodeVelaTheme(hpyl_, theme_, true);
  const int matched = matchStartUp();
  if (matched < 0) return rollbackOr(YIX_FAILED);
  transaction_->setStatus(yixXactRequest);
  current_ = receivedRequest();
  if (!current_) return rollbackOr(YIX_FAILED);
  PYLSYNC* unit = storesMessage(opMode_) ? &sync_ : nullptr;
  // Written outside the unit that holds the message, the record waits for
  // no flush of its own: whatever depends on it (the plug-in's stored data,
  // the commit that takes the message and stores the status) comes after a
  // durable commit on this work queue, which carries it to the disk.
  const yixFlush flush = unit ? storedFlush() : yixFlush::Later;
  const int rc = matched == 1 ? storage_->write(hpyl_, transaction_.get(), unit, flush)
                              : storage_->createTID(hpyl_, transaction_.get(), unit, flush);
  return rc == YIX_DONE ? YIX_DONE : rollbackOr(YIX_FAILED);
}

std::shared_ptr<yixVelaMessage> yixImporter::receivedRequest() {
  auto made = std::make_shared<yixVelaMessage>();
  made->setTID(transaction_->getTID());
  yixfwk::collectILSData(hpyl_, methods_, getOptions_.hFromILS, *made);
  closeILSHandle(getOptions_.hFromILS);
  // A message that travels with its event may outlive this connection,
  // whose end frees the blocks it gave: it holds a copy of its own.
  if (made->decodeVelaData(hpyl_, &request_, !storesMessage(opMode_)) != 0) return nullptr;
  return made;
}

int yixImporter::announce(yixVelaComponent& server) {
  auto* arrived = new yixMessageEvent;
  arrived->type =
      current_->getVelaMsgType() == yixServerRequest ? YIX_SERVER_REQUEST : YIX_SERVER_DATAGRAM;
  arrived->origin = server.identity();
  std::memcpy(arrived->tid, transaction_->getTID(), kYixIdLength);
  if (!storesMessage(opMode_)) {
    arrived->message = current_.get();
    arrived->keeper = current_;
  }
  if (server.notifyDispatcher(arrived) == 0) return YIX_DONE;
  delete arrived;
  return YIX_ABORT;
}

int yixImporter::getVela(yixVelaComponent& server, int32_t wait) {
  releaseRequest();
  request_ = emptyMessage();
  getOptions_.WaitLen = wait;
  const RoomOutcome got = callWithRoom("ImptGet", [&] {
    const osl::BoundWaitCancel stoppedBy(&getsCancel());
    return pylGetRequest(hpyl_, &request_, &getOptions_, &sync_, &theme_) != 0;
  });
  if (got != RoomOutcome::Done) {
    // Stopping: nothing taken, nothing to report.
    if (got == RoomOutcome::Stopped || yixfwk::getEndedByCancel(getsCancel())) return YIX_DONE;
    const int rc = reportVela("ImptGet", false, retriesReceive(opMode_) ? status_ : nullptr);
    // Nothing arrived within the wait: not a failure, and no unit to
    // commit (a shared connection's belongs to its owner).
    if (rc == YIX_SKIP) return YIX_DONE;
    if (rc == YIX_ABORT) return rollbackOr(YIX_ABORT);
    storage_->commit(hpyl_, &sync_);
    return rc;
  }
  int rc = newTransaction(server);
  if (rc == YIX_DONE && storesMessage(opMode_)) {
    closeTheme("ImptCloseHandle");
    if (storage_->write(hpyl_, current_.get(), &sync_, storedFlush()) != YIX_DONE ||
        storage_->commit(hpyl_, &sync_) != YIX_DONE)
      rc = rollbackOr(YIX_FAILED);
  }
  if (rc != YIX_DONE) {
    releaseRequest();
    closeTheme("ImptCloseHandle");
    return rc;
  }
  if (announce(server) != YIX_DONE) {
    releaseRequest();
    closeTheme("ImptCloseHandle");
    return YIX_ABORT;
  }
  // A request stored and committed is the work queue's: what comes for its
  // transaction (a jettison, possibly before the next get) takes it from
  // there, never from this copy, whose theme is closed.
  if (storesMessage(opMode_)) releaseRequest();
  // Except Asynchronous, the next request waits for this one's end.
  if (opMode_ != 3) beginTransaction();
  return YIX_DONE;
}

void yixImporter::leaveStoredRequest() {
  if (storesMessage(opMode_)) endTransaction();
}

int yixImporter::process_event(yixTriggerEvent* event, yixComponent* component) {
  auto& server = *static_cast<yixVelaComponent*>(component);
  // Named by its new TID, for the transaction this importer holds under the
  // previous one.
  if (event->type == YIX_TRANSACTION_MOVED && runState_ != yixRoleNotStarted)
    return follow(*event, server);
  const int first = beforeEvent(*event, 53, 57, transaction_ ? transaction_->getTID() : nullptr);
  if (first != 1) return first;
  const uint8_t* tid = tidOf(*event);
  switch (event->type) {
    case 6:
      return putResponse(*event, server);
    case YIX_USER_DATA:
      saveUserData(static_cast<const yixUserDataEvent&>(*event));
      reply(server, *event, YIX_REPLY_DONE);
      return YIX_DONE;
    case 16:
      return jettisonInProgress(*event, server);
    case 17:
      return jettisonGiven(*event, server);
    case 20:
      return tid ? commit(*event, server) : YIX_ABORT;
    case YIX_ROLLBACK:
      return rollback(*event, server);
    default:
      return YIX_ABORT;
  }
}

int yixImporter::follow(yixTriggerEvent& event, yixVelaComponent& server) {
  const auto* moved = dynamic_cast<const yixMovedEvent*>(&event);
  if (!moved || !inTransaction_ || !transaction_ ||
      std::memcmp(moved->previous, transaction_->getTID(), kYixIdLength) != 0) {
    reply(server, event, YIX_REPLY_FAILED, YIX_NOT_DELIVERABLE);
    return YIX_FAILED;
  }
  transaction_->setTID(moved->tid);
  reply(server, event, YIX_REPLY_DONE);
  return YIX_DONE;
}

int yixImporter::putResponse(yixTriggerEvent& event, yixVelaComponent& server) {
  yixVelaMessage* message = messageOf(event);
  if (!message ||
      message->encodeVelaTheme(hpyl_, &theme_, true, message->getETEArray()) != YIX_DONE) {
    reply(server, event, YIX_REPLY_FAILED);
    return YIX_FAILED;
  }
  response_ = emptyMessage();
  message->encodeVelaData(hpyl_, &response_);
  yixfwk::correlate(putOptions_, response_, current_ ? current_->getVelaMID() : nullptr);
  putOptions_.hToILS = yixfwk::attachILSData(methods_, *message, 0);
  const uint32_t base = putOptions_.Options;
  if (message->getFlag() & kYixNotifyFlag) putOptions_.Options |= PYLPOPT_NOTIFY;
  // Left to the unit's commit, which the plug-in made with yixFlush::Later.
  const auto* carrier = dynamic_cast<const yixMessageEvent*>(&event);
  if (carrier && flushOf(carrier->flushLater) == yixFlush::Later)
    putOptions_.Options |= PYLPOPT_FLUSHLATER;
  const RoomOutcome put = callWithRoom("ImptPutResponse", [&] {
    return pylPutResponse(hpyl_, &response_, &putOptions_, &sync_, &theme_) != 0;
  });
  putOptions_.Options = base;
  if (putOptions_.hToILS) {
    PYLHANDLE handle = putOptions_.hToILS;
    putOptions_.hToILS = 0;
    pylCloseHandle(hpyl_, &handle);
  }
  if (put == RoomOutcome::Done) {
    ++responses_;
    reply(server, event, YIX_REPLY_DONE);
    return YIX_DONE;
  }
  if (put == RoomOutcome::Failed) reportVela("ImptPutResponse");
  reply(server, event, YIX_REPLY_FAILED);
  return YIX_FAILED;
}

int yixImporter::jettisonInProgress(yixTriggerEvent& event, yixVelaComponent& server) {
  const uint8_t* tid = tidOf(event);
  std::unique_ptr<yixVelaMessage> loaded;
  PYLMSG_3 record = emptyMessage();
  if (current_) {
    current_->encodeVelaData(hpyl_, &record);
  } else if (tid) {
    auto stored = std::make_unique<yixTransaction>(tid);
    if (storage_->peek_first(hpyl_, stored.get(), kBoth) == YIX_DONE && theme_ == 0)
      stored->encodeVelaTheme(hpyl_, &theme_, true, nullptr);
    for (uint32_t kind : {yixServerRequest, yixServerDatagram}) {
      loaded = std::make_unique<yixVelaMessage>();
      loaded->setMID(tid);
      loaded->setCID(kind);
      if (storage_->read(false, hpyl_, loaded.get(), kBoth, &sync_) == YIX_DONE) break;
      loaded.reset();
    }
    if (loaded) loaded->encodeVelaData(hpyl_, &record);
    // Until its commit or rollback the jettisoned transaction is the one in
    // progress, whichever request arrived last.
    transaction_ = std::move(stored);
    beginTransaction();
  }
  return jettisonFor(server, event, kRequestInProgress, current_ || loaded ? &record : nullptr);
}

int yixImporter::jettisonGiven(yixTriggerEvent& event, yixVelaComponent& server) {
  yixVelaMessage* message = messageOf(event);
  PYLMSG_3 record = emptyMessage();
  if (message) message->encodeVelaData(hpyl_, &record);
  const int rc = jettisonFor(server, event, kGivenMessage, message ? &record : nullptr);
  if (rc == YIX_DONE) ++jettisoned_;
  return rc;
}

int yixImporter::commit(yixTriggerEvent& event, yixVelaComponent& server) {
  const yixFlush flush = commitFlush(event);
  // Records of other transactions the plug-in kept for this commit go in
  // the unit that takes the request.
  saveOthersUserData(event);
  // A message the plug-in completes right after this commit leaves the
  // work queue with its record in the unit that takes it: a stop leaves
  // both or neither. Records on a connection of their own, committed
  // before the message's, stay for the plug-in's complete.
  const auto* asked = dynamic_cast<const yixCommitEvent*>(&event);
  const bool completes = asked && asked->completes && opMode_ == kSynchronous && current_ &&
                         !storage_->ownConnection();
  yixTransaction stored(tidOf(event));
  int rc = storage_->read(!completes, hpyl_, &stored, kBoth, &sync_);
  if (rc == YIX_DONE) rc = updateUserData(stored, flush);
  // Only a transaction that lists no data of the plug-in's goes: a
  // complete would take its records too.
  const uint32_t* ids = nullptr;
  const bool leaves = rc == YIX_DONE && completes && stored.getUserData(&ids) == 0;
  if (rc == YIX_DONE && !leaves) {
    stored.setStatus(yixXactCommit);
    rc = storage_->write(hpyl_, &stored, &sync_, flush);
  }
  if (rc != YIX_DONE) {
    failedCommitUserData();
    yixExcept::instance().recordLastVelaError();
    reply(server, event, YIX_REPLY_FAILED);
    return rollbackOr(YIX_FAILED);
  }
  if (storage_->commit(hpyl_, &sync_) != YIX_DONE) {
    failedCommitUserData();
    reply(server, event, YIX_REPLY_FAILED);
    return afterFailedCommit();
  }
  committedUserData();
  replyDone(server, event, leaves ? yixfwk::kReplyCompletedWithCommit : 0);
  releaseRequest();
  closeTheme("ImptCloseHandle");
  server.updateMessageCounters(&responses_, &jettisoned_);
  endTransaction();
  return YIX_DONE;
}

int yixImporter::rollback(yixTriggerEvent& event, yixVelaComponent& server) {
  discardUserData();
  if (storage_->rollback(hpyl_, &sync_) != YIX_DONE) {
    reply(server, event, YIX_REPLY_FAILED);
    return YIX_ABORT;
  }
  reply(server, event, YIX_REPLY_DONE);
  const auto* ask = dynamic_cast<const yixRollbackEvent*>(&event);
  // A rollback with a reason ends the transaction; without one the
  // request is got again, if the importer holds it: one stored and
  // committed as it arrived stays in the work queue.
  if (!ask || ask->reason != 0 || !transaction_ || !current_) {
    dropTransaction();
    return YIX_DONE;
  }
  return rereadRequest(server);
}

void yixImporter::dropTransaction() {
  responses_ = 0;
  jettisoned_ = 0;
  releaseRequest();
  closeTheme("ImptCloseHandle");
  endTransaction();
}

int yixImporter::rereadRequest(yixVelaComponent& server) {
  if (!transaction_) return YIX_FAILED;
  freeBuffer(hpyl_, request_);
  request_ = emptyMessage();
  // The message is back on the queue for the transaction in progress: a
  // stop signal does not cancel taking it again.
  getOptions_.ReceiveOptions = (getOptions_.ReceiveOptions | kSelectByIds) & ~PYLGOPT_CANCELWAIT;
  std::memcpy(getOptions_.MsgId, transaction_->getVelaMID(), kYixIdLength);
  std::memcpy(getOptions_.CorrelId, transaction_->getVelaCID(), kYixIdLength);
  const bool got = pylGetRequest(hpyl_, &request_, &getOptions_, &sync_, &theme_) != 0;
  getOptions_.ReceiveOptions = (getOptions_.ReceiveOptions & ~kSelectByIds) | PYLGOPT_CANCELWAIT;
  if (got) {
    responses_ = 0;
    // A new message: the plug-in may still read the one it was given. The
    // Synchronous mode hands it over again.
    current_ = receivedRequest();
    if (current_ && (opMode_ != kSynchronous || announce(server) == YIX_DONE)) return YIX_DONE;
  } else if (reportVela("ImptGet") == YIX_ABORT) {
    return YIX_ABORT;
  }
  // The request is not to be had again: the importer goes on with the next.
  const int rc = rollbackOr(YIX_FAILED);
  dropTransaction();
  return rc;
}
