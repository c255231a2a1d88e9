// Steps of the queue manager that its file store and its memory store
// share: the write transaction, the borrowed connection, and the helpers
// both stores' gets and commits use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "qmgr/queue_manager.h"
#include "shared/crash_point.h"

namespace mqs {

// States of a stored message. Puts of a unit are kept in memory, so state 1
// is met only in files of an older version.
enum State : int64_t { kVisible = 0, kPutPending = 1, kGotPending = 2, kDamaged = 3 };

// A write that adds more message data than this is bulk: on a disk without
// room it leaves the log's reserve to takes and small messages (BulkWrite).
constexpr size_t kBulkBytes = size_t{64} << 10;

inline bool takes(GetMode mode) { return mode == GetMode::Take || mode == GetMode::TakePeeked; }

// A browse stands on the message it found, whichever store holds it.
inline void markBrowsed(BrowseCursor* cursor, const MessageRecord& found) {
  if (!cursor) return;
  cursor->set = true;
  cursor->memoryEntry = -1;
  cursor->priority = found.priority;
  cursor->sequence = found.sequence;
}

// Writes the message to the file under its arrival number, which both
// stores share.
void insertMessage(Database& db, int64_t queueId, const MessageRecord& message,
                   int64_t state = kVisible);

// The key of a unit's commit token in qmgr_info: "unit PID START UNIT".
std::string tokenKey(const UnitOwner& owner);
// The part of it that names the process: "unit PID START ".
std::string tokenKeyPrefix(int64_t pid, int64_t start);
// Deletes a queue's messages and the queue; false when no queue row went
// (a damaged file can show a row that a delete by its id does not find).
bool deleteQueueRows(Database& db, int64_t id);
// The id of the queue in the file; false when there is no such queue.
bool queueId(Database& db, const std::string& queue, int64_t& id);
// Inside a write, after a change of message `sequence` by its number and
// state that found nothing: when its row is there all the same, it is not
// what the change meant (an index entry that led there does not match it,
// or the row changed behind the queue manager: a damaged file), and the
// indexes are rebuilt from the rows, so that a change by its number alone
// finds it. Whether they were.
bool rebuildIndexesFor(Database& db, int64_t sequence);
// The unit `unit` of this process.
UnitOwner ownerOf(int64_t unit);
// What a call that met a row other than its index or its unit said
// reports: the file is damaged, the indexes were built again, the call did
// `outcome`.
QmgrError staleRowError(const std::string& path, const std::string& what,
                        const std::string& outcome);
// What a get of a damaged message reports; the message is kept aside.
QmgrError damagedError(const std::string& path, const MessageRecord& found, const std::string& why);

// A write transaction: the shared write lock, then BEGIN IMMEDIATE, so
// writers of all processes queue on the lock instead of polling SQLite's.
// A log far past its checkpoint holds the writer back first, outside the
// lock the checkpoint's last step takes.
// Commit tells whether it must reach the disk; leaving without commit rolls
// back.
class QueueManager::Writing {
 public:
  Writing(QueueManager& qm, Database& db)
      : qm_(qm), db_(db), paced_(*qm.checkpointer_), lock_(*qm.shared_) {
    db_.prepared("BEGIN IMMEDIATE")->run();
  }
  ~Writing() {
    if (open_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;
  // The transaction deletes queues: its commit counts that, under the lock.
  void dropsQueues() { drops_ = true; }
  // The durable-commit number to wait for, or 0.
  uint64_t commit(bool durable) {
    db_.commit();
    open_ = false;
    if (drops_) {
      reached("queue-deleted");
      qm_.shared_->noteQueueDrop();
    }
    return durable ? qm_.shared_->noteDurableCommit() : 0;
  }

 private:
  struct Paced {
    explicit Paced(LogCheckpointer& checkpointer) { checkpointer.paceWriter(); }
  };
  QueueManager& qm_;
  Database& db_;
  Paced paced_;
  WriterLock lock_;
  bool open_ = true;
  bool drops_ = false;
};

// A connection of the pool for one call: threads read at the same time and
// queue only for the write lock.
class QueueManager::Borrowed {
 public:
  explicit Borrowed(QueueManager& qm) : qm_(qm), db_(qm.borrow()) {}
  ~Borrowed() { qm_.giveBack(std::move(db_)); }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  Database& operator*() const { return *db_; }
  Database* operator->() const { return db_.get(); }

 private:
  QueueManager& qm_;
  std::unique_ptr<Database> db_;
};

}  // namespace mqs
