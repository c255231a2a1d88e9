// One business element, bridge or client the agent has seen: its identity
// and subnode, its attached and ended inline services (AnchorRefs), its
// unattached processes (ILSProcesses), the report requests naming it
// (StatRefs), its process counters and its cached directory settings.
// Elements are never deleted while the agent runs.
#pragma once

#include <cstdint>
#include <memory>

#include "hozbase/avo_anchor.h"
#include "hozbase/generic_list.h"
#include "hozbase/hoz_sync.h"
#include "hozbase/proc_info.h"
#include "hozmodel/agent_services.h"
#include "hozmodel/deferred_release.h"

namespace hoz {

class StatRef;
class PendingRequestIndex;

// Element kinds (the ElementType of a service's entry).
inline constexpr int kKindBusiness = 1;
inline constexpr int kKindBridge = 2;
inline constexpr int kKindClient = 3;

inline constexpr size_t kElementNameBytes = 132;
inline constexpr size_t kSubnodeNameBytes = 32;

// A process of an element that is not attached.
class ILSProcess {
 public:
  // Starts the program through ProcInfo's starting constructor.
  ILSProcess(const char* program, const char* parameters, const char* subsystem,
             const char* subsystemId);
  explicit ILSProcess(const ProcInfo& identity);
  // Takes the item off its list.
  ~ILSProcess();
  ILSProcess(const ILSProcess&) = delete;
  ILSProcess& operator=(const ILSProcess&) = delete;
  void Print() const;

  ProcInfo identity;
  // The word a start through a subsystem carried; its replies name it.
  uint32_t requester = 0;
  GenericItem item;
};

struct StatBEItem {
  StatBEItem(const char* name, int kind, uint32_t number);
  ~StatBEItem();
  StatBEItem(const StatBEItem&) = delete;
  StatBEItem& operator=(const StatBEItem&) = delete;

  int Match(const char* name) const;
  int MatchSubnode(const char* text) const;
  int MatchSubnodeString(const char* name) const;
  int MatchQueue(const char* queue) const;
  void Lock() { itemLock.Lock(); }
  // Also gives back the holder counts put off under the lock.
  void Unlock() {
    itemLock.Unlock();
    ReleaseDeferredCounts();
  }
  // Element lock held.
  int Online(int kind, uint32_t interval);
  int Offline();
  void Terminate();
  void Print();

  uint32_t Potential() const {
    return RestartPending + PendingProcesses + ActiveServices - TerminatePending - Terminating;
  }
  int HasActive() const { return ActiveServices != 0 ? 1 : 0; }
  int IsOnline() const { return OnlineFlag; }
  int IsClient() const { return ObjElementType == kKindClient ? 1 : 0; }
  const char* SubnodeName() const { return subnodeName; }
  uint32_t SubnodeNumber() const { return subnodeNumber; }

  // Takes the process off the process list and frees it. A drop at
  // attach leaves TerminatePending as it is.
  void DropProcess(ILSProcess* process, int atAttach);
  // Inserts a new process record at the head of the process list.
  void AddProcess(ILSProcess* process);

  // Process control (element lock held).
  int StartSubnode(int& status);
  int StopSubnode(int& status);
  int AutoStartSubnode(int& status, int force, int checkSubsystem, const char* subsystem,
                       const char* subsystemId);
  void VerifyProcesses();
  int StartProcess(int32_t maxInstances, const char* environmentStyle, const char* fileInformation,
                   const char* parameters, const char* subsystem, const char* subsystemId,
                   int& status);
  void StopProcess(int32_t minInstances, int& status);

  // Report requests.
  int SetSubnode(StatRef& request);
  int GetStatData(StatRef& request);
  int GeteEteStatusData(StatRef& request);
  int GetInstanceData(StatRef& request);

  uint32_t RestartPending = 0;
  uint32_t TerminatePending = 0;
  uint32_t Terminating = 0;
  uint32_t PendingProcesses = 0;
  uint32_t ActiveServices = 0;
  int OnlineFlag = 0;  // the element's "Online" state
  GenericList anchorList;
  GenericList sampleList;
  GenericList processList;
  GenericList performanceList;
  std::unique_ptr<PendingRequestIndex> pendingIndex;  // over performanceList
  char Name[kElementNameBytes + 1] = {};
  int ObjElementType = 0;
  char subnodeName[64] = {};
  uint32_t subnodeNumber = 0;
  int AutoStartDone = 0;
  char StartRecord[kElementNameBytes + 1] = {};
  HozMutex itemLock;
  DynamicSettings dynamicSettings;
  StartSettings startSettings;
  TimerHandle pTimerspec = nullptr;
  uint32_t CurrentInterval = 0;
  uint32_t LongestServiceSeconds = 0;
  PerfBSList* RetainedPerfList = nullptr;
  GenericItem listItem;
};

// Holds an element's lock for a scope, so a row builder or hook that throws
// never leaves the element locked for the next sample.
class ElementLock {
 public:
  explicit ElementLock(StatBEItem& element) : element(element) { element.Lock(); }
  ~ElementLock() { element.Unlock(); }
  ElementLock(const ElementLock&) = delete;
  ElementLock& operator=(const ElementLock&) = delete;

 private:
  StatBEItem& element;
};

}  // namespace hoz
