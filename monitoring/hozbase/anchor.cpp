/*
 * Manages a shared memory anchor whose first entry, common_shm, describes two more shared blocks,
 * the application and subsystem tables. Table entries are addressed by index and chained by index
 * into free and active lists. Since the anchor may publish other tables at any time, the methods
 * that take, release, mend or initialise entries first call UpdateShm, which maps the tables named
 * now. Entry pointers fetched before such a switch belong to the old mapping and have to be
 * fetched again. Entries are changed in place, so the put methods have nothing to write back.
 */
#include "hozbase/anchor.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "hozbase/text_fields.h"
#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

std::atomic<bool> printSwitch{false};

}  // namespace

void SetAnchorPrint(bool on) { printSwitch.store(on); }
bool AnchorPrint() { return printSwitch.load(); }

// The stored form is plain bytes with no promise of alignment, hence memcpy here and in the two
// loaders.
void StoreProcInfo(unsigned char* stored, const ProcInfo& info) {
  std::memcpy(stored, &info, kProcInfoBytes);
}

ProcInfo LoadProcInfo(const unsigned char* stored) {
  // Copied through an aligned image: the copy constructor then reads no
  // clock, which each record's check of the agent would pay for.
  alignas(ProcInfo) unsigned char image[kProcInfoBytes];
  std::memcpy(image, stored, kProcInfoBytes);
  return ProcInfo(reinterpret_cast<const ProcInfo*>(image));
}

// Takes one field by its offset, which spares building a whole ProcInfo.
TimeValue LoadProcInitTime(const unsigned char* stored) {
  TimeValue time;
  std::memcpy(&time, stored + offsetof(ProcInfo, InitTime), sizeof time);
  return time;
}

// Attaches to an anchor that exists already. The constructor reports failure just through valid,
// which becomes 1 after all three blocks are mapped, so callers have to check it.
Anchor::Anchor(const char* context) {
  HOZ_NOTE("Anchor open %s", context ? context : "");
  anchorMemory = std::make_unique<Shm>(5, 0);
  // The size is tested before get_avo, because the table descriptions are then read from that
  // first entry.
  if (!anchorMemory->valid || anchorMemory->Size() < kAgentEntryBytes) return;
  get_avo();
  applicationTable = std::make_unique<Shm>(common_shm->ApplicationTable);
  subsystemTable = std::make_unique<Shm>(common_shm->SubsystemTable);
  if (!applicationTable->valid || !subsystemTable->valid) {
    applicationTable.reset();
    subsystemTable.reset();
    // Without its tables the anchor is of no use; a null common_shm makes UpdateShm and the index
    // checks refuse from here on.
    common_shm = nullptr;
    return;
  }
  Init();
  valid = 1;
}

// Creates all three blocks before writing to any of them, so a failure leaves no half-filled
// anchor entry.
Anchor::Anchor(const char* context, uint32_t anchorSize, uint32_t applicationTableSize,
               uint32_t subsystemTableSize, uint32_t dqSize) {
  HOZ_NOTE("Anchor create %s", context ? context : "");
  if (anchorSize < kAgentEntryBytes) return;
  anchorMemory = std::make_unique<Shm>(4, anchorSize);
  applicationTable = std::make_unique<Shm>(3, applicationTableSize);
  subsystemTable = std::make_unique<Shm>(3, subsystemTableSize);
  if (!anchorMemory->valid || !applicationTable->valid || !subsystemTable->valid) {
    applicationTable.reset();
    subsystemTable.reset();
    return;
  }
  Init();
  get_avo();
  // Clearing also sets max_bc and max_subsystems to 0, so the index checks refuse every index
  // until those counts are raised.
  std::memset(static_cast<void*>(common_shm), 0, kAgentEntryBytes);
  common_shm->AnchorSize = anchorSize;
  common_shm->ApplicationTableSize = applicationTableSize;
  common_shm->SubsystemTableSize = subsystemTableSize;
  common_shm->SubsystemDqSize = dqSize;
  // These descriptions are what the opening constructor and UpdateShm use to map the tables.
  applicationTable->GetInfo(&common_shm->ApplicationTable);
  subsystemTable->GetInfo(&common_shm->SubsystemTable);
  put_avo();
  valid = 1;
}

