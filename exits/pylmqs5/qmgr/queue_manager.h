// One queue manager: its database file and its shared state, used by the
// threads of a process, each call on a connection of its own from a small
// pool; other processes open the same files. Units of work
// belong to (this process, connection handle): their puts wait in memory
// and their gets hold their messages, until commit writes both in one
// transaction.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "file_store/sql.h"
#include "message_record.h"
#include "qmgr/death_watch.h"
#include "qmgr/log_checkpointer.h"
#include "qmgr/owner_watch.h"
#include "shared/memory_store.h"
#include "shared/shared_state.h"

namespace mqs {

using exitcommon::Outcome;

// What a get does with the message it finds.
enum class GetMode { Take, PeekFirst, PeekNext, PeekSame, TakePeeked };

// Where a route's browse stands: the order key of the last browsed message.
struct BrowseCursor {
  bool set = false;
  int64_t priority = 0;
  int64_t sequence = 0;
  // The memory entry of the browsed message when memory held it, else -1:
  // where the next browse in memory begins, once it has checked the entry
  // still holds that message.
  int32_t memoryEntry = -1;
};

using exitcommon::Selection;

// A message kept aside as damaged, as far as its columns can be read.
struct DamagedMessage {
  int64_t sequence = 0;
  std::string queue;       // empty when its queue is gone
  std::string msgIdText;   // 48 hexadecimal digits, or "?" when unreadable
  int64_t dataBytes = -1;  // -1 when unreadable
};

struct GetRequest {
  std::string queue;
  GetMode mode = GetMode::Take;
  Selection selection;
  int64_t unit = 0;            // 0: outside a unit of work
  int64_t deadlineMillis = 0;  // on the process clock; 0 no wait, -1 no limit
  void* buffer = nullptr;
  uint32_t bufferSize = 0;
  BrowseCursor* cursor = nullptr;   // the route's
  osl::AnswerPace* pace = nullptr;  // the route's; null: the process's
  bool cancellable = false;         // the process's cancel of waits ends it (osl::cancelWaits)
};

class QueueManager {
 public:
  // The process's instance of queue manager `name` in the configured
  // folder, opened on first use; every call backs out the units of dead
  // owners. Throws QmgrError.
  static std::shared_ptr<QueueManager> open(const std::string& name);
  // Every queue manager this process has open, for commit and backout.
  static std::vector<std::shared_ptr<QueueManager>> allOpen();

  QueueManager(const std::string& folder, const std::string& name);
  QueueManager(const QueueManager&) = delete;
  QueueManager& operator=(const QueueManager&) = delete;

  const std::string& name() const { return name_; }

  // The messages a unit holds in the shared table of held ones; its further
  // gets are marked taken in the file, a write transaction each. A look
  // passes over the held messages of its queue, an index entry each, which
  // costs far less than that write: a unit that takes a request and its
  // data for each of 64 pieces of work holds them all.
  static constexpr size_t kHeldPerUnit = 128;

  // true when the queue is defined.
  bool hasQueue(const std::string& queue);
  // Defines the queue when it is missing: a temporary dynamic queue of this
  // process when `temporary`, else a local queue; `model` is the model it
  // names. true when created.
  bool defineQueue(const std::string& queue, const std::string& model, bool temporary);
  // A temporary dynamic queue when a model is named.
  bool defineQueue(const std::string& queue, const std::string& model) {
    return defineQueue(queue, model, !model.empty());
  }
  // Deletes a dynamic queue this process created (at its creator's close).
  void dropDynamicQueue(const std::string& queue);
  // Deletes the queue and its messages; false when there was none.
  bool removeQueue(const std::string& queue);

  // Whether a persistent put waits for the log's flush. Later: it returns
  // once in the log, which outlives the process; the next durable commit on
  // this file (of anyone) carries it to the disk, the log being ordered.
  enum class Flush { Wait, Later };
  // Stores the message (its msgId filled when zero) visible at once, or
  // keeps it with `unit` until commit (its data and texts move there; its
  // identifiers stay). A persistent message stored outside a unit is on the
  // disk when this returns, unless `flush` is Later; a unit's commit waits
  // for the disk when one of its persistent puts waits.
  Outcome put(const std::string& queue, MessageRecord& message, int64_t unit,
              Flush flush = Flush::Wait);
  // Finds, copies and takes or browses a message, waiting up to the
  // request's deadline. On TooSmall `found` still holds the attributes and
  // the data length.
  Outcome get(const GetRequest& request, MessageRecord& found);

