#include "timers/agent_timers.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "directory/hoz_init.h"
#include "entry/agent_entry.h"
#include "hozbase/avo_subsystem_anchor.h"
#include "hozbase/hoz_error.h"
#include "hozbase/object_sweep.h"
#include "hozbase/trace_note.h"
#include "settings/global_info.h"
#include "threads/agent_model.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

std::atomic<hoz::ThreadRoutineFn> perfRoutine{nullptr};
std::atomic<hoz::ThreadRoutineFn> lumetraRoutine{nullptr};
std::atomic<hoz::ThreadRoutineFn> httpRoutine{nullptr};

// The work each timer's expiries started and that may still run, so that
// DeleteTimerAfterWork can wait for it.
struct StartedWork {
  const TAVRA_TIMER* timer;
  hoz::hozThreadHandle thread;
};
std::mutex startedMutex;
std::vector<StartedWork> started;

void noteStarted(const TAVRA_TIMER* timer, const hoz::hozThreadHandle& thread) {
  std::lock_guard<std::mutex> hold(startedMutex);
  // Ended work goes: the list holds at most what runs now.
  std::erase_if(started, [](StartedWork& work) {
    return hoz::QueryThreadHandle(&work.thread) != hoz::kThreadOk;
  });
  started.push_back({timer, thread});
}

std::vector<hoz::hozThreadHandle> takeStarted(const TAVRA_TIMER* timer) {
  std::lock_guard<std::mutex> hold(startedMutex);
  std::vector<hoz::hozThreadHandle> taken;
  std::erase_if(started, [&](const StartedWork& work) {
    if (work.timer != timer) return false;
    taken.push_back(work.thread);
    return true;
  });
  return taken;
}

void reportLogic(const char* function) {
  hoz::hozError(nullptr, hoz::HOZRC_FAILED_LOGIC, 100, 0, 0, 2, __LINE__, function, "", "hozapipe",
                "HOZRC_FAILED_LOGIC");
}

}  // namespace

void SetModelTimerRoutines(const ModelTimerRoutines& routines) {
  perfRoutine = routines.perf;
  lumetraRoutine = routines.lumetra;
  httpRoutine = routines.http;
}

void CreateTimer(const char* name, TAVRA_TIMER** slot, uint32_t interval, void* data) {
  DeleteTimer(slot);
  auto* timer = new (std::nothrow) TAVRA_TIMER;
  if (!timer) {
    hoz::hozError(nullptr, hoz::HOZRC_FAILED_ALLOCATION, 100, 0, 0, 2, __LINE__, "CreateTimer", "",
                  "hozapipe", "HOZRC_FAILED_ALLOCATION");
    return;
  }
  timer->interval = interval;
  timer->reserved = 0;
  timer->id = name;
  timer->expire = TimerHandler;
  timer->error = TimerErrorHandler;
  timer->user = data;
  *slot = timer;
  const TAVRA_FIRST_EXPIRY first{interval, 0};
  TAVRA_add_timer(timer, &first);
}

void DeleteTimer(TAVRA_TIMER** slot) {
  if (!*slot) return;
  TAVRA_cancel_timer(*slot);
  // A record made later at the same address is another timer.
  takeStarted(*slot);
  delete *slot;
  *slot = nullptr;
}

void DeleteTimerAfterWork(TAVRA_TIMER** slot) {
  if (!*slot) return;
  // No expiry is in flight once the cancel returns, so no work starts after.
  TAVRA_cancel_timer(*slot);
  std::vector<hoz::hozThreadHandle> running = takeStarted(*slot);
  delete *slot;
  *slot = nullptr;
  hoz::hozThreadHandle own;
  const bool onWorker = hoz::ReturnThreadHandle(&own) == hoz::kThreadOk;
  for (hoz::hozThreadHandle& work : running) {
    if (onWorker && work.pThread == own.pThread) continue;
    hoz::WaitNamedThread(&work);
  }
}

void TimerHandler(TAVRA_TIMER* timer) {
  struct Work {
    const char* name;
    hoz::ThreadRoutineFn routine;
    const char* threadName;
  } const table[] = {
      {"Performance", perfRoutine.load(), "PerfHandler"},
      {"Lumetra", lumetraRoutine.load(), "LumetraHandler"},
      {"Activity", ActivityChecker, "ActivityChecker"},
      {"Directory", DirectoryChecker, "DirectoryChecker"},
      {"Http", httpRoutine.load(), "HttpHandler"},
  };
  const char* id = timer->id ? timer->id : "";
  for (const Work& work : table) {
    if (std::strcmp(id, work.name) != 0) continue;
    if (!work.routine) {
      HOZ_NOTE("No work bound for timer %s", id);
      return;
    }
    hoz::hozThreadHandle thread;
    if (hoz::StartNamedThread(&thread, work.routine, timer->user, "hozapipe", __LINE__,
                              work.threadName) == hoz::kThreadOk)
      noteStarted(timer, thread);
    return;
  }
  HOZ_ERROR_NOTE("TAVRA_Timerspec id = %s\n", id);
  reportLogic("TimerHandler");
}

void TimerErrorHandler(TAVRA_TIMER* timer) {
  HOZ_ERROR_NOTE("TAVRA_Timerspec id = %s\n", timer->id ? timer->id : "");
  reportLogic("TimerErrorHandler");
}

int ActivityChecker(void*) {
  if (AgentModel* model = Global().beList) {
    model->AgeAnchorRef();
    model->TestInlineServices();
  }
  // The discovery passes sleep until raised: this is their look at tables
  // another process may have damaged.
  LookAtDiscoveryTables();
  // A process killed under the agent leaves its named objects behind; an
  // agent that runs for weeks would gather them in /dev/shm.
  hoz::SweepDeadObjects();
  hoz::SendQueuedCommands();
  hoz::StopFreeThreads();
  return 0;
}

int DirectoryChecker(void*) {
  if (HozInit* init = Global().hozInit) {
    init->LdapConnect();
    init->AutoStart(0, 0, "", "");
  }
  return 0;
}

}  // namespace juq
