#include "hozbase/proc_info.h"

#include <cstring>
#include <mutex>
#include <string>

#include "hozbase/kernel_names.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

std::mutex starterMutex;
SubsystemStarter& starter() {
  static SubsystemStarter bound;
  return bound;
}

int startOnSubsystem(const char* subsystem, const char* subsystemId,
                     const SubsystemCommand& command, ProcInfo* requester) {
  SubsystemStarter bound;
  {
    std::lock_guard<std::mutex> hold(starterMutex);
    bound = starter();
  }
  return bound ? bound(subsystem, subsystemId, command, requester) : 88;
}

// At most width - 1 characters, the rest of the field NUL.
void copyCut(char* field, size_t width, const char* text) {
  std::memset(field, 0, width);
  if (text) std::strncpy(field, text, width - 1);
}

}  // namespace

void SetSubsystemStarter(SubsystemStarter bound) {
  std::lock_guard<std::mutex> hold(starterMutex);
  starter() = std::move(bound);
}

ProcInfo::ProcInfo() : InitTime(CurrentTime()) { SetId(&key); }

ProcInfo::ProcInfo(const ProcInfo* other) {
  if (other)
    std::memcpy(static_cast<void*>(this), other, sizeof *this);
  else
    InitTime = CurrentTime();
}

ProcInfo::ProcInfo(const char* program, const char* parameters, const char* subsystem,
                   const char* subsystemId)
    : TimeIsCreation(1), InitTime(CurrentTime()) {
  if (subsystem && subsystem[0] && osl::asciiCaseCompare(subsystem, "NONE") != 0) {
    IdPending = 1;
    IsSubsystem = 1;
    copyCut(Subsystem, sizeof Subsystem, subsystem);
    copyCut(SubsystemId, sizeof SubsystemId, subsystemId);
    SubsystemCommand command;
    copyCut(command.Name, 255, program);
    copyCut(command.Parameters, 255, parameters);
    StartStatus = startOnSubsystem(Subsystem, SubsystemId, command, this);
    return;
  }
  StartError = StartProcess(&key, program, parameters);
  if (StartError == 0) {
    IsChild = 1;
    StartStatus = 0;
  } else {
    StartStatus = 89;
  }
}

int ProcInfo::StartedSinceBoot() const {
  return IsSubsystem || CompareTime(BootTime(), InitTime) < 0 ? 1 : 0;
}

int ProcInfo::MatchNameBefore(TimeValue time, const char* subsystem,
                              const char* subsystemId) const {
  if (!IsSubsystem || !subsystem || !subsystemId) return 0;
  if (std::strncmp(Subsystem, subsystem, sizeof Subsystem) != 0) return 0;
  if (std::strncmp(SubsystemId, subsystemId, sizeof SubsystemId) != 0) return 0;
  return CompareTime(time, InitTime) < 0 ? 1 : 0;
}

int ProcInfo::IsProcessActive() {
  if (IdPending || IsSubsystem) return 1;
  const int active = hoz::IsProcessActive(&key, IsChild);
  if (!active) IsChild = 0;
  return active;
}

int ProcInfo::SameId(const ProcessKey& other) const {
  return std::memcmp(key.ProcessId, other.ProcessId, sizeof key.ProcessId) == 0 ? 1 : 0;
}

int ProcInfo::SameProcess(const ProcInfo& other) const {
  return EqualTime(InitTime, other.InitTime) && SameId(other.key) ? 1 : 0;
}

int ProcInfo::IsSame(ProcInfo* other) const {
  Print();
  other->Print();
  // An id still to come tells nothing yet.
  if (IdPending || other->IdPending) return 0;
  if (TimeIsCreation && !other->TimeIsCreation) {
    if (!SameId(other->key)) return 0;
    other->InitTime = InitTime;
    other->TimeIsCreation = 1;
    return 1;
  }
  return 0;
}

void ProcInfo::Print() const {
  RAS1_DEFINE_FUNCTION(block);
  if (!traceWants(block, 0x10u)) return;
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("IdType = %d", key.IdType);
  HOZ_NOTE("TimeIsCreation = %d", TimeIsCreation);
  TimePrint("InitTime = %s", InitTime);
  HOZ_NOTE("IsChild = %d", IsChild);
  HOZ_NOTE("IsSubsystem = %d", IsSubsystem);
  if (IsSubsystem) {
    HOZ_NOTE("Subsystem = %.*s", kSubsystemTextBytes, Subsystem);
    HOZ_NOTE("SubsystemId = %.*s", kSubsystemTextBytes, SubsystemId);
  }
  HOZ_NOTE("IdPending = %d", IdPending);
  RAS1_Dump(&block, __LINE__, key.ProcessId, sizeof key.ProcessId, "ProcessId");
}

}  // namespace hoz
