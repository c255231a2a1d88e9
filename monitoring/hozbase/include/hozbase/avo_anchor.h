// The agent's handle on one registered inline service: attaching creates
// the data queue's memory, lock and agent event, publishes them in the
// entry and tells the exit; afterwards the router thread reads the queue
// through it and the model sets the exit's controls in the entry.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "hozbase/anchor.h"
#include "hozbase/anchor_ref.h"
#include "hozbase/data_queue.h"
#include "hozbase/hoz_sync.h"
#include "hozbase/lock.h"
#include "hozbase/notify.h"
#include "hozbase/thread_table.h"

namespace hoz {

struct TraceControl {
  uint32_t Style = 0;
  uint32_t Period = 0;
  TimeValue EndTime;
  uint32_t Number = 0;
};

// The agent's AddBE and RemoveBE routines; each gets the AvoAnchor.
struct ServiceRoutines {
  ThreadRoutineFn addBE = nullptr;
  ThreadRoutineFn removeBE = nullptr;
};
void SetServiceRoutines(ServiceRoutines routines);

class AvoAnchor : public Anchor {
 public:
  explicit AvoAnchor(int index);
  ~AvoAnchor();

  int read_wait();
  int Clean();
  int FreeEntry();
  int TerminateILS();
  int UpdateEteControls(const TraceControl& control);
  int UpdateInflightControls(const TraceControl& control);
  int UpdateEte(int on, int component);
  int UpdateInflight(int on);
  int GetTraceInfo(int* eteOn, uint32_t* eteSeconds, uint32_t* eteNumber, int* inflightOn,
                   uint32_t* inflightSeconds, uint32_t* inflightNumber);
  void Terminate(hozThreadHandle* router);
  int RaiseNotify();
  void Print() const;

  // Router and cache threads meet here, under cacheMutex.
  std::unique_ptr<ItemList> handOver;
  hozThreadHandle workerThread;
  int cacheStop = 0;
  HozEvent cacheEvent;
  HozMutex cacheMutex;

  InlineServiceInfo service{};
  GenericList referenceList;
  AnchorRef* pRef = nullptr;
  int valid = 0;
  int reason = 0;
  std::unique_ptr<Lock> anchorLock;
  std::unique_ptr<Notify> agentEvent;
  std::unique_ptr<Lock> dqLock;
  std::unique_ptr<Shm> dqMemory;
  std::unique_ptr<Notify> serviceEvent;
  std::unique_ptr<DataQueue> dataQueue;
  int entry_index;
  std::atomic<int> TerminateFlag{0};
  hozThreadHandle routerThread;

 private:
  int attach();
  // Runs fn on the entry with the anchor lock held: its result, or the
  // lock's failure code.
  template <class Fn>
  int withEntry(Fn fn);
  void releaseQueueObjects();
  int freeEntryFor(int failure);
};

}  // namespace hoz
