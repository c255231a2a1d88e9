// The agent's handle on one registered inline service: attaching creates
// the data queue's memory, lock and agent event, publishes them in the
// entry and tells the exit; afterwards the router thread reads the queue
// through it and the model sets the exit's controls in the entry.
#pragma once

#include <atomic>
#include <cstdint>

#include "hozbase/anchor_ref.h"
#include "hozbase/attached_process.h"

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

class AvoAnchor : public AttachedProcess {
 public:
  explicit AvoAnchor(int index);
  ~AvoAnchor() override;

  int Clean();
  int FreeEntry() override;
  int TerminateILS();
  int UpdateEteControls(const TraceControl& control);
  int UpdateInflightControls(const TraceControl& control);
  int UpdateEte(int on, int component);
  int UpdateInflight(int on);
  int GetTraceInfo(int* eteOn, uint32_t* eteSeconds, uint32_t* eteNumber, int* inflightOn,
                   uint32_t* inflightSeconds, uint32_t* inflightNumber);
  void Print() const;

  InlineServiceInfo service{};
  GenericList referenceList;
  AnchorRef* pRef = nullptr;
  // Set while the AddBE routine runs; its end clears it and raises the
  // agent event, which the router's read of the queue waits on.
  std::atomic<bool> adding{false};

 private:
  int attach();
  bool startAdding();
  static int runAddBE(void* anchor);
  ThreadRoutineFn addBE_ = nullptr;
  // Runs fn on the entry with the anchor lock held: its result, or the
  // lock's failure code.
  template <class Fn>
  int withEntry(Fn fn);
};

}  // namespace hoz
