// The wait of a work-queue write for room on a full queue-manager disk. The
// transport tells "no room" by a sub (or main) result of operation type
// MQSeries with reason MQRC_Q_SPACE_NOT_AVAILABLE (pylxtra/no_room_reason.h):
// the call wrote nothing, a unit of work it was to commit stays open, and
// the same call is tried again after pauses of 1 s doubling to 30 s. A
// stop of the work queue's dispatcher, or a stop signal's cancel of the
// process's waits, wakes the wait at once; the call then fails as before,
// leaving the unit to be backed out and recovered.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "pyl/pyl.h"

namespace yixfwk {

// Whether the messaging error tells that the transport had no room.
bool toldNoRoom(const PYLERRINFO_1& error);

class RoomWait {
 public:
  static constexpr std::chrono::milliseconds kFirstPause{1000};
  static constexpr std::chrono::milliseconds kLongestPause{30000};
  // The process clock may be moved (tests move it): a pause looks at it
  // this often.
  static constexpr std::chrono::milliseconds kLook{1000};

  // The pause before try `retry` (1 for the first retry).
  static std::chrono::milliseconds pauseBefore(int retry);

  RoomWait() = default;
  RoomWait(const RoomWait&) = delete;
  RoomWait& operator=(const RoomWait&) = delete;

  // Ends every wait now and makes every later one end at once.
  void stop();
  // stop() was called, or a stop signal cancelled the process's waits.
  bool stopped() const;
  // Waits `length` by the process clock (osl::wallClockMillis, which tests
  // replace); false when a stop ended it or came before it.
  bool pause(std::chrono::milliseconds length);

 private:
  // 1 once stopped; a pause sleeps on it, so that a stop wakes it.
  uint32_t stopped_ = 0;
};

// Waits out one pause between tries; false when a stop ended it.
using RoomPause = std::function<bool(std::chrono::milliseconds)>;

// Runs `call` (true when the messaging call went through) for `operation`
// of `who` (the work queue "Work queue WQ_0", a role "Importer S1"), and
// again after each pause of pauseBefore while it fails for want of room:
// one report when the wait begins and one when room is back; the failures
// meanwhile are reported to the error path silently.
enum class RoomOutcome { Done, Failed, Stopped };
RoomOutcome callWithRoom(const RoomPause& pause, HPYL hpyl, const std::string& who,
                         const char* operation, const std::function<bool()>& call);
// The same on the work queue's `queue`; without a wait (null) the call runs
// once.
RoomOutcome callWithRoom(RoomWait* wait, HPYL hpyl, const std::string& queue, const char* operation,
                         const std::function<bool()>& call);

}  // namespace yixfwk