Anchor::~Anchor() {
  // The tables go first; anchorMemory follows when the members are destroyed after this body.
  applicationTable.reset();
  subsystemTable.reset();
  valid = 0;
}

// Unlike destruction this leaves a usable but closed object: the pointers into the blocks are
// cleared before the blocks go, and later calls fail in UpdateShm.
void Anchor::CloseMemory() {
  Init();
  common_shm = nullptr;
  applicationTable.reset();
  subsystemTable.reset();
  anchorMemory.reset();
  valid = 0;
}

void Anchor::Init() {
  entry_shm = nullptr;
  entry2_shm = nullptr;
  subsystem_shm = nullptr;
  subsystem2_shm = nullptr;
}

// The old table is replaced only once the new one is mapped. If that fails, false is returned and
// the old mapping stays in place.
bool Anchor::switchTable(std::unique_ptr<Shm>& table, const ShmInfo& published, const char* note) {
  if (table && table->valid && table->isSameInfo(published)) return true;
  HOZ_NOTE("%s", note);
  auto fresh = std::make_unique<Shm>(published);
  if (!fresh->valid) return false;
  table = std::move(fresh);
  ++tableMoves_;
  return true;
}

namespace {

// The table is mapped from the very bytes the anchor publishes now: the
// usual case, told without copying them or comparing names.
bool mapsPublished(const std::unique_ptr<Shm>& table, const ShmInfo& published) {
  return table && table->valid && std::memcmp(&table->info, &published, sizeof published) == 0;
}

}  // namespace

// A block that is not mapped at all does not count as lost.
bool Anchor::MemoryLost() const {
  for (const std::unique_ptr<Shm>* memory : {&anchorMemory, &applicationTable, &subsystemTable})
    if (*memory && (*memory)->Lost()) return true;
  return false;
}

int Anchor::UpdateShm() {
  // Another process shrank one of the objects: its entries are gone, and
  // the view with them.
  if (!common_shm || MemoryLost()) return 0;
  if (mapsPublished(applicationTable, common_shm->ApplicationTable) &&
      mapsPublished(subsystemTable, common_shm->SubsystemTable))
    return 1;
  // Copied once, so that the comparison and the mapping work on the same bytes even if another
  // process changes the anchor meanwhile.
  const ShmInfo applications = common_shm->ApplicationTable;
  const ShmInfo subsystems = common_shm->SubsystemTable;
  const bool a = switchTable(applicationTable, applications, "New Application Table");
  const bool s = switchTable(subsystemTable, subsystems, "New Subsystem Table");
  // Both switches have been tried by now, so a failure of the first does not keep the second table
  // from being renewed.
  return a && s ? 1 : 0;
}

int Anchor::get_avo() {
  common_shm = static_cast<AgentEntry*>(anchorMemory->EntryAt(0));
  HOZ_NOTE("common_shm %p", static_cast<void*>(common_shm));
  if (AnchorPrint()) print_avo();
  return 1;
}

// common_shm points into the shared block itself, so changes are already visible and just the
// trace remains to be done.
int Anchor::put_avo() {
  if (AnchorPrint()) print_avo();
  return 1;
}

// Counts whole entries in the mapping this process holds: a block of two and a half entries gives
// 2, and no table gives 0.
uint32_t Anchor::ApplicationCapacity() const {
  return applicationTable && applicationTable->valid
             ? static_cast<uint32_t>(applicationTable->Size() / kApplicationEntryBytes)
             : 0;
}

uint32_t Anchor::SubsystemCapacity() const {
  return subsystemTable && subsystemTable->valid
             ? static_cast<uint32_t>(subsystemTable->Size() / kSubsystemEntryBytes)
             : 0;
}

// Two limits apply, because max_bc lies in shared memory while the capacity belongs to the local
// mapping: with max_bc 64 and room for 32 entries, index 40 is refused.
bool Anchor::ValidApplicationIndex(int32_t index) const {
  return common_shm && index >= 0 && static_cast<uint32_t>(index) < common_shm->max_bc &&
         static_cast<uint32_t>(index) < ApplicationCapacity();
}

