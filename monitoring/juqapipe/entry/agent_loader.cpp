#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "addon/lumetra_binding.h"
#include "agentfw/avo.h"
#include "directory/hoz_init.h"
#include "entry/agent_entry.h"
#include "entry/agent_state.h"
#include "hozbase/avo_subsystem_anchor.h"
#include "hozbase/hoz_error.h"
#include "hozbase/kernel_names.h"
#include "hozbase/object_sweep.h"
#include "hozbase/trace_note.h"
#include "oslayer/named_object.h"
#include "oslayer/named_object_watch.h"
#include "saq/bss1.h"
#include "settings/global_info.h"
#include "threads/agent_model.h"
#include "threads/worker_threads.h"
#include "timers/agent_timers.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {

namespace {

constexpr uint32_t kApplications = 10;
constexpr uint32_t kSubsystems = 2;
constexpr int kStartWaitPolls = 1200;  // 100 ms each: at most 120 seconds
constexpr uint32_t kStartWaitMillis = 100;

AgentParts parts;
// Terminate ends the anchor while Initialization, woken by that end, would
// delete it: the delete waits until Terminate has let go.
std::mutex anchorMutex;

[[noreturn]] void startupFailure(int code, const char* detail, const std::string& why = {}) {
  hoz::hozError(nullptr, code, 100, 0, 0, 2, __LINE__, "MyLoadAgents", "", "hozapipe", detail);
  std::fprintf(stderr, "The agent did not start: %s%s%s\n", detail, why.empty() ? "" : ": ",
               why.c_str());
  ReportStartResult(0);
  ExitAgentProcess(1);
}

void report(int code, const char* detail, const char* function) {
  hoz::hozError(nullptr, code, 100, 0, 0, 2, __LINE__, function, "", "hozapipe", detail);
}

// Every user may make names in /dev/shm, and the channel refuses one another
// user made: an anchor that could not be made because of such a name says
// whose it is, since no process can report to this agent. Another
// instance whose name goes on from this one's is none of its business.
void sayForeignObjects() {
  for (const std::string& name : osl::namedObjectsStartingWith(hoz::NamePrefix())) {
    if (!hoz::NameOfThisInstance(name)) continue;
    int64_t changed = 0;
    uid_t owner = 0;
    if (!osl::namedObjectStatus(name, changed, owner) || owner == geteuid()) continue;
    const std::string line =
        "The channel's object /dev/shm/" + name + " belongs to user " + std::to_string(owner) +
        ": no process can report to this agent (another user's agent runs, or left it, under "
        "this instance name, HOZINSTANCE)";
    hoz::hozInsertLog(1, line.c_str(), "hozapipe");
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace

void SetAgentParts(const AgentParts& given) { parts = given; }

void MyLoadAgents() {
  GlobalInfo& info = Global();
  // An agent without its in-flight listener would lose what other nodes send.
  if (std::string why; parts.startInflight && !parts.startInflight(&why)) {
    if (!why.empty())
      hoz::hozInsertLog(1, ("In-flight exchange not started: " + why).c_str(), "hozapipe");
    startupFailure(hoz::HOZRC_FAILED_THREAD, "HOZRC_FAILED_THREAD", why);
  }
  info.setGlobalVariables();
  info.setupAvo();
  if (parts.registerTables) parts.registerTables();
  if (!UnitTestIs(info, "lumetra no")) {
    LumetraInitialization();
    if (parts.bindLumetra) parts.bindLumetra();
  } else {
    HOZ_NOTE("Unit Test: %s", info.pUnitTest.c_str());
  }
  if (parts.makeModel) {
    info.beList = parts.makeModel();
    if (!info.beList) startupFailure(hoz::HOZRC_FAILED_ALLOCATION, "HOZRC_FAILED_ALLOCATION");
  }
  const SettingRefs refs{
      &info.checkTime,     &info.ctime,          &info.csize,       &info.persist,
      &info.max,           &info.dq_size,        &info.LumetraDays, &info.LumetraEntries,
      &info.LumetraActive, &info.LumetraComplete};
  info.hozInit = new (std::nothrow) HozInit(AVO_GetHostname(), refs);
  if (!info.hozInit) startupFailure(hoz::HOZRC_FAILED_ALLOCATION, "HOZRC_FAILED_ALLOCATION");
  CreateTimer("Directory", &info.directoryTimer, static_cast<uint32_t>(info.checkTime), nullptr);
  if (hoz::StartNamedThread(&info.initThread, Initialization, nullptr, "hozapipe", __LINE__,
                            "Initialization") != hoz::kThreadOk)
    startupFailure(hoz::HOZRC_FAILED_THREAD, "HOZRC_FAILED_THREAD");
}

int Initialization(void*) {
  GlobalInfo& info = Global();
  const uint32_t queueSize =
      static_cast<uint32_t>(info.dq_size) + static_cast<uint32_t>(info.dq_size) % 4;
  if (terminateInProgress) {
    HOZ_NOTE("Terminate in progress, abort initialization.");
    initInProgress = 0;
    return 0;
  }
  // Objects of dead processes go before the anchor takes names again.
  hoz::SweepDeadObjects();
  BindWorkerRoutines();
  auto* anchor = new (std::nothrow) hoz::InitAnchor(
      hoz::kAgentEntryBytes, kApplications * hoz::kApplicationEntryBytes,
      kSubsystems * hoz::kSubsystemEntryBytes, queueSize, kApplications, kSubsystems,
      static_cast<uint32_t>(info.max_wait), info.httpInterfaces.c_str());
  int reason = 0;
  if (anchor && !anchor->valid) {
    reason = anchor->reason;
    delete anchor;
    anchor = nullptr;
  }
  if (!anchor) {
    initInProgress = 0;
    HOZ_ERROR_NOTE("Init thread failed with reason %d\n", reason);
    report(hoz::HOZRC_FAILED_ALLOCATION, "HOZRC_FAILED_ALLOCATION", "Initialization");
    sayForeignObjects();
    ReportStartResult(0);
    return 0;
  }
  anchor->SetRouters({Router, SubsystemRouter});
  anchor->SetUnitTest(info.pUnitTest);
  // A table of the agent's that another process cuts short is made afresh
  // at once, not at the activity check's next look a minute on.
  std::optional<osl::NamedObjectWatch> cuts;
  cuts.emplace(hoz::OwnNamePrefix(), [anchor](const std::string&) { anchor->LookAtTables(); });
  info.initAnchor = anchor;
  ReportStartResult(1);
  initInProgress = 0;
  if (info.hozInit) info.hozInit->AutoStart(0, 1, "none", "");
  TAVRA_TIMER* activity = nullptr;
  CreateTimer("Activity", &activity, 60, nullptr);
  if (hoz::StartNamedThread(&anchor->discoveryThreads[0], WaitForNewInlineService, nullptr,
                            "hozapipe", __LINE__, "WaitForNewInlineService") != hoz::kThreadOk) {
    report(hoz::HOZRC_FAILED_THREAD, "HOZRC_FAILED_THREAD", "Initialization");
  } else if (hoz::StartNamedThread(&anchor->discoveryThreads[1], WaitForNewSubsystem, nullptr,
                                   "hozapipe", __LINE__, "WaitForNewSubsystem") != hoz::kThreadOk) {
    report(hoz::HOZRC_FAILED_THREAD, "HOZRC_FAILED_THREAD", "Initialization");
    anchor->Terminate();
    hoz::WaitNamedThread(&anchor->discoveryThreads[0]);
  } else {
    hoz::WaitNamedThread(&anchor->discoveryThreads[0]);
    hoz::WaitNamedThread(&anchor->discoveryThreads[1]);
  }
  cuts.reset();
  // A check still running would look at the model and tables torn down next.
  DeleteTimerAfterWork(&activity);
  if (info.beList) info.beList->Terminate();
  TerminateAttachedServices();
  hoz::TerminateSubsystems();
  {
    std::lock_guard<std::mutex> hold(anchorMutex);
    info.initAnchor = nullptr;
  }
  delete anchor;
  return 0;
}

void LookAtDiscoveryTables() {
  std::lock_guard<std::mutex> hold(anchorMutex);
  if (hoz::InitAnchor* anchor = Global().initAnchor.load()) anchor->LookAtTables();
}

void Terminate() {
  GlobalInfo& info = Global();
  NoteTerminated();
  const bool initRegistered = hoz::QueryThreadHandle(&info.initThread) == hoz::kThreadOk;
  for (int i = 0; initRegistered && initInProgress && i < kStartWaitPolls; ++i)
    BSS1_Sleep(kStartWaitMillis);
  if (parts.stopInflight) parts.stopInflight();
  {
    std::lock_guard<std::mutex> hold(anchorMutex);
    if (hoz::InitAnchor* anchor = info.initAnchor.load()) anchor->Terminate();
  }
  if (initRegistered) hoz::WaitNamedThread(&info.initThread);
  if (parts.unbindLumetra) parts.unbindLumetra();
  LumetraTermination();
}

}  // namespace juq
