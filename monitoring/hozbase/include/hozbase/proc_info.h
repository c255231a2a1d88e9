// The identity of one process, kept in shared memory and files (fixed
// layout), and the way the agent starts a process: locally, or through an
// attached subsystem.
#pragma once

#include <cstdint>
#include <functional>

#include "hozbase/process_start.h"
#include "hozbase/time_value.h"

namespace hoz {

inline constexpr int kSubsystemTextBytes = 132;

// What a start through a subsystem hands over.
struct SubsystemCommand {
  uint32_t Requester = 0;  // left 0: the starter is given the identity itself
  char Name[256] = {};
  char Parameters[256] = {};
};
static_assert(sizeof(SubsystemCommand) == 516);

class ProcInfo;
// Queues the command for the subsystem; 0 when accepted. The agent binds
// its own; until then (and in the exit) every start answers 88.
using SubsystemStarter = std::function<int(const char* subsystem, const char* subsystemId,
                                           const SubsystemCommand& command, ProcInfo* requester)>;
void SetSubsystemStarter(SubsystemStarter starter);

class ProcInfo {
 public:
  // The calling process, made now.
  ProcInfo();
  // A copy of *other; with none an empty identity made now.
  explicit ProcInfo(const ProcInfo* other);
  // Starts the program (subsystem empty or "NONE": locally).
  ProcInfo(const char* program, const char* parameters, const char* subsystem,
           const char* subsystemId);

  int StartedSinceBoot() const;
  int MatchNameBefore(TimeValue time, const char* subsystem, const char* subsystemId) const;
  int IsProcessActive();
  int SameId(const ProcessKey& other) const;
  int SameProcess(const ProcInfo& other) const;
  int IsSame(ProcInfo* other) const;
  void Print() const;

  int32_t IdPending = 0;
  int32_t IsSubsystem = 0;
  int32_t TimeIsCreation = 0;
  int32_t IsChild = 0;
  TimeValue InitTime;
  int32_t StartError = 0;
  int32_t StartStatus = 0;
  ProcessKey key;
  unsigned char reserved[20] = {};
  char Subsystem[kSubsystemTextBytes] = {};
  char SubsystemId[kSubsystemTextBytes] = {};
};
static_assert(sizeof(ProcInfo) == 340);

}  // namespace hoz
