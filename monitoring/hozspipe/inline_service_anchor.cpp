#include "inline_service_anchor.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "exit_state.h"
#include "hozbase/kernel_names.h"
#include "hozbase/trace_note.h"
#include "oslayer/c_locale.h"
#include "oslayer/event_log.h"
#include "oslayer/named_object.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

// How long a connection's end waits for the agent to take its queued records.
constexpr uint32_t kCloseFlushSeconds = 5;

int severityOf(int code) {
  return code == hoz::HOZRC_FAILED_NOROOM || code == hoz::HOZRC_FAILED_TERMINATED ||
                 code == hoz::HOZRC_FAILED_ANCHOR_CREATE
             ? 4
             : 2;
}

}  // namespace

// Reports the failure and gives its status code.
#define REGISTRATION_FAILS(state, code, reason)                                              \
  ((state).reporter.Report(::hoz::code, reason, severityOf(::hoz::code), __LINE__, __func__, \
                           #code),                                                           \
   ::hoz::code - 10000)

namespace {

// An anchor that is there but not open to this process (another user's
// agent, its objects not made for a group of this process, or an owner not
// trusted here) looks like no agent at all: said once in the event log, so
// that whoever wonders why no record arrives reads why.
void sayAnchorRefused(int error) {
  static std::atomic<bool> said{false};
  if (error == 0 || error == ENOENT || said.exchange(true)) return;
  const std::string name = hoz::Key(5).text();
  std::string text = "The monitoring agent's anchor /dev/shm/" + name +
                     " cannot be opened by this process: " + osl::cStrerror(error);
  int64_t changed = 0;
  uid_t owner = 0;
  if (osl::namedObjectStatus(name, changed, owner))
    text += " (it belongs to user " + std::to_string(owner) + ")";
  text +=
      "; no records are reported to that agent. An agent of another user serves this process "
      "when it makes its objects for a group of this process (HOZGROUP) and its user is root or "
      "the one HOZAGENTUSER names here";
  osl::writeEventLog("hozspipe", 1, text);
}

// An anchor the exit cannot open, found by the constructor or by the look
// before one; reported in the constructor's name either way.
int anchorMissing(ExitState& state, int line) {
  constexpr int code = hoz::HOZRC_FAILED_ANCHOR_CREATE;
  state.reporter.Report(code, 0, severityOf(code), line, "InlineServiceAnchor",
                        "HOZRC_FAILED_ANCHOR_CREATE");
  return code - 10000;
}

}  // namespace

bool InlineServiceAnchor::AnchorPublished(ExitState& state) {
  if (!state.anchor) state.anchor.emplace();
  const int found = state.anchor->find();
  if (found == 0) return true;
  sayAnchorRefused(found);
  anchorMissing(state, __LINE__);
  return false;
}

InlineServiceAnchor::InlineServiceAnchor(ExitState& state) : Anchor("InlineServiceAnchor") {
  if (!Anchor::valid) {
    sayAnchorRefused(anchorMemory ? anchorMemory->LastError : 0);
    reason = anchorMissing(state, __LINE__);
    return;
  }
  reason = InlineServiceInit(state);
  connected = reason == 0 ? 1 : 0;
  if (reason != kAwaitingAgent) awaiting_ = false;
}

InlineServiceAnchor::~InlineServiceAnchor() { InlineServiceUnInit(); }

void InlineServiceAnchor::InlineServiceUnInit() {
  dataQueue.reset();
  dqMemory.reset();
  dqLock.reset();
  agentEvent.reset();
  serviceEvent.reset();
  anchorLock.reset();
  connected = 0;
}

bool InlineServiceAnchor::agentRunning() {
  hoz::ProcInfo agent = hoz::LoadProcInfo(common_shm->AgentProcess);
  return agent.IsProcessActive() != 0;
}

// A lost agent is reported in checkAgent's name, the check the caller made.
int InlineServiceAnchor::checkAgentLonger(ExitState& state) {
  const bool seen = agentSeen_ && sameAgentBytes(common_shm->AgentProcess);
  if (agentAnswers(state, seen)) return 0;
  constexpr int code = hoz::HOZRC_FAILED_TERMINATED;
  state.reporter.Report(code, 0, severityOf(code), __LINE__, "checkAgent",
                        "HOZRC_FAILED_TERMINATED");
  return code - 10000;
}

bool InlineServiceAnchor::agentAnswers(ExitState& state, bool seen) {
  const unsigned char* published = common_shm->AgentProcess;
  if (!seen && !state.agent.SameProcess(hoz::LoadProcInfo(published))) return false;
  const bool gone = connected && serviceEvent ? serviceEvent->PartnerGone() != 0 : !agentRunning();
  if (gone) return false;
  if (!seen) {
    std::memcpy(seenAgent_, published, sizeof seenAgent_);
    agentSeen_ = true;
  }
  return true;
}

int InlineServiceAnchor::unlockAnchor(ExitState& state) {
  return anchorLock->unlock()
             ? 0
             : REGISTRATION_FAILS(state, HOZRC_FAILED_UNLOCK, anchorLock->LastError);
}

int InlineServiceAnchor::raiseNewApplication(ExitState& state) {
  hoz::Notify newApplication(common_shm->NewApplicationEvent);
  if (!newApplication.valid)
    return REGISTRATION_FAILS(state, HOZRC_FAILED_EVENT_CREATE, newApplication.LastError);
  if (!newApplication.raise())
    return REGISTRATION_FAILS(state, HOZRC_FAILED_RAISE, newApplication.LastError);
  return 0;
}

int InlineServiceAnchor::InlineServiceInit(ExitState& state) {
  if (state.agent.SameProcess(hoz::LoadProcInfo(common_shm->AgentProcess)))
    return REGISTRATION_FAILS(state, HOZRC_FAILED_TERMINATED, 0);
  if (!agentRunning()) return REGISTRATION_FAILS(state, HOZRC_FAILED_TERMINATED, 0);
  HOZ_NOTE("New Avo detected");
  anchorLock = std::make_unique<hoz::Lock>(common_shm->AnchorLock);
  hoz::Lock expandLock(common_shm->ApplicationExpandLock);
  if (!anchorLock->valid || !expandLock.valid)
    return REGISTRATION_FAILS(state, HOZRC_FAILED_LOCK_CREATE,
                              anchorLock->valid ? expandLock.LastError : anchorLock->LastError);
  const hoz::TimeValue start = hoz::CurrentTime();
  int status = 0;
  bool taken = false;
  while (!taken && status == 0) {
    if (const int locked = lockAnchorBriefly(state))
      return locked == kAnchorBusy ? REGISTRATION_FAILS(state, HOZRC_FAILED_LOCK, EBUSY) : locked;
    bool held = true;
    state.agent = hoz::LoadProcInfo(common_shm->AgentProcess);
    // The agent clears the request and raises its event under this lock; a
    // request pending under another's event is not this connection's.
    if (state.roomAsked &&
        (common_shm->ApplicationsPending == 0 ||
         !(common_shm->ApplicationsExpandedEvent.event == state.roomAsked->info.event)))
      state.roomAsked.reset();
    const int32_t index = common_shm->free_index;
    if (index != hoz::kNoEntry) {
      status = takeEntry(state, index);
      taken = true;
      held = false;  // taking the entry releases and retakes the lock itself
    } else if (common_shm->Ready == 0) {
      status = noRoom(state);
    } else if (common_shm->ApplicationsPending == 0) {
      const int expanding = expandLock.lockWithin(hoz::kDqWriterLockMillis);
      if (expanding == 3) {
        // Another asks for room: the next report tries again.
        status = 24;
      } else if (expanding != 0) {
        status = REGISTRATION_FAILS(state, HOZRC_FAILED_LOCK, expandLock.LastError);
      } else {
        // The expansion lock goes before the anchor lock is taken again,
        // so the two are never taken in the other order.
        status = askForRoom(state);
        held = false;
        if (!expandLock.unlock() && (status == 0 || status == kRoomAwaited))
          status = REGISTRATION_FAILS(state, HOZRC_FAILED_UNLOCK, expandLock.LastError);
        // Not grown within the moment: the next report takes the entry.
        if (status == kRoomAwaited) status = 24;
      }
    } else if (state.roomAsked && hoz::DiffSeconds(hoz::CurrentTime(), state.roomAskedAt) >=
                                      static_cast<int32_t>(common_shm->MaxWait)) {
      // This connection's own request, unserved for MaxWait.
      HOZ_NOTE("timed out");
      state.roomAsked.reset();
      status = REGISTRATION_FAILS(state, HOZRC_FAILED_WAIT, 0);
    } else if (hoz::DiffSeconds(hoz::CurrentTime(), start) >=
               static_cast<int32_t>(common_shm->MaxWait)) {
      status = noRoom(state);
    } else {
      // Another process waits for room: wait a moment for its request to be
      // served, and try again with the next report.
      held = false;
      status = unlockAnchor(state);
      if (status == 0 && expandLock.lockWithin(hoz::kDqWriterLockMillis) == 0 &&
          !expandLock.unlock())
        REGISTRATION_FAILS(state, HOZRC_FAILED_UNLOCK, expandLock.LastError);
      if (status == 0) status = 24;
    }
    if (held) {
      const int released = unlockAnchor(state);
      if (status == 0) status = released;
    }
  }
  return status;
}

int InlineServiceAnchor::takeEntry(ExitState& state, int index) {
  auto unlockWith = [&](int status) {
    const int released = unlockAnchor(state);
    return status ? status : released;
  };
  // A table another process cut short: the agent's discovery pass, raised,
  // makes it afresh for the next try.
  auto tableLost = [&](int status) {
    if (MemoryLost()) raiseNewApplication(state);
    return status;
  };
  if (!get_entry(index))
    return unlockWith(tableLost(REGISTRATION_FAILS(state, HOZRC_FAILED_SHM_READ, 0)));
  serviceEvent = std::make_unique<hoz::Notify>(2, 1);
  if (!serviceEvent->valid)
    return unlockWith(
        REGISTRATION_FAILS(state, HOZRC_FAILED_EVENT_CREATE, serviceEvent->LastError));
  if (!agentRunning()) return unlockWith(REGISTRATION_FAILS(state, HOZRC_FAILED_TERMINATED, 0));
  hoz::Notify newApplication(common_shm->NewApplicationEvent);
  if (!newApplication.valid)
    return unlockWith(
        REGISTRATION_FAILS(state, HOZRC_FAILED_EVENT_CREATE, newApplication.LastError));
  // Filled while still free, linked last: no one sees it half written, and
  // a kill before the link leaves it free.
  const hoz::StoredTime registered = hoz::Store(hoz::CurrentTime());
  const auto fill = [&](hoz::ApplicationEntry& e) {
    auto* contents =
        reinterpret_cast<unsigned char*>(&e) + offsetof(hoz::ApplicationEntry, InlineService);
    std::memset(contents, 0, sizeof e - offsetof(hoz::ApplicationEntry, InlineService));
    e.InlineService = state.info;
    e.etemessages = state.settings.etemessages;
    e.alertsmax = state.settings.alertsmax;
    e.inflightmessages = state.settings.inflightmessages;
    e.retaininterval = state.settings.retaininterval;
    e.RegistrationTime = registered;
    e.DqSize = state.settings.transfersz;
    e.DqFlags =
        (state.settings.blocking ? hoz::kDqBlocking : 0) | hoz::kDqLocalQueue | hoz::kDqSegments;
    serviceEvent->GetInfo(&e.ClientEvent);
  };
  if (TakeFreeApplication(fill) != index)
    return unlockWith(tableLost(REGISTRATION_FAILS(state, HOZRC_FAILED_SHM_WRITE, 0)));
  entryIndex = index;
  put_entry(index);
  put_avo();
  if (int released = unlockAnchor(state)) return released;
  if (!newApplication.raise())
    return REGISTRATION_FAILS(state, HOZRC_FAILED_RAISE, newApplication.LastError);
  registeredAt_ = hoz::Load(registered);
  awaiting_ = true;
  return awaitAnswer(state, kAnswerMillis);
}

// The agent answers from its own threads: a call does not wait for that
// longer than a moment, and a later call looks again.
int InlineServiceAnchor::awaitAnswer(ExitState& state, int64_t millis) {
  if (!answered_) {
    const int waited = serviceEvent->waitFor(millis);
    if (waited == 3) {
      if (!agentRunning()) {
        awaiting_ = false;
        return REGISTRATION_FAILS(state, HOZRC_FAILED_TERMINATED, 0);
      }
      // The table the entry was taken in was cut under it: the agent makes
      // the table afresh without the entry and never answers it, so the
      // next try takes an entry anew instead of awaiting MaxWait.
      if (!applicationTable || !applicationTable->Intact()) {
        awaiting_ = false;
        return REGISTRATION_FAILS(state, HOZRC_FAILED_SHM_READ, 0);
      }
      if (hoz::DiffSeconds(hoz::CurrentTime(), registeredAt_) >=
          static_cast<int32_t>(common_shm->MaxWait)) {
        HOZ_NOTE("timed out");
        awaiting_ = false;
        return REGISTRATION_FAILS(state, HOZRC_FAILED_WAIT, 0);
      }
      return kAwaitingAgent;
    }
    if (waited != 0) {
      awaiting_ = false;
      return REGISTRATION_FAILS(state, HOZRC_FAILED_WAIT, serviceEvent->LastError);
    }
    answered_ = true;
  }
  // The answer is kept: a lock held elsewhere only puts the open off.
  const int locked = anchorLock->lockWithin(hoz::kDqWriterLockMillis);
  if (locked == 3) return kAwaitingAgent;
  awaiting_ = false;
  if (locked != 0) return REGISTRATION_FAILS(state, HOZRC_FAILED_LOCK, anchorLock->LastError);
  int status = openQueue(state);
  const int released = unlockAnchor(state);
  if (status == 0) status = released;
  if (status == 0) {
    connected = 1;
    reason = 0;
    state.kept.writeInto(*dataQueue, &state.reporter);
  }
  return status;
}

int InlineServiceAnchor::CompleteRegistration(ExitState& state, int64_t waitMillis) {
  if (!awaiting_) return connected ? 0 : reason;
  reason = awaitAnswer(state, waitMillis);
  return reason;
}

int InlineServiceAnchor::openQueue(ExitState& state) {
  if (!get_entry(entryIndex)) return REGISTRATION_FAILS(state, HOZRC_FAILED_SHM_READ, 0);
  const hoz::ApplicationEntry& e = *entry_shm;
  agentEvent = std::make_unique<hoz::Notify>(e.AgentEvent);
  if (!agentEvent->valid)
    return REGISTRATION_FAILS(state, HOZRC_FAILED_EVENT_CREATE, agentEvent->LastError);
  dqLock = std::make_unique<hoz::Lock>(e.DqLock);
  if (!dqLock->valid) return REGISTRATION_FAILS(state, HOZRC_FAILED_LOCK_CREATE, dqLock->LastError);
  dqMemory = std::make_unique<hoz::Shm>(e.DqMemory);
  if (!dqMemory->valid)
    return REGISTRATION_FAILS(state, HOZRC_FAILED_SHM_CREATE, dqMemory->LastError);
  dataQueue =
      std::make_unique<hoz::DataQueue>(nullptr, dqMemory.get(), 0, agentEvent.get(),
                                       serviceEvent.get(), dqLock.get(), 0, common_shm->MaxWait);
  if (!dataQueue->valid) return REGISTRATION_FAILS(state, HOZRC_FAILED_DQ_CREATE, 0);
  return 0;
}

// The agent grows the table from its own threads: a call waits for that
// only a moment, and the event stays with the connection so the agent's
// raise finds it; a later report takes the new entry.
int InlineServiceAnchor::askForRoom(ExitState& state) {
  // The agent only raises this event and lets it go, so it has no partner
  // to watch: a mutex would make the raise look like a vanished agent.
  auto expanded = std::make_unique<hoz::Notify>(2, 0);
  const auto unlockWith = [&](int status) {
    const int released = unlockAnchor(state);
    return status ? status : released;
  };
  if (!expanded->valid)
    return unlockWith(REGISTRATION_FAILS(state, HOZRC_FAILED_EVENT_CREATE, expanded->LastError));
  if (!agentRunning()) return unlockWith(REGISTRATION_FAILS(state, HOZRC_FAILED_TERMINATED, 0));
  common_shm->ApplicationsPending = 1;
  expanded->GetInfo(&common_shm->ApplicationsExpandedEvent);
  put_avo();
  state.roomAsked = std::move(expanded);
  state.roomAskedAt = hoz::CurrentTime();
  if (int released = unlockAnchor(state)) return released;
  if (int raised = raiseNewApplication(state)) return raised;
  const int waited = state.roomAsked->waitFor(kAnswerMillis);
  if (waited == 3) return kRoomAwaited;
  if (waited != 0) return REGISTRATION_FAILS(state, HOZRC_FAILED_WAIT, state.roomAsked->LastError);
  state.roomAsked.reset();
  return 0;
}

int InlineServiceAnchor::noRoom(ExitState& state) {
  int status = REGISTRATION_FAILS(state, HOZRC_FAILED_NOROOM, 0);
  if (agentRunning()) {
    ++common_shm->noroom;
    put_avo();
    if (int raised = raiseNewApplication(state)) status = raised;
  } else {
    status = REGISTRATION_FAILS(state, HOZRC_FAILED_TERMINATED, 0);
  }
  return status;
}

// The anchor lock is the agent's too: a messaging call waits for it only a
// moment, and a lock held elsewhere leaves the look to a later call.
int InlineServiceAnchor::lockAnchorBriefly(ExitState& state) {
  const int locked = anchorLock->lockWithin(hoz::kDqWriterLockMillis);
  if (locked == 0 || locked == 3) return locked == 0 ? 0 : kAnchorBusy;
  return REGISTRATION_FAILS(state, HOZRC_FAILED_LOCK, anchorLock->LastError);
}

int InlineServiceAnchor::CheckTerm(ExitState& state, uint32_t* terminate) {
  if (const int locked = lockAnchorBriefly(state)) return locked == kAnchorBusy ? 0 : locked;
  int status = checkAgent(state);
  if (status == 0 && !get_entry(entryIndex, 0))
    status = REGISTRATION_FAILS(state, HOZRC_FAILED_SHM_READ, 0);
  if (status == 0 && entry_shm->TerminateRequest != 0) {
    HOZ_NOTE("Terminating");
    *terminate = 1;
  }
  const int released = unlockAnchor(state);
  return status ? status : released;
}

namespace {

// The words of an entry that decide the styles.
struct ControlWords {
  uint32_t ete;
  int32_t component;
  int32_t summary;
  uint32_t inflight;
  int32_t inflightRequests;
};

inline ControlWords controlWordsOf(hoz::ApplicationEntry& e) {
  return {hoz::LoadControl(e.EteControl), hoz::LoadControl(e.EteComponentRequests),
          hoz::LoadControl(e.EteSummaryRequests), hoz::LoadControl(e.InflightControl),
          hoz::LoadControl(e.InflightRequests)};
}

bool countsDown(const ControlWords& words) { return (words.ete & 3) == 2 || words.inflight != 0; }

inline void setStyles(PYLSMCTRL_3& control, const hoz::SmCtrlImage& directory,
                      const ControlWords& words) {
  uint32_t style = control.EteStyle & ~3u;
  if ((words.ete & 3) == 2 || words.component != 0 || (directory.EteStyle & 3) == 2)
    style |= 2;
  else if ((directory.EteStyle & 3) == 1 || words.summary != 0)
    style |= 1;
  control.EteStyle = style;
  control.InFlightStyle =
      words.inflight != 0 || words.inflightRequests != 0 || directory.InFlight != 0
          ? directory.InFlight | 0x10
          : 0;
}

}  // namespace

// Nothing to count down: the styles follow from words the agent stores
// whole, read in place without the anchor lock, as long as the entry is
// still mapped from the table the agent publishes.
int InlineServiceAnchor::quietControls(ExitState& state, PYLSMCTRL_3& control) {
  if (!controls_ || controlsMoves_ != TableMoves() ||
      hoz::LoadControl(common_shm->max_bc) != controlsCapacity_)
    return -1;
  if (int failed = checkAgent(state)) return failed;
  const ControlWords words = controlWordsOf(*controls_);
  // Zeros of a table shrunk under the read: the locked road reports it.
  if (countsDown(words) || MemoryLost()) return -1;
  setStyles(control, state.info.InitDtl.SMCtrl, words);
  return 0;
}

int InlineServiceAnchor::lockedControls(ExitState& state, PYLSMCTRL_3& control) {
  // Held elsewhere: the directory's styles this time.
  if (const int locked = lockAnchorBriefly(state)) return locked == kAnchorBusy ? 0 : locked;
  int status = checkAgent(state);
  if (status == 0 && !get_entry(entryIndex, 0))
    status = REGISTRATION_FAILS(state, HOZRC_FAILED_SHM_READ, 0);
  if (status == 0) {
    hoz::ApplicationEntry& e = *entry_shm;
    bool changed = false;
    // The clock is read only for a control that counts down.
    auto countDown = [&](uint32_t& controlWord, uint32_t& number, hoz::StoredTime expiry) {
      if (number == 0 && hoz::CurrentTime().seconds >= expiry.seconds) {
        hoz::StoreControl(controlWord, 0u);
        changed = true;
      } else if (number != 0) {
        if (--number == 0) hoz::StoreControl(controlWord, 0u);
        changed = true;
      }
    };
    if ((e.EteControl & 3) == 2) countDown(e.EteControl, e.EteNumber, e.EteExpireTime);
    if (e.InflightControl != 0)
      countDown(e.InflightControl, e.InflightNumber, e.InflightExpireTime);
    setStyles(control, state.info.InitDtl.SMCtrl, controlWordsOf(e));
    if (changed) put_entry(entryIndex);
    controls_ = &e;
    controlsMoves_ = TableMoves();
    controlsCapacity_ = common_shm->max_bc;
  }
  const int released = unlockAnchor(state);
  return status ? status : released;
}

int InlineServiceAnchor::GetCtrl(ExitState& state, PYLSMCTRL_3& control) {
  const hoz::SmCtrlImage& directory = state.info.InitDtl.SMCtrl;
  control.EteStyle = directory.EteStyle;
  control.InFlightStyle = directory.InFlight;
  std::memset(control.Catcher, 0, sizeof control.Catcher);
  int status = quietControls(state, control);
  if (status < 0) status = lockedControls(state, control);
  std::memset(control.Tag, 0, sizeof control.Tag);
  std::memcpy(control.Tag, "0.1", 3);
  std::memcpy(control.Catcher, common_shm->Interfaces,
              strnlen(common_shm->Interfaces, sizeof control.Catcher));
  return status;
}

int InlineServiceAnchor::raiseTerminate(ExitState& state) {
  if (int failed = checkAgent(state)) return failed;
  if (!dataQueue) return 0;
  // What the local queue still holds goes to the agent before the end,
  // while it reads; a stalled agent holds the end up only briefly.
  const int result = dataQueue->flush_queued(&state.reporter, kCloseFlushSeconds);
  // What the agent did not take in time is lost, and the agent told so.
  if (const int dropped = dataQueue->drop_queued(&state.reporter))
    HOZ_ERROR_NOTE("Data lost at the end, data queue full: %d records queued", dropped);
  dataQueue->raiseTerminate();
  return result;
}

}  // namespace hozspipe