bool Anchor::ValidSubsystemIndex(int32_t index) const {
  return common_shm && index >= 0 && static_cast<uint32_t>(index) < common_shm->max_subsystems &&
         static_cast<uint32_t>(index) < SubsystemCapacity();
}

// Tests the capacity but not max_bc, which lets InitApplicationEntries prepare entries that are
// not counted yet.
ApplicationEntry* Anchor::application(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= ApplicationCapacity()) return nullptr;
  return static_cast<ApplicationEntry*>(
      applicationTable->EntryAt(static_cast<size_t>(index) * kApplicationEntryBytes));
}

SubsystemEntry* Anchor::subsystem(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= SubsystemCapacity()) return nullptr;
  return static_cast<SubsystemEntry*>(
      subsystemTable->EntryAt(static_cast<size_t>(index) * kSubsystemEntryBytes));
}

// On failure entry_shm keeps its former value, so the return value has to be checked before using
// it. Tracing needs both print and the global switch.
int Anchor::get_entry(int index, int print) {
  if (!UpdateShm()) return 0;
  ApplicationEntry* entry = application(index);
  if (!entry) return 0;
  entry_shm = entry;
  if (print && AnchorPrint()) print_entry();
  return 1;
}

int Anchor::put_entry(int) {
  if (AnchorPrint()) print_entry();
  return 1;
}

// Does not call UpdateShm, so fetching a second entry cannot switch the table under entry_shm. An
// index out of range sets entry2_shm to null.
int Anchor::get_entry2(int index, int) {
  entry2_shm = application(index);
  return entry2_shm ? 1 : 0;
}

int Anchor::put_entry2(int) { return 1; }

// Works like get_entry, with subsystem_shm left unchanged on failure.
int Anchor::get_subsystem_entry(int index, int print) {
  if (!UpdateShm()) return 0;
  SubsystemEntry* entry = subsystem(index);
  if (!entry) return 0;
  subsystem_shm = entry;
  if (print && AnchorPrint()) print_subsystem_entry();
  return 1;
}

int Anchor::put_subsystem_entry(int) { return 1; }

int Anchor::get_subsystem_entry2(int index, int) {
  subsystem2_shm = subsystem(index);
  return subsystem2_shm ? 1 : 0;
}

int Anchor::put_subsystem_entry2(int) { return 1; }

namespace {

// Clears a run of entries and chains them in order: first 4 and count 3 give 4, 5, 6 and then
// kNoEntry. The list heads are not touched, so linking the run in is left to the caller. An index
// outside the table gives 9, with the entries before it already cleared.
template <class EntryT, class At>
int initEntries(uint32_t first, uint32_t count, uint32_t bytes, At at) {
  for (uint32_t i = first; i < first + count; ++i) {
    EntryT* entry = at(static_cast<int32_t>(i));
    if (!entry) return 9;
    // Has to come before the links are set, since it would wipe them.
    std::memset(static_cast<void*>(entry), 0, bytes);
    entry->next = i + 1 < first + count ? static_cast<int32_t>(i + 1) : kNoEntry;
    entry->prev = kNoEntry;
    entry->flags = 0;
  }
  return 0;
}

}  // namespace

int Anchor::InitApplicationEntries(uint32_t first, uint32_t count) {
  if (!UpdateShm()) return 9;
  return initEntries<ApplicationEntry>(first, count, kApplicationEntryBytes,
                                       [this](int32_t i) { return application(i); });
}

int Anchor::InitSubsystemEntries(uint32_t first, uint32_t count) {
  if (!UpdateShm()) return 9;
  return initEntries<SubsystemEntry>(first, count, kSubsystemEntryBytes,
                                     [this](int32_t i) { return subsystem(i); });
}

