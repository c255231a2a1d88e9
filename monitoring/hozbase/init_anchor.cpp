#include "hozbase/init_anchor.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "hozbase/channel_report.h"
#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"
#include "oslayer/clock.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {

// What tells the two discovery passes apart.
struct InitAnchor::Table {
  bool subsystem;
  Notify* event;
  uint32_t AgentEntry::*noroom;
  uint32_t InitAnchor::*seen;
  TimeValue InitAnchor::*last;
  uint32_t AgentEntry::*pending;
  int32_t AgentEntry::*freeHead;
  int32_t AgentEntry::*activeHead;
  EventInfo AgentEntry::*expandedEvent;
  uint32_t growth;
  const char* threadName;
};

InitAnchor::InitAnchor(uint32_t commonSize, uint32_t applicationTableSize,
                       uint32_t subsystemTableSize, uint32_t dqSize, uint32_t applications,
                       uint32_t subsystems, uint32_t maxWait, const char* interfaces)
    : Anchor("InitAnchor", commonSize, applicationTableSize, subsystemTableSize, dqSize),
      newApplicationEvent(std::make_unique<Notify>(2, 0)),
      newSubsystemEvent(std::make_unique<Notify>(2, 0)),
      anchorLock(std::make_unique<Lock>(1)),
      applicationExpandLock(std::make_unique<Lock>(1)),
      subsystemExpandLock(std::make_unique<Lock>(1)) {
  lastNoRoomReport = lastNoRoomSubsystemReport = CurrentTime();
  int result = 0;
  if (!Anchor::valid || !newApplicationEvent->valid || !newSubsystemEvent->valid ||
      !anchorLock->valid || !applicationExpandLock->valid || !subsystemExpandLock->valid ||
      static_cast<uint64_t>(applications) * kApplicationEntryBytes > applicationTableSize ||
      static_cast<uint64_t>(subsystems) * kSubsystemEntryBytes > subsystemTableSize) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_ANCHOR_CREATE, 0);
    result = 4;
  } else {
    anchorLock->lock();
    AgentEntry* a = common_shm;
    anchorLock->GetInfo(&a->AnchorLock);
    applicationExpandLock->GetInfo(&a->ApplicationExpandLock);
    subsystemExpandLock->GetInfo(&a->SubsystemExpandLock);
    newApplicationEvent->GetInfo(&a->NewApplicationEvent);
    newSubsystemEvent->GetInfo(&a->NewSubsystemEvent);
    StoreProcInfo(a->AgentProcess, agent);
    a->Ready = 1;
    a->MaxWait = maxWait;
    a->max_bc = applications;
    a->max_subsystems = subsystems;
    std::snprintf(a->Interfaces, kInterfacesBytes, "%s", interfaces ? interfaces : "");
    if (InitApplicationEntries(0, applications) != 0 || InitSubsystemEntries(0, subsystems) != 0) {
      HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
      result = 9;
    } else {
      a->free_index = applications ? 0 : kNoEntry;
      a->free_subsystem_index = subsystems ? 0 : kNoEntry;
      a->active_index = kNoEntry;
      a->active_subsystem_index = kNoEntry;
    }
    anchorLock->unlock();
    HOZ_NOTE("End of InitAnchor, reason = %d\n", result);
  }
  reason = result;
  if (result != 0) {
    CloseMemory();
    newApplicationEvent.reset();
    newSubsystemEvent.reset();
    anchorLock.reset();
    valid = 0;
  } else {
    valid = 1;
  }
  TerminateFlag = 0;
}

InitAnchor::~InitAnchor() {
  subsystemExpandLock.reset();
  applicationExpandLock.reset();
  anchorLock.reset();
  newSubsystemEvent.reset();
  newApplicationEvent.reset();
}

int InitAnchor::expand(const Table& table, uint32_t count) {
  AgentEntry* a = common_shm;
  const uint32_t entryBytes = table.subsystem ? kSubsystemEntryBytes : kApplicationEntryBytes;
  uint32_t& tableSize = table.subsystem ? a->SubsystemTableSize : a->ApplicationTableSize;
  uint32_t& entries = table.subsystem ? a->max_subsystems : a->max_bc;
  std::unique_ptr<Shm>& memory = table.subsystem ? subsystemTable : applicationTable;
  const uint32_t oldCount = entries;
  const uint64_t newSize = static_cast<uint64_t>(tableSize) + uint64_t{count} * entryBytes;
  Shm* grown = memory.release();
  const int done = newSize <= UINT32_MAX ? Entry(&grown, tableSize, newSize) : 0;
  memory.reset(grown);
  if (!done) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_EXPAND, 0);
    return 93;
  }
  memory->GetInfo(table.subsystem ? &a->SubsystemTable : &a->ApplicationTable);
  tableSize = static_cast<uint32_t>(newSize);
  const int rc = table.subsystem ? InitSubsystemEntries(oldCount, count)
                                 : InitApplicationEntries(oldCount, count);
  if (rc != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
    return 9;
  }
  a->*table.freeHead = static_cast<int32_t>(oldCount);
  // Last, and whole: an exit that reads its controls without the lock
  // looks at this count to know its table has moved.
  StoreControl(entries, oldCount + count);
  return 0;
}

