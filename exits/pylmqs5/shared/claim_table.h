// The messages that gets of open units (and gets outside a unit, until
// their delete commits) hold, kept in the shared file instead of the
// database: taking a message costs no write transaction, and its unit's
// commit deletes it in the one transaction that also writes the unit's
// puts. Each holder is recorded with its process, so the messages of a
// process that ends come back. A unit whose only share is one held message
// commits by marking its entry committed (owner 0), one store: the message
// stays held, so no get sees it, and the next writer that sweeps deletes
// it in its own transaction, then releases the entry.
//
// An open-addressed hash of message numbers (linear probing, entries moved
// back on removal, so there are no tombstones). Changes happen under the
// table's lock (SharedState); `holds` reads without it and is a hint only:
// whoever acts on a message decides under the lock.
// The table lives in memory mapped by every process and starts zeroed.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/process_identity.h"

namespace mqs {

struct ClaimEntry {
  int64_t sequence;  // 0: free; written last
  int64_t owner;     // process id; kCommitted: the take is committed
  int64_t ownerStart;
};

class ClaimTable {
 public:
  static constexpr uint32_t kEntries = 2048;  // a power of two
  static constexpr int64_t kCommitted = 0;    // the owner of a committed take

  enum class Take { Taken, Held, Full };

  // Lock-free look: true when the message seems held.
  bool holds(int64_t sequence) const;

  // Under the lock.
  Take take(int64_t sequence, const ProcessIdentity& owner);
  bool held(int64_t sequence) const { return find(sequence) >= 0; }
  void release(int64_t sequence);
  uint32_t count() const { return count_; }
  // The take of the message is committed: its entry has no holder any
  // more and waits for the writer that deletes the message. false when
  // the message is not held.
  bool markCommitted(int64_t sequence);
  // The messages whose delete is due; a lock-free look at their number.
  std::vector<int64_t> committed() const;
  uint32_t committedCount() const;
  // The holders, each once (committed takes have none).
  std::vector<ProcessIdentity> owners() const;
  // The messages `owner` holds.
  std::vector<int64_t> heldBy(const ProcessIdentity& owner) const;
  // After a holder of the lock died mid-change: every entry findable
  // again, each message once.
  void rebuild();

 private:
  static uint32_t home(int64_t sequence);
  int find(int64_t sequence) const;
  void insert(const ClaimEntry& entry);

  uint32_t count_;
  uint32_t committed_;  // in the padding of older files: they hold 0 there
  ClaimEntry entries_[kEntries];
};

}  // namespace mqs