// Needs a non-null common_shm, so callers run UpdateShm first. The result holds pointers into the
// anchor and a lambda on this object, and is meant for immediate use. The bound is the smaller of
// the shared count and the local capacity, which keeps a walk inside the mapping.
TableLists<ApplicationEntry> Anchor::applicationLists() {
  return {&common_shm->free_index, &common_shm->active_index,
          std::min(common_shm->max_bc, ApplicationCapacity()),
          [this](int32_t i) { return ValidApplicationIndex(i) ? application(i) : nullptr; }};
}

TableLists<SubsystemEntry> Anchor::subsystemLists() {
  return {&common_shm->free_subsystem_index, &common_shm->active_subsystem_index,
          std::min(common_shm->max_subsystems, SubsystemCapacity()),
          [this](int32_t i) { return ValidSubsystemIndex(i) ? subsystem(i) : nullptr; }};
}

// kNoEntry stands both for unusable shared memory and for no entry taken; entry_shm then keeps its
// former value.
int32_t Anchor::TakeFreeApplication(const std::function<void(ApplicationEntry&)>& fill) {
  if (!UpdateShm()) return kNoEntry;
  const int32_t index = TakeFreeEntry(applicationLists(), fill);
  if (index != kNoEntry) entry_shm = application(index);
  return index;
}

// Returns 9 when the shared memory cannot be used, otherwise the result of ReleaseEntry.
int Anchor::ReleaseApplication(int32_t index) {
  if (!UpdateShm()) return 9;
  HOZ_NOTE("Moving index %d from active to free\n", index);
  return ReleaseEntry(applicationLists(), index);
}

int Anchor::ReleaseSubsystem(int32_t index) {
  if (!UpdateShm()) return 9;
  HOZ_NOTE("Moving index %d from active to free\n", index);
  return ReleaseEntry(subsystemLists(), index);
}

// A return of 0 can also mean that the memory was not usable, so it does not prove that the lists
// were examined.
uint32_t Anchor::MendApplicationLists() { return UpdateShm() ? MendLists(applicationLists()) : 0; }

uint32_t Anchor::MendSubsystemLists() { return UpdateShm() ? MendLists(subsystemLists()) : 0; }

void Anchor::print_avo() const {
  const AgentEntry* a = common_shm;
  if (!a) return;
  HOZ_NOTE("ApplicationsPending = %d", a->ApplicationsPending);
  HOZ_NOTE("noroom = %d", a->noroom);
  HOZ_NOTE("free_index = %d", a->free_index);
  HOZ_NOTE("active_index = %d", a->active_index);
  HOZ_NOTE("max_bc = %d", a->max_bc);
  HOZ_NOTE("SubsystemsPending = %d", a->SubsystemsPending);
  HOZ_NOTE("noroom_subsystem = %d", a->noroom_subsystem);
  HOZ_NOTE("free_subsystem_index = %d", a->free_subsystem_index);
  HOZ_NOTE("active_subsystem_index = %d", a->active_subsystem_index);
  HOZ_NOTE("max_subsystems = %d", a->max_subsystems);
  a->ApplicationTable.Print();
  a->SubsystemTable.Print();
  // The process data is held as raw bytes and has to be loaded into an object before it can print
  // itself.
  LoadProcInfo(a->AgentProcess).Print();
  a->NewApplicationEvent.Print();
  a->NewSubsystemEvent.Print();
  a->ApplicationsExpandedEvent.Print();
  a->SubsystemsExpandedEvent.Print();
  a->AnchorLock.Print();
  a->ApplicationExpandLock.Print();
  a->SubsystemExpandLock.Print();
}