  // Ends the unit: its puts become visible and its gets final in one
  // transaction, on the disk when it puts a persistent message (its gets
  // alone wait for no flush: see takeInFile). A put to a
  // queue deleted meanwhile fails the whole commit (QmgrError, queue
  // deleted) and leaves the unit open.
  void commit(int64_t unit);
  // Ends the unit: its puts vanish, its gets return with one more backout.
  void backout(int64_t unit);
  // Backs out the units of processes that have ended; the number of
  // messages returned or removed.
  int recoverDeadOwners();
  // Deletes, in a transaction of their own, the messages whose takes were
  // committed in the table of held messages and wait for a writer.
  void settleCommittedTakes();

  // The messages kept aside as damaged, in arrival order.
  std::vector<DamagedMessage> damagedMessages();
  // Deletes damaged message `sequence`, or every damaged message with 0;
  // the number deleted (0 when `sequence` names no damaged message).
  int removeDamaged(int64_t sequence);

 private:
  struct PendingGet {
    int64_t sequence;
    std::string queue;
    bool inTable;           // held in the shared table, else marked taken in the file
    bool inMemory = false;  // a non-persistent message held in memory
    int64_t queueId = 0;    // in the file
  };
  enum class Hold { InTable, InFile, Lost };
  // The last claim in the file that took nothing: the message and the
  // file's data version then. Lost again with no other connection's commit
  // between, the search and the claim disagree about the row: no claim can
  // ever take it, and the file is damaged.
  struct LostClaim {
    int64_t sequence = 0;
    int64_t version = -1;
    bool again = false;
    // Inside the write of the claim of message `lost`.
    void note(Database& db, int64_t lost);
  };
  struct Unit {
    std::vector<std::pair<std::string, MessageRecord>> puts;
    std::vector<PendingGet> gets;
    bool awaitsFlush = false;  // a persistent put of it waits for the disk
    bool backoutOwed = false;  // a backout of it failed: it can only be backed out
  };
  class Writing;
  class Borrowed;

  std::unique_ptr<Database> borrow();
  void giveBack(std::unique_ptr<Database> db);

