#include "yixfw320/yix_recoverable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pyl/pyl_exit.h"
#include "roles/threads/error_analysis.h"
#include "roles/threads/role_messages.h"
#include "workqueue/room_wait.h"
#include "yixfw320/yix_component.h"
#include "yixfw320/yix_events.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"
#include "yixshr/yix_config_elements.h"

namespace {

constexpr uint32_t kNotConfigured = 0x80000045;
constexpr uint32_t kNoWorkQueue = 101;
constexpr uint32_t kCannotInitialize = 0x80000064;
constexpr uint32_t kInitializeRetry = 16;
constexpr uint32_t kQueryExits = PYLQCOPT_EXITS;
constexpr int kBoth = kYixSelectTid | kYixSelectCid;

uint32_t wordAt(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

bool yixfwk::hasErrorAnalysis(const PYLBUFFER& result) {
  const auto* bytes = static_cast<const uint8_t*>(result.pBuffer);
  const uint32_t size = result.BufLen;
  if (!bytes || size < 32) return false;
  const uint32_t items = wordAt(bytes + 8);
  size_t at = 16;
  for (uint32_t i = 0; i < items && at + 16 <= size; ++i) {
    const uint32_t type = wordAt(bytes + at + 8);
    const uint32_t length = wordAt(bytes + at + 12);
    const size_t data = at + 16;
    if (length > size - data) return false;
    if (type == kQueryExits && length >= 4) {
      const uint32_t count = wordAt(bytes + data);
      if (count > (length - 4) / 12) return false;
      for (uint32_t e = 0; e < count; ++e) {
        const uint8_t* entry = bytes + data + 4 + 12 * e;
        if (wordAt(entry) == PYLXTYPE_ERROR_ANALYSIS && wordAt(entry + 8) == 1) return true;
      }
    }
    at = data + length;
  }
  return false;
}

namespace {

// The connector events of an initialize that is tried again.
bool retriedInitialize(uint32_t event) {
  return event == 0x80000004 || event == 0x80000006 || event == 0x80000009;
}

const char* nameOf(yixUserIFData* status) {
  return status ? static_cast<const char*>(status->getName()) : "";
}

}  // namespace

yixRecoverable::yixRecoverable(yixStorageDescriptor* descriptor, const yixILSArray* methods)
    : yixTriggerable(0), storage_(nullptr), methods_(methods), ownership_(1) {
  if (descriptor) {
    ownedStorage_ = std::make_unique<yixStorage>(descriptor);
    storage_ = ownedStorage_.get();
  }
  sync_.Signature = PYLSYNC_SIGNATURE;
  sync_.Version = 1;
  sync_.Type = PYLSYNC_LOCAL;
}

yixRecoverable::yixRecoverable(HPYL connection, yixStorage* storage, const yixILSArray* methods)
    : yixTriggerable(0), storage_(storage), hpyl_(connection), methods_(methods), ownership_(0) {
  sync_.Signature = PYLSYNC_SIGNATURE;
  sync_.Version = 1;
  sync_.Type = PYLSYNC_LOCAL;
}

yixRecoverable::~yixRecoverable() { joinWorker(); }

bool yixfwk::runsErrorAnalysis(HPYL connection) {
  PYLBUFFER result{};
  bool found = false;
  if (pylQueryContext(connection, kQueryExits, &result)) found = hasErrorAnalysis(result);
  if (result.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(connection, &result);
  return found;
}

int yixRecoverable::requireErrorAnalysis(const char* element) {
  if (yixfwk::runsErrorAnalysis(hpyl_)) return 0;
  pylTerminate(&hpyl_);
  yixfwk::reportFrameworkError(kNotConfigured, element);
  return YIX_ABORT;
}

bool yixRecoverable::waitBeforeRetry(std::chrono::milliseconds pause) {
  if (driver_) return driver_->waitBeforeRetry(pause);
  return waitPause(pause, [this] { return keepRunning(); });
}

yixfwk::RoomOutcome yixRecoverable::callWithRoom(const char* operation,
                                                 const std::function<bool()>& call) {
  return yixfwk::callWithRoom(
      [this](std::chrono::milliseconds pause) { return waitBeforeRetry(pause); }, hpyl_, roleName_,
      operation, call);
}

int yixRecoverable::connectToVela(const char* label, const char* element, bool server,
                                  bool checkExit, yixUserIFData* status, yixStorage* storage) {
  appDef_ = PYLAPPDEF{};
  appDef_.Signature = PYLAPPDEF_SIGNATURE;
  appDef_.Version = 3;
  std::snprintf(appDef_.Name, sizeof appDef_.Name, "%s", element ? element : "");
  roleName_ = std::string(label ? label : "") + " " + nameOf(status);
  auto& except = yixExcept::instance();
  for (;;) {
    const int32_t ok =
        server ? pylServerInitialize(&appDef_, &hpyl_) : pylClientInitialize(&appDef_, &hpyl_);
    if (ok) break;
    uint32_t returnCode = 0;
    const uint32_t rc = except.recordLastVelaError(&returnCode);
    // A broker not yet reachable, or busy, may be so only for a while.
    if (returnCode == PYLRC_TRANSPORT_UNAVAILABLE || retriedInitialize(rc)) {
      except.reportRetry(kInitializeRetry, label, nameOf(status), status);
      if (waitBeforeRetry(yixRetryDelay(status, getExceptionCount("Init", 4)))) continue;
      thread().set_thread_status(true, yixThread::kStopped);
      return YIX_ABORT;
    }
    switch (rc) {
      case 0x80000001:
      case 0x80000005:
      case 0x80000008:
      case 0x8000000A:
        except.retry(kCannotInitialize, label, nameOf(status));
        [[fallthrough]];
      default:
        thread().set_thread_status(true, yixThread::kStopped);
        return YIX_ABORT;
    }
  }
  if (checkExit && requireErrorAnalysis(appDef_.Name) != 0) {
    thread().set_thread_status(true, yixThread::kStopped);
    return YIX_ABORT;
  }
  if (!storage || storage->open(hpyl_) != 0) {
    except.vela(hpyl_, "VelaStgQ", 8, 0, nullptr, nullptr, nullptr);
    pylTerminate(&hpyl_);
    except.retry(kNoWorkQueue, label, nameOf(status));
    thread().set_thread_status(true, yixThread::kStopped);
    return YIX_ABORT;
  }
  return YIX_DONE;
}

void yixRecoverable::saveUserData(const yixUserDataEvent& event) {
  auto item = std::make_unique<yixPlugInData>(event.tid, event.tag);
  item->setUserData(event.length, event.data);
  for (auto& pending : pending_)
    if (pending.id == event.tag && std::memcmp(pending.item->mid(), event.tid, kYixIdLength) == 0) {
      pending.item = std::move(item);
      return;
    }
  pending_.push_back({event.tag, std::move(item)});
}

void yixRecoverable::saveOthersUserData(yixTriggerEvent& event) {
  auto* commit = dynamic_cast<yixCommitEvent*>(&event);
  if (!commit) return;
  for (const yixCommitEvent::Item& other : commit->others) {
    auto item = std::make_unique<yixPlugInData>(other.tid, other.tag);
    item->setUserData(static_cast<uint32_t>(other.bytes.size()), other.bytes.data());
    pending_.push_back({other.tag, std::move(item)});
  }
  commit->others.clear();
}

bool yixRecoverable::heldFor(const Pending& pending, const uint8_t* tid) {
  return std::memcmp(pending.item->mid(), tid, kYixIdLength) == 0;
}

int yixRecoverable::writeOver(const Pending& pending, yixFlush flush) {
  yixPlugInData stored(pending.item->mid(), pending.id);
  int rc = storage_->read(true, hpyl_, &stored, kBoth, &sync_);
  if (rc == YIX_NOTHING) rc = YIX_DONE;
  return rc == YIX_DONE ? storage_->write(hpyl_, pending.item.get(), &sync_, flush) : rc;
}

int yixRecoverable::replaceOthersUserData(const uint8_t* tid, yixFlush flush) {
  for (const Pending& pending : pending_) {
    if (heldFor(pending, tid)) continue;
    const int rc = writeOver(pending, flush);
    if (rc != YIX_DONE) return rc;
  }
  return YIX_DONE;
}

yixFlush yixRecoverable::flushOf(bool asked) const {
  return asked && !storage_->ownConnection() ? yixFlush::Later : yixFlush::Wait;
}

yixFlush yixRecoverable::commitFlush(const yixTriggerEvent& event) const {
  const auto* asked = dynamic_cast<const yixCommitEvent*>(&event);
  return flushOf(asked && asked->flushLater);
}

bool yixRecoverable::completesWithCommit(const yixTriggerEvent& event) const {
  const auto* asked = dynamic_cast<const yixCommitEvent*>(&event);
  return asked && asked->completes && !storage_->ownConnection();
}

bool yixRecoverable::leavesWithCommit(const yixTransaction& stored) {
  const uint32_t status = stored.getStatus();
  const uint32_t* ids = nullptr;
  return (status == yixXactInit || status == yixXactCommit) && stored.getUserData(&ids) == 0;
}

int yixRecoverable::updateUserData(yixTransaction& transaction, yixFlush flush) {
  const uint8_t* tid = transaction.getTID();
  const uint32_t* ids = nullptr;
  const uint32_t count = transaction.getUserData(&ids);
  std::vector<uint32_t> listed(ids, ids + count);
  int rc = replaceOthersUserData(tid, flush);
  if (rc != YIX_DONE) return rc;
  // This transaction's items in order; one written over a listed id is
  // taken out of the walk for new ids.
  std::vector<const Pending*> own;
  for (const Pending& pending : pending_)
    if (heldFor(pending, tid)) own.push_back(&pending);
  for (uint32_t id : listed) {
    const auto same = std::find_if(own.begin(), own.end(), [id](const Pending* pending) {
      return pending && pending->id == id;
    });
    if (same == own.end()) continue;
    rc = writeOver(**same, flush);
    if (rc != YIX_DONE) return rc;
    *same = nullptr;
  }
  for (const Pending* pending : own) {
    if (!pending) continue;
    rc = storage_->write(hpyl_, pending->item.get(), &sync_, flush);
    if (rc != YIX_DONE) return rc;
    listed.push_back(pending->id);
  }
  transaction.setUserData(static_cast<uint32_t>(listed.size()), listed.data());
  return YIX_DONE;
}

void yixRecoverable::discardUserData() { pending_.clear(); }

void yixRecoverable::failedCommitUserData() {
  if (!transactionInProgress()) discardUserData();
}

int yixRecoverable::deleteUserData(yixTransaction& transaction) {
  const uint32_t* ids = nullptr;
  const uint32_t count = transaction.getUserData(&ids);
  for (uint32_t i = 0; i < count; ++i) {
    yixPlugInData stored(transaction.getTID(), ids[i]);
    const int rc = storage_->read(false, hpyl_, &stored, kBoth, &sync_);
    // An item already gone leaves nothing to remove.
    if (rc != YIX_DONE && rc != YIX_NOTHING) return rc;
  }
  return YIX_DONE;
}

int yixRecoverable::pauseOrContinue(const yixTriggerEvent& event, int32_t pause, int32_t resume) {
  if (event.type == pause) {
    if (runState_ == yixRolePaused) return YIX_FAILED;
    runState_ = yixRolePaused;
    return YIX_DONE;
  }
  if (event.type == resume) {
    if (runState_ != yixRolePaused) return YIX_FAILED;
    runState_ = yixRoleRunning;
    skip_ = 1;
    return YIX_DONE;
  }
  if (runState_ == yixRolePaused) return skip();
  return 1;
}

void yixRecoverable::start(const yixTriggerEvent&) { runState_ = yixRoleRunning; }

int yixRecoverable::beforeEvent(const yixTriggerEvent& event, int32_t pause, int32_t resume,
                                const uint8_t* currentTid) {
  if (runState_ == yixRoleNotStarted) {
    if (event.type != YIX_START_EVENT) return skip();
    start(event);
    return YIX_DONE;
  }
  const int common = pauseOrContinue(event, pause, resume);
  if (common != 1) return common;
  const uint8_t* tid = yixfwk::tidOf(event);
  if (inTransaction_ && currentTid && (!tid || std::memcmp(tid, currentTid, kYixIdLength) != 0))
    return skip();
  return 1;
}

int yixRecoverable::jettisonFor(yixVelaComponent& component, const yixTriggerEvent& event,
                                uint32_t direction, PYLMSG_3* record) {
  const auto* details = dynamic_cast<const yixJettisonEvent*>(&event);
  int rc = -1;
  if (details && record) {
    const KString ems = yixfwk::emsServiceOf(component);
    rc = yixExcept::instance().jettison(hpyl_, &sync_, &theme_, ems, direction, details->reason,
                                        details->texts[0], details->texts[1], details->texts[2],
                                        details->texts[3], record, nullptr);
  }
  reply(component, event, rc == 0 ? YIX_REPLY_DONE : YIX_REPLY_FAILED, yixfwk::kJettisonFailed);
  return rc == 0 ? YIX_DONE : YIX_FAILED;
}

void yixRecoverable::closeILSHandle(HPYLILS& handle) {
  if (handle == 0) return;
  PYLHANDLE closing = handle;
  handle = 0;
  pylCloseHandle(hpyl_, &closing);
}

void yixRecoverable::beginTransaction() {
  inTransaction_ = true;
  acceptWhileEnding(true);
}

void yixRecoverable::endTransaction() {
  inTransaction_ = false;
  skip_ = 1;
  acceptWhileEnding(false);
}

void yixRecoverable::reply(yixVelaComponent& component, const yixTriggerEvent& to, int32_t kind,
                           uint32_t reason) {
  answer(component, to, kind, kind == YIX_REPLY_DONE ? 0 : static_cast<int32_t>(reason));
}

void yixRecoverable::replyDone(yixVelaComponent& component, const yixTriggerEvent& to,
                               int32_t code) {
  answer(component, to, YIX_REPLY_DONE, code);
}

void yixRecoverable::answer(yixVelaComponent& component, const yixTriggerEvent& to, int32_t kind,
                            int32_t code) {
  yixTransactionEvent* made =
      kind == YIX_TRANSACTION_FAILURE ? new yixMessageEvent : new yixTransactionEvent;
  made->type = kind;
  made->origin = component.identity();
  if (const auto* from = dynamic_cast<const yixTransactionEvent*>(&to)) {
    made->target = from->origin;
    std::memcpy(made->tid, from->tid, sizeof made->tid);
  }
  made->code = code;
  if (component.notifyDispatcher(made) != 0) delete made;
}

int yixRecoverable::rollbackOr(int result) {
  return storage_->rollback(hpyl_, &sync_) == YIX_DONE ? result : YIX_ABORT;
}

int yixRecoverable::afterFailedCommit() {
  return inTransaction_ ? YIX_FAILED : rollbackOr(YIX_FAILED);
}

void yixRecoverable::closeTheme(const char* label) {
  if (theme_ == 0) return;
  PYLHANDLE handle = theme_;
  theme_ = 0;
  if (!pylCloseHandle(hpyl_, &handle)) reportVela(label);
}

int yixRecoverable::reportVela(const char* label, bool suppress, yixUserIFData* retry) {
  return yixExcept::instance().vela(hpyl_, label, static_cast<uint32_t>(std::strlen(label)),
                                    suppress ? 1 : 0, nullptr, retry ? this : nullptr, retry);
}

int yixRecoverable::receive(yixVelaComponent&) { return YIX_DONE; }
