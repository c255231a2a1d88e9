// The exit's descriptor, its nine functions and its initialisation and
// termination. No exception leaves a function: each has an outer guard.
#include <cstring>
#include <mutex>
#include <new>

#include "exit_settings.h"
#include "exit_state.h"
#include "hozbase/hozrc.h"
#include "hozbase/kernel_names.h"
#include "hozbase/trace_note.h"
#include "init_details.h"
#include "inline_service_anchor.h"
#include "oslayer/event_log.h"
#include "pyl/pyl_exit_entry.h"
#include "queue_timer.h"
#include "reporting.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

template <class Fn>
int32_t guarded(Fn fn) {
  try {
    fn();
  } catch (...) {
    HOZ_ERROR_NOTE("exception caught in the monitoring exit");
  }
  return 1;
}

void initialise(PYLXCTL* ctl, PYLXINIT* init) {
  auto* state = new (std::nothrow) ExitState;
  if (!state) return;
  ctl->HandleContext = reinterpret_cast<uintptr_t>(state);
  hoz::SetAnchorPrint(true);
  const hoz::ProcInfo self;
  hoz::StoreProcInfo(state->info.Process, self);
  auto* details = init ? static_cast<PYLINITDTL*>(init->InitDetails) : nullptr;
  if (details) {
    details->SmCtrl.ExitWords[0] = self.InitTime.seconds;
    details->SmCtrl.ExitWords[1] = self.InitTime.millis;
  }
  // Once per process: connections initialise on threads of their own. A
  // refused instance leaves the names unset: every connection then stays
  // unconnected rather than report to another instance's agent.
  static std::once_flag platform;
  static bool platformReady = false;
  std::call_once(platform, [] {
    platformReady = hoz::PlatformInitialize("hozsexit", 1);
    // Said where an operator looks: the trace alone would leave the
    // process unmonitored for its whole life without a word.
    if (!platformReady)
      osl::writeEventLog("hozspipe", 1,
                         "This process's monitoring instance (HOZINSTANCE) is refused: at most 16 "
                         "letters and digits; it reports to no monitoring agent and goes on "
                         "working unmonitored");
  });
  state->platformRefused = !platformReady;
  state->services = ctl->CoreServices;
  state->hPyl = ctl->hPyl;
  if (details) {
    HOZ_NOTE("Initial Performance Flag = %X", details->SmCtrl.PerfType);
    HOZ_NOTE("Initial ETE Style        = %X", details->SmCtrl.EteStyle);
    HOZ_NOTE("Initial Inflight Style   = %X", details->SmCtrl.InFlightStyle);
    WriteInitDtlImage(state->info.InitDtl, *details);
  }
  HOZ_NOTE("Exit Info = %p", static_cast<void*>(state));
  if (init) {
    if (init->BuildStamp) std::strncpy(state->info.Version, init->BuildStamp, hoz::kVersionBytes);
    state->info.Version[hoz::kVersionBytes - 1] = 0;
    state->info.ElementType = init->ElementType;
    std::memcpy(state->info.NodeName, init->NodeName, hoz::kNodeNameBytes);
    state->info.NodeName[hoz::kNodeNameBytes - 1] = 0;
    if (init->AppDef) {
      // The core's name has its trailing blanks removed; the entry keeps
      // it blank-padded.
      std::memset(state->info.ObjName, ' ', hoz::kObjNameBytes);
      const size_t length = strnlen(init->AppDef->Name, hoz::kObjNameBytes);
      std::memcpy(state->info.ObjName, init->AppDef->Name, length);
    }
  }
  ReadSettings(*state, state->info.ObjName, state->info.ElementType);
  AttemptRegistration(*state);
  // A refused instance never registers, so the timer would have nothing to move.
  if (!state->platformRefused) WatchConnection(*state);
}

void terminate(PYLXCTL* ctl) {
  ExitState* state = StateOf(ctl);
  if (!state) return;
  if (!state->platformRefused) ForgetConnection(*state);
  // The records kept meanwhile reach an agent found by now.
  EndUnconnected(*state);
  // An agent that went unseen since the last call leaves what the queue
  // holds to one found since, which is then told of the end in turn.
  for (int pass = 0; pass < 2 && state->connected && state->registration; ++pass) {
    HOZ_NOTE("calling MVS_Deregister");
    const int result = state->registration->raiseTerminate(*state);
    if (result != hoz::HOZRC_FAILED_TERMINATED - 10000) break;
    ConnectionLost(*state, result);
    EndUnconnected(*state);
  }
  state->registration.reset();
  state->connected = 0;
  ctl->HandleContext = 0;
  delete state;
}

int32_t hozSysInitialize(PYLXCTL* ctl, PYLXINIT* init, uint32_t) {
  return guarded([&] { initialise(ctl, init); });
}

int32_t hozSysTerminate(PYLXCTL* ctl, uint32_t) {
  return guarded([&] { terminate(ctl); });
}

template <class Record, void (*Report)(ExitState&, Record*)>
int32_t reportEntry(PYLXCTL* ctl, Record* record) {
  return guarded([&] {
    if (ExitState* state = StateOf(ctl); state && record) {
      const std::lock_guard held(state->guard);
      Report(*state, record);
    }
  });
}

int32_t hozSysReportInFlight(PYLXCTL* ctl, PYLETEINFLIGHT* record, void* workflow) {
  return guarded([&] {
    if (ExitState* state = StateOf(ctl); state && record) {
      const std::lock_guard held(state->guard);
      ReportInFlight(*state, *record, static_cast<const PYLWFLOW_5*>(workflow));
    }
  });
}

const PYLXFUNC kTable[] = {
    reinterpret_cast<PYLXFUNC>(hozSysInitialize),
    reinterpret_cast<PYLXFUNC>(hozSysTerminate),
    reinterpret_cast<PYLXFUNC>(reportEntry<PYLETEACCUM, ReportEte>),
    reinterpret_cast<PYLXFUNC>(hozSysReportInFlight),
    reinterpret_cast<PYLXFUNC>(reportEntry<const void, ReportError>),
    reinterpret_cast<PYLXFUNC>(reportEntry<PYLETESTATUS, CheckStatus>),
    reinterpret_cast<PYLXFUNC>(reportEntry<void, ReportPerformance>),
    reinterpret_cast<PYLXFUNC>(reportEntry<uint32_t, CheckTerm>),
    reinterpret_cast<PYLXFUNC>(reportEntry<PYLETETAG, SetTag>),
};

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_SYSMGMT, 6, 1, 0, 9, kTable);

}  // namespace
}  // namespace hozspipe

PYL_EXIT_ENTRY_POINT(hozspipe::kDescriptor)
