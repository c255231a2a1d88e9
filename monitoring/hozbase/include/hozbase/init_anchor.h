// The agent's owner of the common anchor: creates the mappings, the
// registration events and the three locks, publishes their names, and
// runs the discovery passes that grow the tables on request and start one
// router thread per newly registered entry.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "hozbase/anchor.h"
#include "hozbase/lock.h"
#include "hozbase/notify.h"
#include "hozbase/proc_info.h"
#include "hozbase/thread_table.h"

namespace hoz {

inline constexpr uint32_t kApplicationGrowth = 10;
inline constexpr uint32_t kSubsystemGrowth = 2;
inline constexpr int32_t kNoRoomReportSeconds = 300;

// The routines a pass starts for a new entry; each gets an allocated int
// holding the entry index, which it frees.
struct RouterRoutines {
  ThreadRoutineFn inlineService = nullptr;  // "Router"
  ThreadRoutineFn subsystem = nullptr;      // "SubsystemRouter"
};

class InitAnchor : public Anchor {
 public:
  InitAnchor(uint32_t commonSize, uint32_t applicationTableSize, uint32_t subsystemTableSize,
             uint32_t dqSize, uint32_t applications, uint32_t subsystems, uint32_t maxWait,
             const char* interfaces = "");
  ~InitAnchor();

  void SetRouters(RouterRoutines routines) { routers = routines; }
  // The agent's unit-test setting ("delay expand" holds the lock in a pass).
  void SetUnitTest(std::string setting) { unitTest = std::move(setting); }

  int ExpandApplicationTable(uint32_t count);
  int ExpandSubsystemTable(uint32_t count);
  int WaitForNewInlineService();
  int WaitForNewSubsystem();
  // Has both discovery passes look at their tables: another process may
  // have shrunk one or zeroed its name, and nothing else would raise them.
  // The agent's activity check asks this.
  void LookAtTables();
  void Terminate();
  void Print() const;

  hozThreadHandle discoveryThreads[2];
  int valid = 0;
  std::atomic<int> reason{0};
  std::atomic<int> TerminateFlag{0};
  uint32_t NoRoom = 0;
  uint32_t NoRoomSubsystem = 0;

 private:
  struct Table;
  int pass(const Table& table);
  int expand(const Table& table, uint32_t count);
  // With the anchor lock held: the names of the agent's own tables, put
  // back where another process wrote over them.
  void keepTablesPublished();
  // The bare name through which processes find the anchor, published again
  // when another process removed it; an anchor removed or cut short is
  // said once.
  void keepAnchorNamed();
  // With the anchor lock held: the pass's table, made afresh at its size
  // with every entry free and published in place of one another process
  // shrank. Services attached go on with their own queues; their processes
  // register again.
  void renewShrunkTable(const Table& table);

  std::unique_ptr<Notify> newApplicationEvent;
  std::unique_ptr<Notify> newSubsystemEvent;
  std::unique_ptr<Lock> anchorLock;
  std::unique_ptr<Lock> applicationExpandLock;
  std::unique_ptr<Lock> subsystemExpandLock;
  ProcInfo agent;
  TimeValue lastNoRoomReport;
  TimeValue lastNoRoomSubsystemReport;
  RouterRoutines routers;
  std::string unitTest;
  bool anchorLossSaid = false;
};

}  // namespace hoz
