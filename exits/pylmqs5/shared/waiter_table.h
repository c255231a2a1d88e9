// The gets that sleep on a queue, kept in the shared file: an entry each,
// with its own futex word. A new message wakes one plain get of its queue
// (a get that takes whatever comes first), and every get that selects by
// identifier or browses, since only they know whether it is theirs; the
// sleepers of other queues sleep on.
//
// No wake-up is lost:
// - a get arms its entry before it looks, so a message committed after the
//   look finds the entry armed and wakes it (or one like it);
// - a get that leaves holding a wake it may not have used (it took another
//   message, its buffer was too small, its time ran out) passes the wake on
//   to another plain get of the queue;
// - an entry whose process has ended is taken back instead of woken;
// - a get marks its entry sleeping before it sleeps in the kernel, from
//   armed only: a waker that came first leaves it woken and the mark fails.
//   Only a sleeping entry's waker makes the system call that wakes it. A get
//   that watches its entry without sleeping (when its answer is due) first
//   marks it armed again, from sleeping only, so a wake between the two is
//   seen either way.
// The table lives in memory mapped by every process and starts zeroed.
#pragma once

#include <cstdint>
#include <string_view>

#include "oslayer/answer_pace.h"

namespace mqs {

struct WaiterEntry {
  uint32_t word;       // generation << 2 | state; the futex word
  uint32_t selective;  // 1: selects by identifier or browses
  uint64_t queueKey;
  int64_t owner;  // process id; 0 free; -1 being taken back
  int64_t ownerStart;
};

class WaiterTable {
 public:
  static constexpr uint32_t kEntries = 256;
  static constexpr uint32_t kEveryWaiter = UINT32_MAX;
  // The longest a get watches its entry without sleeping.
  static constexpr int64_t kMostLookMicros = 250;

  static uint64_t keyOf(std::string_view queue);

  // An entry for a get of this process; -1 when every entry is held by a
  // live process.
  int take(uint64_t key, bool selective);
  // Arms the entry before a look; the word to sleep on.
  uint32_t arm(int entry);
  // Sleeps while the entry is armed, at most `millis`, watching it without
  // sleeping while `pace` says the wake is due (oslayer/answer_pace.h);
  // true when woken.
  // A cancellable sleep also ends at the process's cancel of waits.
  // `endsWait` false: a run-out is one slice of a longer wait, which
  // teaches the pace nothing.
  bool sleep(int entry, uint32_t armed, int64_t millis, osl::AnswerPace& pace = paceOfGets(),
             bool cancellable = false, bool endsWait = true);
  // The pace of gets that have none of their own (one for the process).
  static osl::AnswerPace& paceOfGets();
  // Frees the entry; true when it held a wake of a plain get, which the
  // caller passes on.
  bool release(int entry);
  // Wakes `plain` plain gets of the queue (kEveryWaiter: all of them) and
  // every selective one.
  void wake(uint64_t key, uint32_t plain);
  // Wakes the entry alone, when it is armed or asleep.
  void wakeEntry(int entry);

 private:
  void takeBack(int entry, int64_t owner);
  bool takeBackDead();

  uint32_t used_;  // entries below this one have been taken at least once
  WaiterEntry entries_[kEntries];
};

}  // namespace mqs
