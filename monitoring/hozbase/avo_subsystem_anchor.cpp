#include "hozbase/avo_subsystem_anchor.h"

#include <cstring>
#include <new>

#include "hozbase/channel_report.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

constexpr uint32_t kSubsystemQueueFlags = kDqLocalQueue | kDqSegments;

bool matches(const SubsystemData& data, const char* subsystem, const char* subsystemId) {
  return osl::asciiCaseCompareN(data.Subsystem, subsystem, kObjNameBytes) == 0 &&
         osl::asciiCaseCompareN(data.SubsystemId, subsystemId, kObjNameBytes) == 0;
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

AvoSubsystemAnchor::AvoSubsystemAnchor(int index) : AttachedProcess("AvoSubsystemAnchor", index) {
  reason = attach();
  if (reason != 0) {
    commandLock.reset();
    CloseMemory();
  }
  valid = reason == 0 ? 1 : 0;
  ReturnThreadHandle(&routerThread);
}

AvoSubsystemAnchor::~AvoSubsystemAnchor() {
  Clean();
  commandLock.reset();
}

int AvoSubsystemAnchor::attach() {
  if (!Anchor::valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_ANCHOR_CREATE, 0);
    return 4;
  }
  if (int failed = lockAnchor()) return failed;
  if (!get_subsystem_entry(entry_index)) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
    return unlockAnchor(9);
  }
  SubsystemEntry& e = *subsystem_shm;
  commandLock = std::make_unique<Lock>(1);
  if (!commandLock->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK_CREATE, commandLock->LastError);
    return unlockAnchor(22);
  }
  commandLock->GetInfo(&e.CommandLock);
  data = e.Data;
  QueueRequest request;
  request.size = e.DqSize;
  request.flags = kSubsystemQueueFlags;
  request.registered = Load(e.RegistrationTime);
  request.agentEvent = &e.AgentEvent;
  request.dqLock = &e.DqLock;
  request.dqMemory = &e.DqMemory;
  request.partner = &e.SubsystemEvent;
  return unlockAnchor(createQueue(request));
}

int AvoSubsystemAnchor::FreeEntry() {
  const int rc = get_subsystem_entry(entry_index, 0) &&
                         stillRegistered(subsystem_shm->flags, subsystem_shm->RegistrationTime)
                     ? ReleaseSubsystem(entry_index)
                     : 9;
  if (rc) HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
  return rc;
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