int InitAnchor::ExpandApplicationTable(uint32_t count) {
  Table table{};
  table.subsystem = false;
  table.freeHead = &AgentEntry::free_index;
  return expand(table, count);
}

int InitAnchor::ExpandSubsystemTable(uint32_t count) {
  Table table{};
  table.subsystem = true;
  table.freeHead = &AgentEntry::free_subsystem_index;
  return expand(table, count);
}

void InitAnchor::keepTablesPublished() {
  AgentEntry* a = common_shm;
  for (auto [table, published] : {std::pair{applicationTable.get(), &a->ApplicationTable},
                                  std::pair{subsystemTable.get(), &a->SubsystemTable}}) {
    if (!table || std::memcmp(&table->info, published, sizeof *published) == 0) continue;
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
    table->GetInfo(published);
  }
}

void InitAnchor::keepAnchorNamed() {
  const int republished = anchorMemory->KeepPublished();
  const std::string name = anchorMemory->info.key.text();
  if (republished != 0) {
    const std::string line =
        republished > 0 ? "The channel's name /dev/shm/" + name +
                              " was removed by another process and is published again"
                        : "The channel's name /dev/shm/" + name +
                              " was removed by another process and cannot be made again: processes "
                              "started from now on do not report to this agent";
    hozInsertLog(1, line.c_str(), "hozapipe");
  }
  if (anchorLossSaid || (anchorMemory->NameExists() && anchorMemory->Intact())) return;
  anchorLossSaid = true;
  const std::string line =
      "The channel's anchor was removed or cut short by another process: processes started from "
      "now on do not report to this agent until it restarts";
  hozInsertLog(1, line.c_str(), "hozapipe");
}

void InitAnchor::renewShrunkTable(const Table& table) {
  std::unique_ptr<Shm>& memory = table.subsystem ? subsystemTable : applicationTable;
  if (!memory || memory->Intact()) return;
  const char* kind = table.subsystem ? "Subsystem" : "Application";
  HOZ_ERROR_NOTE("%s table %s shrank under its mapping", kind, memory->info.key.name);
  HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
  auto fresh = std::make_unique<Shm>(3, memory->Size());
  if (!fresh->valid) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_CREATE, fresh->LastError);
    return;
  }
  AgentEntry* a = common_shm;
  memory = std::move(fresh);
  memory->GetInfo(table.subsystem ? &a->SubsystemTable : &a->ApplicationTable);
  // The count in the anchor is another process's word too: no more than
  // the fresh table holds.
  uint32_t& count = table.subsystem ? a->max_subsystems : a->max_bc;
  const uint32_t entries =
      std::min(count, table.subsystem ? SubsystemCapacity() : ApplicationCapacity());
  StoreControl(count, entries);
  if ((table.subsystem ? InitSubsystemEntries(0, entries) : InitApplicationEntries(0, entries)) !=
      0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_SHM_READ, 0);
    return;
  }
  a->*table.freeHead = entries ? 0 : kNoEntry;
  a->*table.activeHead = kNoEntry;
  HOZ_NOTE("%s table made afresh as %s", kind, memory->info.key.name);
}

