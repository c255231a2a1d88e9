// A process's view of the common anchor: the agent entry and the two entry
// tables, mapped in place. The agent creates the mappings; every other
// process opens them by the bare name prefix. The view takes no lock: its
// users hold the anchor lock around every read-modify-write.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "hozbase/anchor_layout.h"
#include "hozbase/list_links.h"
#include "hozbase/shm.h"

namespace hoz {

class Anchor {
 public:
  // Open form: maps what the agent published.
  explicit Anchor(const char* context = nullptr);
  // Create form (the agent).
  Anchor(const char* context, uint32_t anchorSize, uint32_t applicationTableSize,
         uint32_t subsystemTableSize, uint32_t dqSize);
  ~Anchor();
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;

  void Init();
  // 1 when both tables are mapped, after moving to tables the agent grew;
  // 0 also once the anchor or a table shrank under its mapping.
  int UpdateShm();
  // Whether another process shrank the anchor or a table under this view.
  bool MemoryLost() const;
  int get_avo();
  int put_avo();
  // The result of UpdateShm; 0 also for an index outside the table.
  int get_entry(int index, int print = 1);
  int put_entry(int index);
  int get_entry2(int index, int unused = 0);
  int put_entry2(int index);
  int get_subsystem_entry(int index, int print = 1);
  int put_subsystem_entry(int index);
  int get_subsystem_entry2(int index, int unused = 0);
  int put_subsystem_entry2(int index);
  void print_avo() const;
  void print_entry() const;
  void print_subsystem_entry() const;
  void Print() const;
  // Releases the anchor's mappings (a view that failed to attach).
  void CloseMemory();

  // How often UpdateShm moved to a new table: an entry pointer taken before
  // a move points into memory no longer mapped.
  uint32_t TableMoves() const { return tableMoves_; }
  // Entries the current application table holds (0 without one).
  uint32_t ApplicationCapacity() const;
  uint32_t SubsystemCapacity() const;
  // An index the tables hold and the agent entry counts.
  bool ValidApplicationIndex(int32_t index) const;
  bool ValidSubsystemIndex(int32_t index) const;

  // List discipline over the application table (caller holds the anchor
  // lock). Every link read from the mapping is checked against the table.
  // Entries first..first+count-1 become free and chained, the last ending
  // the chain.
  int InitApplicationEntries(uint32_t first, uint32_t count);
  int InitSubsystemEntries(uint32_t first, uint32_t count);
  // Takes the free head onto the head of the active list with the new flag,
  // `fill` writing its contents first (hozbase/list_links.h), and points
  // entry_shm at it: the index, or -1 when none is free (or the links are
  // corrupt).
  int32_t TakeFreeApplication(const std::function<void(ApplicationEntry&)>& fill = {});
  // Unlinks the entry from the active list, pushes it on the free list and
  // clears its flags. 0, or 9 when a link leaves the table.
  int ReleaseApplication(int32_t index);
  int ReleaseSubsystem(int32_t index);
  // Mends what a process killed inside a list step left: the count mended.
  uint32_t MendApplicationLists();
  uint32_t MendSubsystemLists();

  AgentEntry* common_shm = nullptr;
  ApplicationEntry* entry_shm = nullptr;
  ApplicationEntry* entry2_shm = nullptr;
  SubsystemEntry* subsystem_shm = nullptr;
  SubsystemEntry* subsystem2_shm = nullptr;
  std::unique_ptr<Shm> anchorMemory;
  std::unique_ptr<Shm> applicationTable;
  std::unique_ptr<Shm> subsystemTable;
  int valid = 0;

 private:
  TableLists<ApplicationEntry> applicationLists();
  TableLists<SubsystemEntry> subsystemLists();
  ApplicationEntry* application(int32_t index) const;
  SubsystemEntry* subsystem(int32_t index) const;
  bool switchTable(std::unique_ptr<Shm>& table, const ShmInfo& published, const char* note);
  uint32_t tableMoves_ = 0;
};

// An entry's control words, which an exit reads without the anchor lock
// while nothing counts down: every side stores and loads them whole.
template <class T>
T LoadControl(T& word) {
  return std::atomic_ref<T>(word).load(std::memory_order_relaxed);
}
template <class T>
void StoreControl(T& word, T value) {
  std::atomic_ref<T>(word).store(value, std::memory_order_relaxed);
}

void PrintInlineServiceInfo(const InlineServiceInfo& info);

// Whether the anchor print switch is on (the exit turns it on; the agent
// only when HOZ_DEBUG begins with "Y").
void SetAnchorPrint(bool on);
bool AnchorPrint();

}  // namespace hoz
