#include "exit_state.h"

#include <atomic>
#include <string>

#include "hozbase/hozrc.h"
#include "hozbase/trace_note.h"
#include "inline_service_anchor.h"
#include "oslayer/c_locale.h"
#include "oslayer/clock.h"
#include "oslayer/event_log.h"
#include "queue_timer.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

constexpr int kUnreported = 4;
constexpr uint32_t kOpTypeBase = 0x10400;

thread_local bool onTimerThread = false;

}  // namespace

void MarkTimerThread() { onTimerThread = true; }

ExitState::ExitState() : agent(static_cast<const hoz::ProcInfo*>(nullptr)), reporter(*this) {}

ExitState::~ExitState() = default;

void ExitReporter::Report(int code, int reason, int severity, int line, const char* function,
                          const char* name) {
  HOZ_ERROR_NOTE("!!! - Code(%d) Reason(%d) Severity(%d) Line(%d) Function(%s) Detail(%s)", code,
                 reason, severity, line, function ? function : "", name ? name : "");
  last_ = {code, reason, severity, name ? name : ""};
  if (severity == kUnreported || state_.settings.blocking != 1 || !state_.services || onTimerThread)
    return;
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(state_.services[PYLCS_RECORD_ERROR]);
  if (!record) return;
  record(static_cast<uint32_t>(code), kOpTypeBase + 100, static_cast<uint32_t>(reason), 0,
         static_cast<uint32_t>(severity), line, function, "$Revision: 1.1 $", "hozspipe", name);
}

namespace {

// Unless its blocking setting is 1 a process records a failed try only in
// its trace, where no operator looks: the first one that is not the
// agent's (a missing, full or gone agent is severity 4) is said once in
// the event log. The process goes on unmonitored and tries again.
void sayRegistrationFailed(const ExitReporter::Reported& failure) {
  static std::atomic<bool> said{false};
  if (failure.code == 0 || failure.severity == kUnreported || said.exchange(true)) return;
  std::string text = "This process cannot register with the monitoring agent: " + failure.name +
                     " (" + std::to_string(failure.code);
  if (failure.reason > 0) text += std::string(", ") + osl::cStrerror(failure.reason);
  text +=
      "); it goes on working unmonitored, and its later tries and failures are in its trace only";
  osl::writeEventLog("hozspipe", 1, text);
}

// The end of a try: connected, or failed (the registration dropped).
void registered(ExitState& state, bool connected) {
  if (connected) {
    state.connected = 1;
    state.lastFailedTry = 0;
  } else {
    sayRegistrationFailed(state.reporter.last());
    state.registration.reset();
    state.lastFailedTry = osl::wallClockMillis();
  }
}

}  // namespace

void AttemptRegistration(ExitState& state) {
  if (state.platformRefused) return;
  state.reporter.forget();
  bool connected = false;
  if (state.registration && state.registration->awaiting()) {
    const int status = state.registration->CompleteRegistration(state);
    if (status == InlineServiceAnchor::kAwaitingAgent) return;
    connected = status == 0;
  } else {
    HOZ_NOTE("Attempting connection");
    if (InlineServiceAnchor::AnchorPublished(state)) {
      state.agent = hoz::ProcInfo(static_cast<const hoz::ProcInfo*>(nullptr));
      auto fresh = std::make_unique<InlineServiceAnchor>(state);
      if (fresh->awaiting()) {
        // Every later report looks for the answer.
        HOZ_NOTE("Avo connection awaits the agent's answer");
        state.registration = std::move(fresh);
        state.lastFailedTry = 0;
        TimerWorkArrived();
        return;
      }
      connected = fresh->connected != 0;
      if (connected) state.registration = std::move(fresh);
    }
  }
  HOZ_NOTE(connected ? "Avo connection succeeded" : "Avo connection failed");
  registered(state, connected);
}

void RetryRegistration(ExitState& state) {
  if (state.lastFailedTry != 0) {
    const int64_t since = osl::wallClockMillis() - state.lastFailedTry;
    if (since >= 0 && since < kRegistrationRetryMillis) return;
  }
  AttemptRegistration(state);
}

void EndUnconnected(ExitState& state) {
  if (state.connected || state.platformRefused) return;
  const auto awaiting = [&] { return state.registration && state.registration->awaiting(); };
  if (!state.kept.empty() && !awaiting()) AttemptRegistration(state);
  if (!state.connected && awaiting() &&
      state.registration->CompleteRegistration(state, InlineServiceAnchor::kEndAnswerMillis) == 0)
    state.connected = 1;
  if (!state.connected && !state.kept.empty())
    HOZ_ERROR_NOTE("Data lost at the end, no queue: %zu records kept, %u more not kept",
                   state.kept.count(), state.kept.lost());
}

void ConnectionLost(ExitState& state, int result) {
  state.connected = 0;
  if (result != hoz::HOZRC_FAILED_TERMINATED - 10000 || !state.registration ||
      !state.registration->dataQueue)
    return;
  state.kept.keepQueued(*state.registration->dataQueue);
  if (!state.kept.empty()) TimerWorkArrived();
}

void DataOutput(ExitState& state, uint32_t dataType, const void* record, uint32_t length) {
  const hoz::RecordPart whole{record, length};
  DataOutput(state, dataType, std::span<const hoz::RecordPart>(&whole, 1));
}

void DataOutput(ExitState& state, uint32_t dataType, std::span<const hoz::RecordPart> parts) {
  if (!state.connected) RetryRegistration(state);
  if (!state.connected) {
    // A refused instance never registers: nothing would take them.
    if (!state.platformRefused) {
      state.kept.keep(dataType, parts);
      TimerWorkArrived();
    }
    return;
  }
  const int result = state.registration->write(state, dataType, parts);
  switch (result) {
    case 0:
      return;
    case 18:
      HOZ_NOTE("Data lost, data queue full");
      return;
    case 87:
      HOZ_NOTE("Data queued, data queue full");
      TimerWorkArrived();
      return;
    case hoz::HOZRC_FAILED_TERMINATED - 10000:
      // The agent went before the record was written: the next one takes
      // it with the records kept while unconnected.
      HOZ_NOTE("Data kept, the agent is gone");
      ConnectionLost(state, result);
      state.kept.keep(dataType, parts);
      TimerWorkArrived();
      return;
    default:
      HOZ_NOTE("Data lost, reason %d", result);
      state.connected = 0;
  }
}

}  // namespace hozspipe