void PrintInlineServiceInfo(const InlineServiceInfo& s) {
  HOZ_NOTE("this = %p", static_cast<const void*>(&s));
  HOZ_NOTE("ElementType = %d", s.ElementType);
  // The precision in these formats caps how many characters are read, so a field filled to its end
  // without a closing zero is not overrun.
  HOZ_NOTE("NodeName = %-132.64s", s.NodeName);
  HOZ_NOTE("Version = %-48.48s", s.Version);
  HOZ_NOTE("ObjName = %-132.132s", s.ObjName);
  HOZ_NOTE("ElementType = %d", s.ElementType);
  const InitDtlImage& d = s.InitDtl;
  HOZ_NOTE("InitDtl.Version = %d", d.Version);
  HOZ_NOTE("InitDtl.InputQueueName = %-132.132s", d.InputQueueName);
  HOZ_NOTE("InitDtl.DefServiceName = %-132.132s", d.DefServiceName);
  HOZ_NOTE("InitDtl.ConnectType = %d", d.ConnectType);
  HOZ_NOTE("InitDtl.SMCtrl.Version = %d", d.SMCtrl.Version);
  HOZ_NOTE("InitDtl.SMCtrl.Catcher = %-132.132s", d.SMCtrl.Catcher);
  HOZ_NOTE("InitDtl.SMCtrl.Tag = %-132.132s", d.SMCtrl.Tag);
  HOZ_NOTE("InitDtl.SMCtrl.EteStyle = %d", d.SMCtrl.EteStyle);
  HOZ_NOTE("InitDtl.SMCtrl.InFlight = %d", d.SMCtrl.InFlight);
  HOZ_NOTE("InitDtl.SMCtrl.PerfType = %d", d.SMCtrl.PerfType);
  HOZ_NOTE("InitDtl.SMCtrl.PerfInterval = %d", d.SMCtrl.PerfInterval);
  HOZ_NOTE("InitDtl.SMCtrl.ExpireTime = %d", d.SMCtrl.ExpireTime);
  char theme[49] = {};
  HexTheme(theme, d.SMCtrl.ThemeId);
  HOZ_NOTE("InitDtl.SMCtrl.ThemeId = %s", theme);
  LoadProcInfo(s.Process).Print();
}

void Anchor::print_entry() const {
  const ApplicationEntry* e = entry_shm;
  if (!e) return;
  // entry_shm is taken from applicationTable and CloseMemory clears both, so a non-null entry
  // implies that the table is there.
  applicationTable->Print();
  HOZ_NOTE("next = %d", e->next);
  HOZ_NOTE("prev = %d", e->prev);
  HOZ_NOTE("EteNumber = %d", e->EteNumber);
  HOZ_NOTE("flags = %d", e->flags);
  e->AgentEvent.Print();
  e->ClientEvent.Print();
  e->DqLock.Print();
  e->DqMemory.Print();
  PrintInlineServiceInfo(e->InlineService);
}

void Anchor::print_subsystem_entry() const {
  const SubsystemEntry* e = subsystem_shm;
  if (!e) return;
  HOZ_NOTE("next = %d", e->next);
  HOZ_NOTE("prev = %d", e->prev);
  HOZ_NOTE("flags = %d", e->flags);
  HOZ_NOTE("DqSize = %d", e->DqSize);
  HOZ_NOTE("NumCommands = %d", e->NumCommands);
  // NumCommands is read from shared memory, so kMaxCommands bounds the loop as well, whatever the
  // count says.
  for (uint32_t i = 0; i < e->NumCommands && i < kMaxCommands; ++i)
    HOZ_NOTE("Name = %.256s, Parameters = %.256s", e->Commands[i].Name, e->Commands[i].Parameters);
  e->AgentEvent.Print();
  e->SubsystemEvent.Print();
  e->DqLock.Print();
  e->DqMemory.Print();
  HOZ_NOTE("this = %p", static_cast<const void*>(&e->Data));
  HOZ_NOTE("SubsystemId = %-132.132s", e->Data.SubsystemId);
  HOZ_NOTE("Subsystem = %-132.132s", e->Data.Subsystem);
  HOZ_NOTE("Version = %-48.48s", e->Data.Version);
  HOZ_NOTE("SubsystemType = %d", e->Data.SubsystemType);
}

// Prints the pointers without following them and tests anchorMemory first, so it also works on a
// closed anchor.
void Anchor::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("common_shm = %p", static_cast<void*>(common_shm));
  HOZ_NOTE("entry_shm = %p", static_cast<void*>(entry_shm));
  HOZ_NOTE("entry2_shm = %p", static_cast<void*>(entry2_shm));
  HOZ_NOTE("valid = %d", valid);
  if (anchorMemory) anchorMemory->Print();
}

}  // namespace hoz
