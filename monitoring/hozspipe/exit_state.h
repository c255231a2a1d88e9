// The state of one connection the exit serves: its service information
// (the bytes its application entry carries), its registration with the
// agent, its settings and its theme slots. The core calls a connection's
// exit functions on the connection's own thread; the exit's timer thread
// also writes its queued records, and both take the connection's guard.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "hozbase/anchor_layout.h"
#include "hozbase/anchor_probe.h"
#include "hozbase/channel_report.h"
#include "hozbase/data_queue.h"
#include "hozbase/notify.h"
#include "hozbase/proc_info.h"
#include "hozbase/time_value.h"
#include "kept_records.h"
#include "pyl/pyl_exit.h"
#include "theme_tags.h"

namespace hozspipe {

class InlineServiceAnchor;
struct ExitState;

// The exit's error report: traced, and recorded with the core when the
// blocking setting is 1 and the severity is not 4.
class ExitReporter : public hoz::ChannelReporter {
 public:
  explicit ExitReporter(ExitState& state) : state_(state) {}
  void Report(int code, int reason, int severity, int line, const char* function,
              const char* name) override;

  // The last report since forget (code 0: none), so that a failed
  // registration can say why.
  struct Reported {
    int code = 0;
    int reason = 0;
    int severity = 0;
    std::string name;
  };
  const Reported& last() const { return last_; }
  void forget() { last_ = {}; }

 private:
  ExitState& state_;
  Reported last_;
};

struct ExitSettings {
  uint32_t transfersz = 20 * 1024;  // bytes
  uint32_t blocking = 0;
  uint32_t etemessages = 10;
  uint32_t alertsmax = 10;
  uint32_t inflightmessages = 10;
  uint32_t retaininterval = 1800;
};

struct ExitState {
  ExitState();
  ~ExitState();
  ExitState(const ExitState&) = delete;
  ExitState& operator=(const ExitState&) = delete;

  hoz::InlineServiceInfo info{};
  std::unique_ptr<InlineServiceAnchor> registration;
  // Made at the first try, under the prefix the process has by then.
  std::optional<hoz::AnchorProbe> anchor;
  hoz::ProcInfo agent;  // the agent registered with
  int connected = 0;
  // The process's names were refused: it never registers.
  bool platformRefused = false;
  // When the last try to register failed (milliseconds of the process
  // clock; 0 none since the last success).
  int64_t lastFailedTry = 0;
  // The event of this connection's request for room while the agent has
  // not served it, and when it was made.
  std::unique_ptr<hoz::Notify> roomAsked;
  hoz::TimeValue roomAskedAt{};
  const PYLCORESERVICE* services = nullptr;
  HPYL hPyl = 0;
  ExitSettings settings;
  ThemeTable themes;
  // What was reported while unconnected, for the queue once it is open.
  KeptRecords kept;
  ExitReporter reporter;
  // Held by each call and by the timer's look: one writer of the ring.
  // Recursive: an error the exit records with the core may come back to
  // the exit's alert slot on the same thread.
  std::recursive_mutex guard;
};

// The timer thread's reports are only traced: the core's error record is
// the calling connection's, made on the core's own threads.
void MarkTimerThread();

// The state kept in the control block's handle context word; null before
// initialisation.
inline ExitState* StateOf(const PYLXCTL* ctl) {
  return ctl ? reinterpret_cast<ExitState*>(ctl->HandleContext) : nullptr;
}

// Builds a new registration; keeps it when it registered. The first try of
// the process that fails for a reason of its own (not a missing, full or
// gone agent, which are severity 4) is said in the event log.
void AttemptRegistration(ExitState& state);

// How often the reports of an unconnected connection try to register: a
// missing agent, or a dead agent's anchor, costs each report between tries
// one look at the clock and no system call. What they report meanwhile is
// kept, so a new agent found at the next try misses none of it.
inline constexpr int64_t kRegistrationRetryMillis = 100;

// The reports' try: AttemptRegistration, unless a try failed less than
// kRegistrationRetryMillis ago.
void RetryRegistration(ExitState& state);

// The end of a connection that is not connected: records it still keeps
// take one last try, whatever the interval, and an awaited answer is
// waited for a while, so that an agent found since gets them; what no agent
// takes is said, with its count, in the exit's trace.
void EndUnconnected(ExitState& state);

// The end of a connection's attachment after a failed call (`result`, a
// status code): one that found its agent gone (3) keeps what its local
// queue still holds for the agent found next, which the timer then looks
// for without waiting for a call.
void ConnectionLost(ExitState& state, int result);

// Writes one record with its data type into the connection's queue,
// registering first when not connected; still unconnected, it is kept for
// the queue (within the local queue's bound). Lost connections clear the
// flag.
void DataOutput(ExitState& state, uint32_t dataType, const void* record, uint32_t length);
// The same for a record in pieces, written one after the other.
void DataOutput(ExitState& state, uint32_t dataType, std::span<const hoz::RecordPart> parts);

}  // namespace hozspipe

#define HOZSPIPE_REPORT(state, code, reason, severity) \
  (state).reporter.Report(::hoz::code, reason, severity, __LINE__, __func__, #code)
