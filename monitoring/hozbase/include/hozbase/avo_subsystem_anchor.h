// The agent's handle on one registered subsystem process: attached like an
// inline service (without the model's reference), plus a command lock and
// a list of program-start commands that go into the entry's 20 slots as
// room allows. The agent's subsystem list holds every attached subsystem.
#pragma once

#include <cstdint>
#include <memory>

#include "hozbase/attached_process.h"
#include "hozbase/generic_list.h"

namespace hoz {

inline constexpr uint32_t kCommandDataType = 11;
inline constexpr int kNoSubsystem = 88;

class AvoSubsystemAnchor : public AttachedProcess {
 public:
  explicit AvoSubsystemAnchor(int index);
  ~AvoSubsystemAnchor() override;

  int Clean() { return releaseEntry(); }
  int FreeEntry() override;
  // Copies queued commands, oldest first, into the free slots. The caller
  // holds the subsystem list's lock.
  int SendCommands();
  // Queues a copy of the command and sends what fits: 0, or 80.
  int SendCommand(const SubsystemCommand& command);
  int QueuedCommands() const { return commands.Count(); }

  SubsystemData data{};
  ItemList commands{"AvoSubsystemAnchor Command List"};
  GenericItem listItem;
  std::unique_ptr<Lock> commandLock;

 private:
  int attach();
};

// The agent's list of attached subsystems ("GlobalInfo AvoSubsystemAnchor
// list"); its lock comes before the anchor lock.
LockedList& SubsystemList();
// Finds the first attached subsystem of that name and id (case ignored)
// and hands it the command: its result, or 88 when none matches.
int StartProcessOnSubystem(const char* subsystem, const char* subsystemId,
                           const SubsystemCommand& command);
void SendQueuedCommands();
void PurgeCommandsOnSubystem(const char* subsystem, const char* subsystemId, uint32_t requester);
// Terminates every attached subsystem and waits for its router thread,
// which takes its subsystem off the list.
void TerminateSubsystems();

}  // namespace hoz
