#include "hozbase/attached_process.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "hozbase/channel_report.h"
#include "hozbase/hoz_error.h"
#include "oslayer/named_object.h"

namespace hoz {
namespace {

// A queue's size comes from the entry: held to what an exit's setting can
// ask for and a little.
constexpr uint32_t kLargestQueue = 1u << 20;

// A process of another user that made its objects for no group of this
// agent's user registers and is never served: the code alone says nothing
// of why, so the operator hears whose the object is and what to set.
void sayUnopenedPartner(const std::string& name) {
  int64_t changed = 0;
  uid_t owner = 0;
  if (!osl::namedObjectStatus(name, changed, owner) || owner == ::geteuid()) return;
  const std::string line = "The inline service's event /dev/shm/" + name + " belongs to user " +
                           std::to_string(owner) +
                           " and is not open to this agent: its process is not served until it "
                           "makes its objects for a group of this agent's user (HOZGROUP)";
  hozInsertLog(1, line.c_str(), "hozapchn");
}

}  // namespace

AttachedProcess::AttachedProcess(const char* context, int index)
    : Anchor(context), entry_index(index) {}

AttachedProcess::~AttachedProcess() {
  releaseQueueObjects();
  anchorLock.reset();
}

void AttachedProcess::releaseQueueObjects() {
  dataQueue.reset();
  partnerEvent.reset();
  dqLock.reset();
  dqMemory.reset();
  agentEvent.reset();
}

int AttachedProcess::lockAnchor() {
  anchorLock = std::make_unique<Lock>(common_shm->AnchorLock);
  if (!anchorLock->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK_CREATE, anchorLock->LastError);
    return 22;
  }
  if (anchorLock->lock() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK, anchorLock->LastError);
    return 24;
  }
  return 0;
}

int AttachedProcess::unlockAnchor(int result) {
  if (anchorLock->unlock()) return result;
  HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_UNLOCK, anchorLock->LastError);
  return 23;
}

int AttachedProcess::freedFor() {
  const int freed = FreeEntry();
  releaseQueueObjects();
  return freed ? freed : 3;
}

// No router will serve the entry: it goes back to the free list, or every
// retry of its exit would leave one more entry attached to nobody.
int AttachedProcess::failedFor(int code) {
  FreeEntry();
  releaseQueueObjects();
  return code;
}

bool AttachedProcess::stillRegistered(uint32_t flags, StoredTime registered) const {
  return (flags & (kEntryAttached | kEntryNew)) && registered.seconds == registeredAt_.seconds &&
         registered.millis == registeredAt_.millis;
}

int AttachedProcess::createQueue(const QueueRequest& request) {
  registeredAt_ = request.registered;
  agentEvent = std::make_unique<Notify>(2, 1);
  if (!agentEvent->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_EVENT_CREATE, agentEvent->LastError);
    return failedFor(25);
  }
  dqMemory = std::make_unique<Shm>(3, request.size <= kLargestQueue ? request.size : 0);
  if (request.refuseExisting && dqMemory->valid && dqMemory->IsInitialized()) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_DQ_EXISTS, 0);
    dqMemory.reset();
  }
  if (!dqMemory || !dqMemory->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_CREATE, dqMemory ? dqMemory->LastError : 0);
    return failedFor(7);
  }
  dqLock = std::make_unique<Lock>(1);
  if (!dqLock->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK_CREATE, dqLock->LastError);
    return failedFor(22);
  }
  agentEvent->GetInfo(request.agentEvent);
  dqLock->GetInfo(request.dqLock);
  dqMemory->GetInfo(request.dqMemory);
  partnerEvent = std::make_unique<Notify>(*request.partner);
  if (!partnerEvent->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_EVENT_CREATE, partnerEvent->LastError);
    if (partnerEvent->LastError == EACCES) sayUnopenedPartner(request.partner->event.text());
    return freedFor();
  }
  dataQueue = std::make_unique<DataQueue>(request.name, dqMemory.get(), request.size,
                                          agentEvent.get(), partnerEvent.get(), dqLock.get(),
                                          request.flags, common_shm->MaxWait, request.factory);
  if (!dataQueue->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_DQ_CREATE, 0);
    return failedFor(11);
  }
  // The partner waits MaxWait seconds from its registration: answer only
  // while it surely still waits.
  const int64_t waited = DiffSeconds(CurrentTime(), request.registered);
  if (waited < static_cast<int64_t>(common_shm->MaxWait) - 10 && partnerEvent->raise()) return 0;
  HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_RAISE, 0);
  return freedFor();
}

int AttachedProcess::releaseEntry() {
  if (!valid) return 0;
  WaitNamedThread(&workerThread);
  int result = 0;
  if (anchorLock->lock() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK, anchorLock->LastError);
    result = 24;
  } else {
    result = unlockAnchor(FreeEntry());
  }
  valid = 0;
  return result;
}

int AttachedProcess::read_wait() {
  if (TerminateFlag) return 3;
  const int result = dataQueue ? dataQueue->read_wait(nullptr, 1) : 16;
  return TerminateFlag ? 3 : result;
}

int AttachedProcess::read_wait_for_batch() {
  if (TerminateFlag) return 3;
  const int result = dataQueue ? dataQueue->read_wait_for_batch(nullptr) : 16;
  return TerminateFlag ? 3 : result;
}

void AttachedProcess::Terminate(hozThreadHandle* router) {
  TerminateFlag = 1;
  if (agentEvent) agentEvent->raise();
  if (router) *router = routerThread;
}

int AttachedProcess::RaiseNotify() { return agentEvent && agentEvent->raise() ? 0 : 27; }

}  // namespace hoz