int InitAnchor::pass(const Table& table) {
  int result = 0;
  // Without a limit: a registration, the terminate and the activity
  // check's look at the tables (LookAtTables) raise the event.
  if (table.event->wait1() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_WAIT, table.event->LastError);
    return 26;
  }
  if (TerminateFlag) return 3;
  if (anchorLock->lock() != 0) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_LOCK, anchorLock->LastError);
    return 24;
  }
  keepTablesPublished();
  if (!table.subsystem) keepAnchorNamed();
  renewShrunkTable(table);
  // Before the free head is looked at: an entry a killed process left in no
  // list is free again.
  if (const uint32_t mended = table.subsystem ? MendSubsystemLists() : MendApplicationLists())
    HOZ_ERROR_NOTE("Lists mended after a process ended inside a change, %u links", mended);
  AgentEntry* a = common_shm;
  const TimeValue now = CurrentTime();
  if (a->*table.noroom > this->*table.seen &&
      DiffSeconds(now, this->*table.last) > kNoRoomReportSeconds) {
    this->*table.seen = a->*table.noroom;
    this->*table.last = now;
    if (table.subsystem)
      HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_NOROOMSUBSYSTEM, static_cast<int>(a->*table.noroom));
    else
      HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_NOROOM, static_cast<int>(a->*table.noroom));
  }
  if (a->*table.pending) {
    if (a->*table.freeHead == kNoEntry) {
      result = expand(table, table.growth);
      if (osl::asciiCaseCompare(unitTest.c_str(), "delay expand") == 0) {
        HOZ_NOTE("Unit Test: %s", unitTest.c_str());
        osl::sleepMillis((a->MaxWait + 10) * 1000);
      }
    }
    if (result == 0) {
      a->*table.pending = 0;
      Notify requester(a->*table.expandedEvent);
      if (requester.valid)
        requester.raise();
      else
        HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_EVENT_CREATE, requester.LastError);
    }
  }
  const uint32_t limit = table.subsystem ? SubsystemCapacity() : ApplicationCapacity();
  int32_t index = a->*table.activeHead;
  for (uint32_t steps = 0; result == 0 && index != kNoEntry; ++steps) {
    HOZ_NOTE("Testing index %d\n", index);
    const bool reached = steps <= limit && (table.subsystem ? ValidSubsystemIndex(index)
                                                            : ValidApplicationIndex(index));
    if (!reached || !(table.subsystem ? get_subsystem_entry(index, 0) : get_entry(index, 0))) {
      // A link that leaves the table (or a loop) ends the walk; the
      // entries behind it wait for the next pass.
      HOZ_ERROR_NOTE("Active list broken at index %d\n", index);
      break;
    }
    uint32_t& flags = table.subsystem ? subsystem_shm->flags : entry_shm->flags;
    const int32_t next = table.subsystem ? subsystem_shm->next : entry_shm->next;
    if ((flags & (kEntryNew | kEntryAttached)) == 0) {
      // Linked but never flagged: its process ended inside its registration,
      // which runs under the lock we hold. Nobody else would ever free it.
      HOZ_ERROR_NOTE("Entry %d left half registered, freed\n", index);
      if ((table.subsystem ? ReleaseSubsystem(index) : ReleaseApplication(index)) != 0) break;
    } else if (flags & kEntryNew) {
      HOZ_NOTE("New entry, index = %d\n", index);
      flags = (flags & ~kEntryNew) | kEntryAttached;
      ThreadRoutineFn router = table.subsystem ? routers.subsystem : routers.inlineService;
      auto* argument = new (std::nothrow) int(index);
      if (!argument) {
        HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_NEW, 0);
        result = 6;
      } else {
        hozThreadHandle handle;
        if (!router || StartNamedThread(&handle, router, argument, __FILE__, __LINE__,
                                        table.threadName) != kThreadOk) {
          delete argument;
          HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_THREAD, 0);
          result = 29;
        }
      }
    }
    index = next;
  }
  if (!anchorLock->unlock()) {
    HOZ_CHANNEL_REPORT(nullptr, HOZRC_FAILED_UNLOCK, anchorLock->LastError);
    result = 23;
  }
  reason = result;
  return result;
}

int InitAnchor::WaitForNewInlineService() {
  const Table table{false,
                    newApplicationEvent.get(),
                    &AgentEntry::noroom,
                    &InitAnchor::NoRoom,
                    &InitAnchor::lastNoRoomReport,
                    &AgentEntry::ApplicationsPending,
                    &AgentEntry::free_index,
                    &AgentEntry::active_index,
                    &AgentEntry::ApplicationsExpandedEvent,
                    kApplicationGrowth,
                    "Router"};
  return pass(table);
}

int InitAnchor::WaitForNewSubsystem() {
  const Table table{true,
                    newSubsystemEvent.get(),
                    &AgentEntry::noroom_subsystem,
                    &InitAnchor::NoRoomSubsystem,
                    &InitAnchor::lastNoRoomSubsystemReport,
                    &AgentEntry::SubsystemsPending,
                    &AgentEntry::free_subsystem_index,
                    &AgentEntry::active_subsystem_index,
                    &AgentEntry::SubsystemsExpandedEvent,
                    kSubsystemGrowth,
                    "SubsystemRouter"};
  return pass(table);
}

void InitAnchor::LookAtTables() {
  if (newApplicationEvent) newApplicationEvent->raise();
  if (newSubsystemEvent) newSubsystemEvent->raise();
}

void InitAnchor::Terminate() {
  TerminateFlag = 1;
  if (newApplicationEvent) newApplicationEvent->raise();
  if (newSubsystemEvent) newSubsystemEvent->raise();
}

void InitAnchor::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("valid = %d", valid);
  HOZ_NOTE("reason = %d", reason.load());
  HOZ_NOTE("TerminateFlag = %d", TerminateFlag.load());
  HOZ_NOTE("NoRoom = %d", NoRoom);
  HOZ_NOTE("NoRoomSubsystem = %d", NoRoomSubsystem);
  Anchor::Print();
  if (newApplicationEvent) newApplicationEvent->Print();
  if (newSubsystemEvent) newSubsystemEvent->Print();
  if (anchorLock) anchorLock->Print();
  agent.Print();
}

}  // namespace hoz