  Outcome tryGet(Database& db, const GetRequest& request, MessageRecord& found);
  // Inside a write: takes message `sequence` off the queue for the request;
  // false when another taker was first.
  bool claim(Database& db, const GetRequest& request, int64_t sequence, int64_t backoutCount);
  // Takes the message found, read after the shared change count was
  // `seen`, for the request's unit: in the shared table, without a write,
  // or in the file when the table or the unit's share of it is full. Lost when another taker was
  // first or the message may have changed since the read.
  Hold hold(Database& db, const GetRequest& request, const MessageRecord& found, int64_t queueId,
            uint64_t seen, LostClaim& lost);
  // A write of the take itself, with the shared table's lock held across
  // it so no get takes the message in the table meanwhile: the delete of a
  // get outside a unit, or the mark of one whose unit found the table full.
  bool takeInFile(Database& db, const GetRequest& request, const MessageRecord& found,
                  int64_t queueId, LostClaim& lost);
  // After the commit that deleted, changed or returned them: the unit's
  // messages leave the shared table.
  void releaseHeld(const std::vector<PendingGet>& gets, bool changed);
  // A unit whose only share is one message held in the shared table
  // commits by marking the take committed there, without a transaction;
  // false when it must write one (other shares, or many such takes wait).
  bool commitInTable(const Unit& unit);
  // Inside a write: deletes the messages whose takes were committed in the
  // table; after the commit, releaseCommitted lets their entries go.
  std::vector<int64_t> deleteCommitted(Database& db);
  void releaseCommitted(const std::vector<int64_t>& sequences);
  int recoverDeadHolders();
  // Ends the units of dead owners of non-persistent messages in memory.
  int recoverDeadInMemory();
  // The first message of the look in memory, when it comes before `other`
  // (the file's first, if any): taken, held or browsed as the request asks.
  // NoQueue when memory has none that comes first.
  Outcome tryGetInMemory(Database& db, const GetRequest& request, int64_t queueId,
                         const OrderKey* other, MessageRecord& found);
  // Inside a write that inserts messages numbered up to `highest`: the
  // file's highest arrival number (sqlite_sequence, which the arrival count
  // starts after) raised well ahead of it when it is not already, so that
  // inserts below it leave its page alone. After the commit,
  // noteSequencesAhead(the value returned) remembers it (0: nothing new).
  int64_t keepSequencesAhead(Database& db, int64_t highest);
  void noteSequencesAhead(int64_t ceiling);
  // Stores a non-persistent message put outside a unit in memory; false
  // when there is no room.
  bool putInMemory(int64_t queueId, const std::string& queue, MessageRecord& message);
  // The queues' ids of a unit's puts (-1: not found), found after the
  // drop count read `drops`.
  struct KnownIds {
    uint64_t drops;
    std::vector<int64_t> ids;
  };
  // Writes the unit's share that belongs in the file (its gets from the
  // file, its puts that went there, and the takes committed in the shared
  // table) in one transaction; with a prepared decision in memory, the
  // transaction also records `token`.
  uint64_t commitInFile(Database& db, int64_t unitId, const Unit& unit,
                        const std::vector<bool>& putInMemory, const KnownIds& known, bool prepared,
                        uint64_t token, std::map<std::string, uint32_t>& changed);
  // Processes that have ended whose commit tokens no unit in memory needs.
  std::set<std::pair<int64_t, int64_t>> deadTokenOwners(Database& db);
  // Whether the file held no message of the queue when the count of the
  // queue's file changes was `fileCount`, as it still is.
  bool fileSeemsEmpty(const std::string& queue, uint64_t fileCount);
  void noteFileEmpty(const std::string& queue, uint64_t fileCount);
  // After a commit that made messages visible in the file on the queue.
  void fileChanged(const std::string& queue);
  // The queues' names, for waking their waiters.
  void signalQueues(Database& db, const std::vector<int64_t>& ids);
  // A message read from memory that is damaged: kept aside in the file.
  [[noreturn]] void keepAsideFromMemory(Database& db, int64_t queueId, const std::string& why,
                                        const MessageRecord& found);
  // The queue's id, from the process's memory when no queue was dropped
  // since it was read; false when there is no such queue.
  bool knownQueue(Database& db, const std::string& queue, int64_t& id);
  // Inside a write: the queue's id. `known` (-1: none) was found after the
  // drop count read `drops`; while the count is unchanged no queue went
  // since, and the file is not asked again.
  bool queueIdWriting(Database& db, const std::string& queue, int64_t known, uint64_t drops,
                      int64_t& id);
  void keepAside(Database& db, int64_t sequence, const std::string& why,
                 const MessageRecord& found);
  // An entry of the index of messages led queue `queue`'s search to row
  // `sequence` of another queue or state: the indexes are built again from
  // the rows, which stay as they are, and the get fails naming the file.
  [[noreturn]] void rebuildStaleIndex(Database& db, const std::string& queue, int64_t sequence);
  // The same for a row that is not what a unit's change means (`what`):
  // the call did `outcome` (staleRowError).
  [[noreturn]] void failOnForeignRow(Database& db, const std::string& what,
                                     const std::string& outcome);
  // Whether a sweep last claimed at `last` is due now, every `everyMillis`
  // (or at once when the clock went back); true claims it for the caller.
  static bool sweepDue(std::atomic<int64_t>& last, int64_t now, int64_t everyMillis);
  // Whether an expiry sweep is due now; true claims it for the caller.
  bool expirySweepDue(int64_t now);
  void deleteExpired(Database& db, int64_t queueId, int64_t now);
  void waitForDisk(uint64_t commit);
  // Moves the unit's record out (an empty one when there is none) and puts
  // it back, for a commit that failed.
  Unit takeUnit(int64_t unitId, bool& found);
  void restoreUnit(int64_t unitId, Unit&& unit);

  std::string name_;
  std::string path_;
  std::string walPath_;
  std::unique_ptr<SharedState> shared_;  // outlives the checkpointer
  std::unique_ptr<MemoryStore> memory_;  // and the arrival count of both stores
  bool memoryRoom_ = true;               // false: every message goes to the file
  std::atomic<uint64_t> commitTokens_{0};
  std::unique_ptr<LogCheckpointer> checkpointer_;  // goes before the connections
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<Database>> idle_;  // connections no call holds
  std::mutex unitsMutex_;
  std::map<int64_t, Unit> units_;
  std::mutex walMutex_;
  int walFd_ = -1;
  // Queue ids this process found, valid while no queue was dropped since.
  std::mutex queueIdsMutex_;
  std::map<std::string, int64_t> queueIds_;
  uint64_t queueIdsDrops_ = 0;
  std::mutex fileEmptyMutex_;
  std::map<std::string, uint64_t> fileEmptyAt_;
  std::atomic<int64_t> lastExpirySweep_{0};
  std::atomic<int64_t> sequencesAhead_{0};  // sqlite_sequence is at least this
  std::atomic<int64_t> lastOwnerCheck_{0};
  std::atomic<int64_t> lastTokenSweep_{0};
  OwnerWatch ownerWatch_;  // which waiting get looks for dead owners
  // Sees to the work of other processes that end; made last, stopped first.
  std::unique_ptr<DeathWatch> deathWatch_;

 public:
  ~QueueManager();
};

}  // namespace mqs
