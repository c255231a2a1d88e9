#include "exit_state.h"

#include "hozbase/trace_note.h"
#include "inline_service_anchor.h"
#include "oslayer/clock.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

constexpr int kUnreported = 4;
constexpr uint32_t kOpTypeBase = 0x10400;

}  // namespace

ExitState::ExitState() : agent(static_cast<const hoz::ProcInfo*>(nullptr)), reporter(*this) {}

ExitState::~ExitState() = default;

void ExitReporter::Report(int code, int reason, int severity, int line, const char* function,
                          const char* name) {
  HOZ_ERROR_NOTE("!!! - Code(%d) Reason(%d) Severity(%d) Line(%d) Function(%s) Detail(%s)", code,
                 reason, severity, line, function ? function : "", name ? name : "");
  if (severity == kUnreported || state_.settings.blocking != 1 || !state_.services) return;
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(state_.services[PYLCS_RECORD_ERROR]);
  if (!record) return;
  record(static_cast<uint32_t>(code), kOpTypeBase + 100, static_cast<uint32_t>(reason), 0,
         static_cast<uint32_t>(severity), line, function, "$Revision: 1.1 $", "hozspipe", name);
}

void AttemptRegistration(ExitState& state) {
  if (state.platformRefused) return;
  HOZ_NOTE("Attempting connection");
  if (!InlineServiceAnchor::AnchorPublished(state)) {
    HOZ_NOTE("Avo connection failed");
    state.lastFailedTry = osl::wallClockMillis();
    return;
  }
  state.agent = hoz::ProcInfo(static_cast<const hoz::ProcInfo*>(nullptr));
  auto fresh = std::make_unique<InlineServiceAnchor>(state);
  if (fresh->connected) {
    HOZ_NOTE("Avo connection succeeded");
    state.registration = std::move(fresh);
    state.connected = 1;
    state.lastFailedTry = 0;
  } else {
    HOZ_NOTE("Avo connection failed");
    state.lastFailedTry = osl::wallClockMillis();
  }
}

void RetryRegistration(ExitState& state) {
  if (state.lastFailedTry != 0) {
    const int64_t since = osl::wallClockMillis() - state.lastFailedTry;
    if (since >= 0 && since < kRegistrationRetryMillis) return;
  }
  AttemptRegistration(state);
}

void DataOutput(ExitState& state, uint32_t dataType, const void* record, uint32_t length) {
  const hoz::RecordPart whole{record, length};
  DataOutput(state, dataType, std::span<const hoz::RecordPart>(&whole, 1));
}

void DataOutput(ExitState& state, uint32_t dataType, std::span<const hoz::RecordPart> parts) {
  if (!state.connected) RetryRegistration(state);
  if (!state.connected) return;
  const int result = state.registration->write(state, dataType, parts);
  switch (result) {
    case 0:
      return;
    case 18:
      HOZ_NOTE("Data lost, data queue full");
      return;
    case 87:
      HOZ_NOTE("Data queued, data queue full");
      return;
    default:
      HOZ_NOTE("Data lost, reason %d", result);
      state.connected = 0;
  }
}

}  // namespace hozspipe
