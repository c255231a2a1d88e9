
#include <cstdio>
#include <new>
#include <string>

#include "agent/model_note.h"
#include "control/command_status.h"
#include "hozbase/avo_subsystem_anchor.h"
#include "hozmodel/stat_be_list.h"
#include "oslayer/ascii_text.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

std::string nameWithError(const char* name, int error) {
  char text[200];
  std::snprintf(text, sizeof text, "%s %d", name, error);
  return text;
}

// The element's environment is this platform's (or the unit test says
// to ignore it).
bool environmentFits(const char* name, const char* environment, int& status) {
  const std::string unitTest = Agent().UnitTest();
  if (osl::asciiCaseCompare(unitTest.c_str(), "ignore env") == 0) {
    HOZ_NOTE("Unit Test: %s", unitTest.c_str());
    return true;
  }
  const std::string platform = Agent().PlatformEnvironment();
  const char* given = environment ? environment : "";
  if (osl::asciiCaseCompare(given, platform.c_str()) == 0) return true;
  if (osl::asciiCaseCompare(platform.c_str(), "windows") == 0 &&
      osl::asciiCaseCompare(given, "NT") == 0)
    return true;
  char detail[400];
  std::snprintf(detail, sizeof detail, "%s, found %s, should be %s", name, given, platform.c_str());
  HOZ_STATUS(status, kStatusWrongEnvironment, detail);
  return false;
}

StatBEList* listOf(StatBEItem& element) {
  return static_cast<StatBEList*>(element.listItem.ListContainer());
}

}  // namespace

int StatBEItem::StartSubnode(int& status) {
  if (!Agent().ReadStart(Name, ObjElementType, startSettings)) {
    HOZ_STATUS(status, kStatusAutostartDirectory, Name);
    return 0;
  }
  VerifyProcesses();
  const StartSettings& s = startSettings;
  StartProcess(s.maxInstances, s.environmentStyle.c_str(), s.fileInformation.c_str(),
               s.parameters.c_str(), s.subsystem.c_str(), s.subsystemId.c_str(), status);
  return status == kStatusOk ? 1 : 0;
}

int StatBEItem::StopSubnode(int& status) {
  if (!Agent().ReadStart(Name, ObjElementType, startSettings)) {
    HOZ_STATUS(status, kStatusAutostopDirectory, Name);
    return 0;
  }
  StopProcess(startSettings.minInstances, status);
  return status == kStatusOk ? 1 : 0;
}

int StatBEItem::AutoStartSubnode(int& status, int force, int checkSubsystem, const char* subsystem,
                                 const char* subsystemId) {
  if (!force && AutoStartDone) return 0;
  if (!Agent().ReadStart(Name, ObjElementType, startSettings)) {
    HOZ_STATUS(status, kStatusAutostartDirectory, Name);
    return 0;
  }
  const StartSettings& s = startSettings;
  if (checkSubsystem &&
      (osl::asciiCaseCompare(subsystem ? subsystem : "", s.subsystem.c_str()) != 0 ||
       osl::asciiCaseCompare(subsystemId ? subsystemId : "", s.subsystemId.c_str()) != 0))
    return 0;
  int started = 0;
  if (s.autoStart == 1) {
    VerifyProcesses();
    while (static_cast<int64_t>(Potential()) < s.minInstances &&
           StartProcess(s.maxInstances, s.environmentStyle.c_str(), s.fileInformation.c_str(),
                        s.parameters.c_str(), s.subsystem.c_str(), s.subsystemId.c_str(),
                        status) == 1)
      started = 1;
  } else {
    HOZ_STATUS(status, kStatusAutostartOff, Name);
  }
  // A start that waits for its subsystem is tried again when it comes.
  if (status != kStatusNoSubsystem) AutoStartDone = 1;
  return started;
}

void StatBEItem::VerifyProcesses() {
  for (GenericItem* item = processList.Head(); item;) {
    auto* process = static_cast<ILSProcess*>(item->Object());
    item = item->Next();
    if (!process->identity.IsProcessActive()) DropProcess(process, 0);
  }
}

int StatBEItem::StartProcess(int32_t maxInstances, const char* environmentStyle,
                             const char* fileInformation, const char* parameters,
                             const char* subsystem, const char* subsystemId, int& status) {
  if (!environmentFits(Name, environmentStyle, status)) return 0;
  if (static_cast<int64_t>(Potential()) >= maxInstances) {
    HOZ_NOTE("%s: Potential (%d) greater than max (%d)", Name, static_cast<int>(Potential()),
             static_cast<int>(maxInstances));
    // A start that starts nothing must not read as done to whoever asked.
    HOZ_STATUS(status, kStatusAtMaximum, Name);
    return 0;
  }
  if (TerminatePending != 0) {
    HOZ_NOTE("%s: Allow pending process to connect", Name);
    --TerminatePending;
    return 0;
  }
  if (Terminating != 0) {
    HOZ_NOTE("%s: Restart after one terminates", Name);
    ++RestartPending;
    return 0;
  }
  HOZ_NOTE("Starting %s", fileInformation);
  auto* process =
      new (std::nothrow) ILSProcess(fileInformation, parameters, subsystem, subsystemId);
  if (!process) {
    HOZ_STATUS(status, kStatusNoResources, Name);
    return 0;
  }
  const ProcInfo& identity = process->identity;
  switch (identity.StartStatus) {
    case 0:
      if (StatBEList* list = listOf(*this)) list->AddInlineService(identity, Name, ObjElementType);
      AddProcess(process);
      return 1;
    case kNoSubsystem:
      HOZ_STATUS(status, kStatusNoSubsystem, nameWithError(Name, identity.StartError).c_str());
      break;
    case 80:
      HOZ_STATUS(status, kStatusNoResources, nameWithError(Name, identity.StartError).c_str());
      break;
    default:
      HOZ_STATUS(status, kStatusAutostartFailed, nameWithError(Name, identity.StartError).c_str());
      break;
  }
  delete process;
  return 0;
}

void StatBEItem::StopProcess(int32_t minInstances, int& status) {
  VerifyProcesses();
  if (static_cast<int64_t>(Potential()) <= minInstances) {
    HOZ_NOTE("Potential (%d) less than or equal to min (%d)", static_cast<int>(Potential()),
             static_cast<int>(minInstances));
    // A stop that stops nothing must not read as done to whoever asked.
    HOZ_STATUS(status, kStatusAtMinimum, Name);
    return;
  }
  if (RestartPending != 0) {
    HOZ_NOTE("No need to restart a process");
    --RestartPending;
    return;
  }
  if (Terminating < ActiveServices) {
    for (GenericItem* item = anchorList.Head(); item; item = item->Next()) {
      auto* ref = static_cast<AnchorRef*>(item->Object());
      AvoAnchor* anchor = ref->Anchor();
      if (!anchor || ref->TerminateSent) continue;
      anchor->TerminateILS();
      ref->TerminateSent = 1;
      ++Terminating;
      return;
    }
  }
  if (TerminatePending < PendingProcesses) {
    HOZ_NOTE("Will terminate a process when it connects");
    ++TerminatePending;
    return;
  }
  HOZ_NOTE("All have been or will be terminated");
}

}  // namespace hoz
