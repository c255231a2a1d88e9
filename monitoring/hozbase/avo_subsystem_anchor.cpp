#include "hozbase/avo_subsystem_anchor.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "hozbase/channel_report.h"
#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

constexpr uint32_t kLargestQueue = 1u << 20;
constexpr uint32_t kSubsystemQueueFlags = kDqLocalQueue | kDqSegments;

bool matches(const SubsystemData& data, const char* subsystem, const char* subsystemId) {
  return strncasecmp(data.Subsystem, subsystem, kObjNameBytes) == 0 &&
         strncasecmp(data.SubsystemId, subsystemId, kObjNameBytes) == 0;
}

// The first attached subsystem of that name and id; the list lock is held.
AvoSubsystemAnchor* find(const char* subsystem, const char* subsystemId) {
  for (auto* item = SubsystemList().Head(); item; item = item->Next()) {
    auto* anchor = static_cast<AvoSubsystemAnchor*>(item->Object());
    if (matches(anchor->data, subsystem, subsystemId)) return anchor;
  }
  return nullptr;
}

}  // namespace

LockedList& SubsystemList() {
  static LockedList* list = [] {
    auto* made = new LockedList;
    made->SetContainer(nullptr, "GlobalInfo AvoSubsystemAnchor list");
    return made;
  }();
  return *list;
}

AvoSubsystemAnchor::AvoSubsystemAnchor(int index)
    : Anchor("AvoSubsystemAnchor"), entry_index(index) {
  cacheMutex.Init("CacheMutex");
  reason = attach();
  if (reason != 0) {
    CloseMemory();
    valid = 0;
  } else {
    valid = 1;
  }
  ReturnThreadHandle(&routerThread);
}

AvoSubsystemAnchor::~AvoSubsystemAnchor() {
  Clean();
  commandLock.reset();
  releaseQueueObjects();
  anchorLock.reset();
}

void AvoSubsystemAnchor::releaseQueueObjects() {
  dataQueue.reset();
  subsystemEvent.reset();
  dqLock.reset();
  dqMemory.reset();
  agentEvent.reset();
}

int AvoSubsystemAnchor::attach() {
  if (!Anchor::valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_ANCHOR_CREATE, 0);
    return 4;
  }
  anchorLock = std::make_unique<Lock>(common_shm->AnchorLock);
  if (!anchorLock->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK_CREATE, anchorLock->LastError);
    return 22;
  }
  if (anchorLock->lock() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK, anchorLock->LastError);
    return 24;
  }
  int result = 0;
  auto fail = [&](int code, const char* name, int value, int lastError) {
    ChannelReport(nullptr, code, lastError, 2, __LINE__, "attach", name);
    releaseQueueObjects();
    commandLock.reset();
    result = value;
  };
  if (!get_subsystem_entry(entry_index)) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
    result = 9;
  } else {
    SubsystemEntry& e = *subsystem_shm;
    commandLock = std::make_unique<Lock>(1);
    data = e.Data;
    const TimeValue registered = Load(e.RegistrationTime);
    const uint32_t dqSize = e.DqSize;
    agentEvent = std::make_unique<Notify>(2, 1);
    if (!commandLock->valid) {
      fail(HOZRC_FAILED_LOCK_CREATE, "HOZRC_FAILED_LOCK_CREATE", 22, commandLock->LastError);
    } else if (!agentEvent->valid) {
      fail(HOZRC_FAILED_EVENT_CREATE, "HOZRC_FAILED_EVENT_CREATE", 25, agentEvent->LastError);
    } else {
      dqMemory = std::make_unique<Shm>(3, dqSize <= kLargestQueue ? dqSize : 0);
      dqLock = std::make_unique<Lock>(1);
      if (!dqMemory->valid) {
        fail(HOZRC_FAILED_SHM_CREATE, "HOZRC_FAILED_SHM_CREATE", 7, dqMemory->LastError);
      } else if (!dqLock->valid) {
        fail(HOZRC_FAILED_LOCK_CREATE, "HOZRC_FAILED_LOCK_CREATE", 22, dqLock->LastError);
      }
    }
    if (result == 0) {
      commandLock->GetInfo(&e.CommandLock);
      agentEvent->GetInfo(&e.AgentEvent);
      dqLock->GetInfo(&e.DqLock);
      dqMemory->GetInfo(&e.DqMemory);
      subsystemEvent = std::make_unique<Notify>(e.SubsystemEvent);
      if (!subsystemEvent->valid) {
        const int freed = FreeEntry();
        fail(HOZRC_FAILED_EVENT_CREATE, "HOZRC_FAILED_EVENT_CREATE", freed ? freed : 3,
             subsystemEvent->LastError);
      }
    }
    if (result == 0) {
      dataQueue = std::make_unique<DataQueue>(nullptr, dqMemory.get(), dqSize, agentEvent.get(),
                                              subsystemEvent.get(), dqLock.get(),
                                              kSubsystemQueueFlags, common_shm->MaxWait);
      if (!dataQueue->valid) fail(HOZRC_FAILED_DQ_CREATE, "HOZRC_FAILED_DQ_CREATE", 11, 0);
    }
    if (result == 0) {
      const int64_t waited = DiffSeconds(CurrentTime(), registered);
      if (waited >= static_cast<int64_t>(common_shm->MaxWait) - 10 || !subsystemEvent->raise()) {
        const int freed = FreeEntry();
        fail(HOZRC_FAILED_RAISE, "HOZRC_FAILED_RAISE", freed ? freed : 3, 0);
      }
    }
  }
  if (!anchorLock->unlock()) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_UNLOCK, anchorLock->LastError);
    result = 23;
  }
  return result;
}

