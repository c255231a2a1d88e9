#include "hozbase/avo_anchor.h"

#include <mutex>
#include <new>

#include "hozbase/agent_framework.h"
#include "hozbase/cache_item.h"
#include "hozbase/channel_report.h"
#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

constexpr uint32_t kCreatorFlags = kDqBlocking | kDqLocalQueue | kDqSegments;

std::mutex routinesMutex;
ServiceRoutines routines;

ServiceRoutines currentRoutines() {
  std::lock_guard<std::mutex> hold(routinesMutex);
  return routines;
}

}  // namespace

void SetServiceRoutines(ServiceRoutines set) {
  std::lock_guard<std::mutex> hold(routinesMutex);
  routines = set;
}

AvoAnchor::AvoAnchor(int index) : AttachedProcess("AvoAnchor", index) {
  referenceList.SetContainer(this, "AvoAnchor");
  pRef = new (std::nothrow) AnchorRef;
  reason = attach();
  if (reason != 0) {
    CloseMemory();
    valid = 0;
  } else if (startAdding()) {
    valid = 1;
  } else {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_THREAD, 0);
    reason = 29;
    CloseMemory();
    valid = 0;
  }
  ReturnThreadHandle(&routerThread);
}

bool AvoAnchor::startAdding() {
  addBE_ = currentRoutines().addBE;
  if (!addBE_) return false;
  adding = true;
  if (StartNamedThread(&workerThread, runAddBE, this, __FILE__, __LINE__, "AddBE") == kThreadOk)
    return true;
  adding = false;
  return false;
}

int AvoAnchor::runAddBE(void* argument) {
  auto* anchor = static_cast<AvoAnchor*>(argument);
  const int result = anchor->addBE_(anchor);
  anchor->adding = false;
  anchor->RaiseNotify();
  return result;
}

int AvoAnchor::attach() {
  if (!Anchor::valid || !pRef) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_ANCHOR_CREATE, 0);
    return 4;
  }
  if (int failed = lockAnchor()) return failed;
  if (!get_entry(entry_index)) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
    return unlockAnchor(9);
  }
  ApplicationEntry& e = *entry_shm;
  service = e.InlineService;
  pRef->etemessages = static_cast<int32_t>(e.etemessages);
  pRef->alertsmax = static_cast<int32_t>(e.alertsmax);
  pRef->inflightmessages = static_cast<int32_t>(e.inflightmessages);
  pRef->retaininterval = static_cast<int32_t>(e.retaininterval);
  char name[kObjNameBytes + 1];
  AVO_CopyUnpad(name, service.ObjName, kObjNameBytes);
  QueueRequest request;
  request.size = e.DqSize;
  request.flags = e.DqFlags & kCreatorFlags;
  request.name = name;
  request.factory = MakeCacheItem;
  request.refuseExisting = true;
  request.registered = Load(e.RegistrationTime);
  request.agentEvent = &e.AgentEvent;
  request.dqLock = &e.DqLock;
  request.dqMemory = &e.DqMemory;
  request.partner = &e.ClientEvent;
  return unlockAnchor(createQueue(request));
}

AvoAnchor::~AvoAnchor() {
  Clean();
  if (pRef && !pRef->anchorItem.List() && !pRef->elementItem.List() && reason != 0) {
    // An attach that failed never reached the model.
    delete pRef;
    pRef = nullptr;
  }
}

template <class Fn>
int AvoAnchor::withEntry(Fn fn) {
  if (!anchorLock || anchorLock->lock() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK, anchorLock ? anchorLock->LastError : 0);
    return 24;
  }
  int result = 0;
  if (!get_entry(entry_index, 0)) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
    result = 9;
  } else {
    fn(*entry_shm);
  }
  if (!anchorLock->unlock()) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_UNLOCK, anchorLock->LastError);
    result = 23;
  }
  return result;
}

int AvoAnchor::FreeEntry() {
  const int rc =
      get_entry(entry_index, 0) && stillRegistered(entry_shm->flags, entry_shm->RegistrationTime)
          ? ReleaseApplication(entry_index)
          : 9;
  if (rc) HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
  return rc;
}

int AvoAnchor::Clean() {
  if (!valid) return 0;
  WaitNamedThread(&workerThread);
  if (ThreadRoutineFn removeBE = currentRoutines().removeBE) {
    if (StartNamedThread(&workerThread, removeBE, this, __FILE__, __LINE__, "RemoveBE") ==
        kThreadOk)
      WaitNamedThread(&workerThread);
    else
      HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_THREAD, 0);
  }
  return releaseEntry();
}

int AvoAnchor::TerminateILS() {
  return withEntry([](ApplicationEntry& e) { e.TerminateRequest = 1; });
}

int AvoAnchor::UpdateEteControls(const TraceControl& control) {
  return withEntry([&](ApplicationEntry& e) {
    StoreControl(e.EteControl, control.Style);
    e.EteExpireTime = Store(control.EndTime);
    e.EteNumber = control.Number;
  });
}

int AvoAnchor::UpdateInflightControls(const TraceControl& control) {
  return withEntry([&](ApplicationEntry& e) {
    StoreControl(e.InflightControl, control.Style);
    e.InflightExpireTime = Store(control.EndTime);
    e.InflightNumber = control.Number;
  });
}

int AvoAnchor::UpdateEte(int on, int component) {
  return withEntry([&](ApplicationEntry& e) {
    int32_t& count = component ? e.EteComponentRequests : e.EteSummaryRequests;
    StoreControl(count, LoadControl(count) + (on ? 1 : -1));
  });
}

int AvoAnchor::UpdateInflight(int on) {
  return withEntry([&](ApplicationEntry& e) {
    StoreControl(e.InflightRequests, LoadControl(e.InflightRequests) + (on ? 1 : -1));
  });
}

int AvoAnchor::GetTraceInfo(int* eteOn, uint32_t* eteSeconds, uint32_t* eteNumber, int* inflightOn,
                            uint32_t* inflightSeconds, uint32_t* inflightNumber) {
  const TimeValue now = CurrentTime();
  auto left = [&](StoredTime until) -> uint32_t {
    return until.seconds > now.seconds ? until.seconds - now.seconds : 0;
  };
  return withEntry([&](ApplicationEntry& e) {
    *eteOn = (e.EteControl & 3) == 2 || e.EteComponentRequests > 0 || e.EteSummaryRequests > 0;
    *eteSeconds = left(e.EteExpireTime);
    *eteNumber = e.EteNumber;
    *inflightOn = e.InflightControl != 0 || e.InflightRequests > 0;
    *inflightSeconds = left(e.InflightExpireTime);
    *inflightNumber = e.InflightNumber;
  });
}

void AvoAnchor::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("pRef = %p", static_cast<const void*>(pRef));
  HOZ_NOTE("valid = %d", valid);
  HOZ_NOTE("reason = %d", reason);
  HOZ_NOTE("entry_index = %d", entry_index);
  HOZ_NOTE("TerminateFlag = %d", TerminateFlag.load());
  Anchor::Print();
  if (anchorLock) anchorLock->Print();
  if (agentEvent) agentEvent->Print();
  if (dqLock) dqLock->Print();
  if (dqMemory) dqMemory->Print();
  if (partnerEvent) partnerEvent->Print();
  if (dataQueue) dataQueue->Print();
  routerThread.Print();
}

}  // namespace hoz
