/*
 * Runs a messaging call and, while it fails because the queue manager has no room, repeats it
 * after growing pauses. After a failed try the last messaging error is read to tell want of room
 * from other failures, which go back to the caller at once. A RoomWait supplies the pauses, and
 * its stop flag or the process's wait cancel cuts them short.
 */
#include "workqueue/room_wait.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "oslayer/clock.h"
#include "oslayer/futex_word.h"
#include "oslayer/wait_cancel.h"
#include "pylxtra/no_room_reason.h"
#include "pylxtra/pyl_error_codes.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_fwk_report.h"

namespace yixfwk {

namespace {

constexpr uint32_t kWarning = 0x4000000E;
constexpr uint32_t kInformation = 0x0000000D;
// vela's flag that has the error-action exit take the report silently.
constexpr uint32_t kSuppressed = 1;

bool tellsNoRoom(const PYLSUBERRINFO_1& result) {
  return result.LastOpType == PYLOPTYPE_MQSERIES && result.LastReason == MQRC_Q_SPACE_NOT_AVAILABLE;
}

bool noRoomNow() {
  PYLERRINFO_1 error{};
  return yixExcept::instance().lastVelaError(&error) && toldNoRoom(error);
}

// Each failure still goes through the error path (the error-action exit
// waits for the connector's report of it), but without log or echo.
void reportQuietly(HPYL hpyl, const char* operation) {
  yixExcept::instance().vela(hpyl, operation, static_cast<uint32_t>(std::strlen(operation)),
                             kSuppressed, nullptr, nullptr, nullptr);
}

void report(uint32_t code, const std::string& text) { reportFrameworkError(code, text.c_str()); }

}  // namespace

// The Status bits tell which of Main and Sub is filled in, so each is looked at only under its own
// bit.
bool toldNoRoom(const PYLERRINFO_1& error) {
  if ((error.Status & PYLERRSTAT_MAIN) && tellsNoRoom(error.Main)) return true;
  return (error.Status & PYLERRSTAT_SUB) && tellsNoRoom(error.Sub);
}

// Retry 1 waits 1000 ms, retry 2 waits 2000 and retry 5 waits 16000; retry 6 would give 32000 and
// is cut to 30000. The loop ends once the limit is reached, so a large retry count cannot overflow
// the pause.
std::chrono::milliseconds RoomWait::pauseBefore(int retry) {
  std::chrono::milliseconds pause = kFirstPause;
  for (int i = 1; i < retry && pause < kLongestPause; ++i) pause *= 2;
  return std::min(pause, kLongestPause);
}

void RoomWait::stop() {
  // The flag is set before the wake, so that a woken pause finds it set and does not go back to
  // sleep.
  __atomic_store_n(&stopped_, 1, __ATOMIC_SEQ_CST);
  osl::futexWake(&stopped_, INT_MAX);
}

bool RoomWait::stopped() const {
  return pylWaitsCancelled() || __atomic_load_n(&stopped_, __ATOMIC_SEQ_CST) != 0;
}

bool RoomWait::pause(std::chrono::milliseconds length) {
  const int64_t end = osl::wallClockMillis() + length.count();
  for (;;) {
    // Looked at before the time left, so a stop wins even over a pause that has just run out.
    if (stopped()) return false;
    const int64_t left = end - osl::wallClockMillis();
    if (left <= 0) return true;
    // Woken by a stop or by the process's wait cancel, which a signal
    // handler raises, the loop's look sees which.
    osl::sleepUnlessCancelled(&stopped_, 0, std::min<int64_t>(left, kLook.count()) * 1000);
  }
}

RoomOutcome callWithRoom(const RoomPause& pause, HPYL hpyl, const std::string& who,
                         const char* operation, const std::function<bool()>& call) {
  if (call()) return RoomOutcome::Done;
  // A failure for another reason is not reported here; that is left to the caller.
  if (!noRoomNow()) return RoomOutcome::Failed;
  reportQuietly(hpyl, operation);
  report(kWarning, who + ": its queue manager has no room for " + operation +
                       "; waiting for room, nothing is lost." +
                       yixExcept::instance().getVelaErrorText());
  const int64_t began = osl::wallClockMillis();
  for (int retry = 1;; ++retry) {
    if (!pause(RoomWait::pauseBefore(retry))) {
      report(kWarning, who + ": a stop ended the wait for room; " + operation +
                           " did not go through and is left to recovery");
      return RoomOutcome::Stopped;
    }
    if (call()) {
      // Adding 500 rounds to whole seconds: 1499 ms gives 1, 1500 ms gives 2.
      const int64_t seconds = (osl::wallClockMillis() - began + 500) / 1000;
      report(kInformation, who + ": room again, " + operation + " went through after waiting " +
                               std::to_string(seconds) + " s");
      return RoomOutcome::Done;
    }
    if (!noRoomNow()) return RoomOutcome::Failed;
    reportQuietly(hpyl, operation);
  }
}

RoomOutcome callWithRoom(RoomWait* wait, HPYL hpyl, const std::string& queue, const char* operation,
                         const std::function<bool()>& call) {
  // Without a wait, want of room counts as an ordinary failure.
  if (!wait) return call() ? RoomOutcome::Done : RoomOutcome::Failed;
  return callWithRoom([wait](std::chrono::milliseconds length) { return wait->pause(length); },
                      hpyl, "Work queue " + queue, operation, call);
}

}  // namespace yixfwk