int AvoSubsystemAnchor::read_wait() {
  if (TerminateFlag) return 3;
  const int result = dataQueue ? dataQueue->read_wait(nullptr, 1) : 16;
  return TerminateFlag ? 3 : result;
}

int AvoSubsystemAnchor::FreeEntry() {
  const int rc = ReleaseSubsystem(entry_index);
  if (rc) HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
  return rc;
}

int AvoSubsystemAnchor::Clean() {
  if (!valid) return 0;
  WaitNamedThread(&workerThread);
  int result = 0;
  if (anchorLock->lock() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK, anchorLock->LastError);
    result = 24;
  } else {
    result = FreeEntry();
    if (!anchorLock->unlock()) {
      HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_UNLOCK, anchorLock->LastError);
      result = 23;
    }
  }
  valid = 0;
  return result;
}

int AvoSubsystemAnchor::SendCommands() {
  if (!valid) return 0;
  int result = 0;
  if (anchorLock->lock() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK, anchorLock->LastError);
    return 24;
  }
  if (commandLock->lock() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK, commandLock->LastError);
    result = 24;
  } else {
    if (!get_subsystem_entry(entry_index, 0)) {
      HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
      result = 9;
    } else {
      SubsystemEntry& e = *subsystem_shm;
      int copied = 0;
      // The count comes from the subsystem process: never past the slots.
      while (e.NumCommands < kMaxCommands && commands.Count() > 0) {
        std::unique_ptr<SingleUserItem> oldest(commands.PopFront());
        std::memcpy(&e.Commands[e.NumCommands], oldest->data, kCommandBytes);
        ++e.NumCommands;
        ++copied;
      }
      if (copied == 0) HOZ_NOTE("No commands transfered");
    }
    if (!commandLock->unlock()) {
      HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_UNLOCK, commandLock->LastError);
      result = 23;
    }
  }
  if (!anchorLock->unlock()) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_UNLOCK, anchorLock->LastError);
    result = 23;
  }
  return result;
}

int AvoSubsystemAnchor::SendCommand(const SubsystemCommand& command) {
  auto* item = new (std::nothrow) SingleUserItem;
  auto* copy = item ? new (std::nothrow) unsigned char[kCommandBytes] : nullptr;
  if (!copy) {
    delete item;
    return 80;
  }
  std::memcpy(copy, &command, kCommandBytes);
  item->data = copy;
  item->length = kCommandBytes;
  item->dataType = kCommandDataType;
  commands.Append(item);
  SendCommands();
  return 0;
}

void AvoSubsystemAnchor::Terminate(hozThreadHandle* router) {
  TerminateFlag = 1;
  if (agentEvent) agentEvent->raise();
  if (router) *router = routerThread;
}

int AvoSubsystemAnchor::RaiseNotify() { return agentEvent && agentEvent->raise() ? 0 : 27; }

int StartProcessOnSubystem(const char* subsystem, const char* subsystemId,
                           const SubsystemCommand& command) {
  LockedList& list = SubsystemList();
  list.Lock();
  AvoSubsystemAnchor* found = find(subsystem, subsystemId);
  const int result = found ? found->SendCommand(command) : kNoSubsystem;
  list.Unlock();
  return result;
}

void SendQueuedCommands() {
  LockedList& list = SubsystemList();
  list.Lock();
  for (auto* item = list.Head(); item; item = item->Next())
    static_cast<AvoSubsystemAnchor*>(item->Object())->SendCommands();
  list.Unlock();
}

void PurgeCommandsOnSubystem(const char* subsystem, const char* subsystemId, uint32_t requester) {
  LockedList& list = SubsystemList();
  list.Lock();
  if (AvoSubsystemAnchor* found = find(subsystem, subsystemId)) {
    ItemList kept("AvoSubsystemAnchor Command List");
    while (SingleUserItem* command = found->commands.PopFront()) {
      uint32_t word;
      std::memcpy(&word, command->data, sizeof word);
      if (word == requester)
        delete command;
      else
        kept.Append(command);
    }
    while (SingleUserItem* command = kept.PopFront()) found->commands.Append(command);
  }
  list.Unlock();
}

void TerminateSubsystems() {
  LockedList& list = SubsystemList();
  for (;;) {
    list.Lock();
    auto* first = list.Head();
    if (!first) {
      list.Unlock();
      return;
    }
    hozThreadHandle router;
    static_cast<AvoSubsystemAnchor*>(first->Object())->Terminate(&router);
    list.Unlock();
    WaitNamedThread(&router);
  }
}

}  // namespace hoz
