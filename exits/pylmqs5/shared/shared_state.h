// What the processes of one queue manager share beside its database: a
// small file "<qmgr>.sync" mapped by all of them. It holds the write lock
// (a robust process-shared mutex, so a writer that dies frees it), the
// group-commit counters (one log flush serves every commit made before
// it), and the table of sleeping gets (waiter_table.h), so that a new
// message wakes one get of its queue. Gets that find the table full sleep
// on a word per queue slot instead, woken with every change of the slot's
// queues. Nothing in it polls but a flush's wait of at most 100 µs for a
// write transaction under way; waits for a flush or for the next durable
// commit sleep on words of their own (group_commit.cpp).
#pragma once

#include <pthread.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "oslayer/mapped_file.h"
#include "shared/claim_table.h"
#include "shared/flush_waiters.h"
#include "shared/life_table.h"
#include "shared/waiter_table.h"

namespace mqs {

class SharedState {
 public:
  explicit SharedState(const std::string& path);
  ~SharedState();
  SharedState(const SharedState&) = delete;
  SharedState& operator=(const SharedState&) = delete;

  // The lock every writing transaction of every process holds.
  void lockWriter();
  void unlockWriter();

  // Under the write lock, after a commit that must reach the disk: its
  // number in the order of such commits.
  uint64_t noteDurableCommit();
  // Returns once commit `number` is on the disk: flushes the log with
  // `flush` unless another caller's flush covers it (a few may run at
  // once).
  void flushThrough(uint64_t number, const std::function<void()>& flush);
  // How many flushes of the log all processes have made.
  uint64_t flushes() const;
  // How many commits all processes have made that had to reach the disk.
  uint64_t durableCommits() const;

  static constexpr uint32_t kEveryWaiter = UINT32_MAX;
  // The fallback word of a queue; queues share them.
  static uint32_t slotOf(std::string_view queue);
  // `messages` new messages on the queue: wakes as many plain gets of it
  // and every selective one (kEveryWaiter: the queue went, all of them).
  void signal(std::string_view queue, uint32_t messages);

  // Lock-free hints for a look: whether a message seems held, and how many
  // held messages have left the queues so far (see Claims).
  bool seemsHeld(int64_t sequence) const;
  uint64_t removalsSeen() const;
  // How many committed takes wait in the table for a writer to delete them.
  uint32_t committedTakes() const;

  // How many times queues were deleted; counted after each delete commits,
  // before its write lock goes (or by the next writer, when the deleter
  // died holding it), so a queue found after reading an unchanged count is
  // still there, and a writer that reads the count unchanged under the
  // lock knows that no queue went since.
  uint64_t queueDrops() const;
  void noteQueueDrop();

  // What all processes asked of the queue manager: puts, gets (takes and
  // looks alike) and commits of units that held work. Counted for tests
  // and tools that weigh a road's cost; nothing decides by them.
  struct Traffic {
    uint64_t puts;
    uint64_t gets;
    uint64_t commits;
  };
  enum class Operation { Put, Get, Commit };
  void count(Operation operation);
  Traffic traffic() const;

  // The processes that have the queue manager open (life_table.h), set up
  // on first use.
  LifeTable& lives();

  struct Layout;

 private:
  // Holding a flush slot: flushes unless a flush already covered `number`.
  void flushAsOne(uint64_t number, const std::function<void()>& flush, const FlushWaiting& waiting);

  // Wakes every get that sleeps on the slot's word.
  void signalSlot(uint32_t slot);

  friend class QueueWait;
  friend class Claims;
  osl::MappedFile file_;
  Layout* layout_ = nullptr;
};

// One get's wait on a queue, for the whole get: armed before each look,
// then asleep until a change of the queue wakes it.
class QueueWait {
 public:
  // A selective get selects by identifier or browses; a cancellable one's
  // sleeps end at the process's cancel of waits (oslayer/wait_cancel.h).
  QueueWait(SharedState& state, std::string_view queue, bool selective, bool cancellable = false);
  // Passes on a wake it may not have used.
  ~QueueWait();
  QueueWait(const QueueWait&) = delete;
  QueueWait& operator=(const QueueWait&) = delete;

  void arm();
  // false when every entry was held and the queue's slot word serves.
  bool inTable() const { return entry_ >= 0; }
  // At most `millis`; true when woken by a change rather than the time.
  // An entry of the table first looks as `pace` plans (waiter_table.h);
  // the slot's word, shared with other queues, does not. `endsWait` false:
  // one slice of a longer wait (waiter_table.h).
  bool sleep(int64_t millis, osl::AnswerPace& pace = WaiterTable::paceOfGets(),
             bool endsWait = true);
  // Wakes this get alone (with the queue's slot word, every get of the
  // slot), as a change of its queue would.
  void nudge();

 private:
  SharedState& state_;
  std::string_view queue_;
  uint64_t key_;
  int entry_;  // -1: the table was full, the slot's word serves
  bool cancellable_;
  uint32_t armed_ = 0;  // the entry's armed word, or the slot word seen
};

// The table of held messages (claim_table.h), its lock held while this
// lives. A message read in a snapshot may have been taken since, and
// deleted or returned with a raised backout count: one taken while
// `removals` still equals the count seen before the look is certainly
// unchanged, since every commit that deletes, returns or marks a message
// some get held or read counts (noteRemoval: after the commit, before the
// release).
class Claims {
 public:
  explicit Claims(SharedState& state);
  ~Claims();
  Claims(const Claims&) = delete;
  Claims& operator=(const Claims&) = delete;
  ClaimTable& table() { return *table_; }
  uint64_t removals() const;
  void noteRemoval();

 private:
  SharedState& state_;
  ClaimTable* table_;
};

// RAII for the shared write lock.
class WriterLock {
 public:
  explicit WriterLock(SharedState& state) : state_(state) { state_.lockWriter(); }
  ~WriterLock() { state_.unlockWriter(); }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

 private:
  SharedState& state_;
};

}  // namespace mqs
