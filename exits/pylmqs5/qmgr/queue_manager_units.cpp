// Units of work in the file: commit and backout of a unit's puts and gets.
#include "qmgr/queue_manager.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "file_store/frame_writes.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/queue_manager_steps.h"
#include "shared/crash_point.h"

namespace mqs {

namespace {

// The row of a unit's get, found by its number (so every column is the
// row's own, not an index entry's): still in the state of its take, on its
// queue, and, when marked in the file, the unit's.
constexpr char kUnitsRow[] =
    " WHERE seq = ?1 AND state = ?2 AND queue_id = ?3"
    " AND (?2 = 0 OR (owner_pid = ?4 AND owner_start = ?5 AND owner_unit = ?6))";

// `head` and kUnitsRow as one text, joined when compiled: a static that the
// statement cache finds by its address, built by no string at run time.
template <size_t N>
constexpr std::array<char, N + sizeof kUnitsRow - 1> withUnitsRow(const char (&head)[N]) {
  std::array<char, N + sizeof kUnitsRow - 1> text{};
  std::copy_n(head, N - 1, text.begin());
  std::copy_n(kUnitsRow, sizeof kUnitsRow, text.begin() + (N - 1));
  return text;
}

Statement& bindUnitsRow(Statement& statement, int64_t sequence, bool inTable, int64_t queueId,
                        const UnitOwner& owner) {
  return statement.bind(1, sequence)
      .bind(2, int64_t{inTable ? kVisible : kGotPending})
      .bind(3, queueId)
      .bind(4, owner.pid)
      .bind(5, owner.start)
      .bind(6, owner.unit);
}

// Thrown out of a commit's transaction, which then writes nothing: the row
// of one of its gets is there but not the unit's.
struct ForeignRow {
  int64_t sequence;
};

// Whether a row its change by number found nothing in is there all the
// same (rebuildIndexesFor): another's row, or a damaged one, left alone.
bool foreignRow(Database& db, int64_t sequence) {
  return db.changes() == 0 && rebuildIndexesFor(db, sequence);
}

// What a unit that meets such a row reports.
std::string foreignTake(int64_t sequence, int64_t unit) {
  return "the row of message " + std::to_string(sequence) + ", taken by unit " +
         std::to_string(unit) + " of this process, is another unit's, queue's or state's";
}

// Deletes a message whose take was committed in the shared table; its row
// holds no owner, and one that is no longer visible stays.
void deleteCommittedTake(Database& db, int64_t sequence) {
  db.prepared("DELETE FROM messages WHERE seq = ?1 AND state = 0")->bind(1, sequence).run();
  foreignRow(db, sequence);
}

}  // namespace

uint64_t QueueManager::commitInFile(Database& db, int64_t unitId, const Unit& unit,
                                    const std::vector<bool>& putInMemory, const KnownIds& known,
                                    bool prepared, uint64_t token,
                                    std::map<std::string, uint32_t>& changed) {
  // Only a persistent put that waits makes the unit wait for the disk: its
  // deletes, and puts that wait for none, reach it with the next flush of
  // anyone.
  bool persistent = false;
  size_t added = 0;
  for (size_t i = 0; i < unit.puts.size(); ++i)
    if (!putInMemory[i]) added += unit.puts[i].second.data.size();
  Writing ending(*this, db);
  const BulkWrite bulk(db.get(), added > kBulkBytes);
  const std::vector<int64_t> swept = deleteCommitted(db);
  std::set<std::string> gotFrom;
  static constexpr auto kDelete = withUnitsRow("DELETE FROM messages");
  const UnitOwner owner = ownerOf(unitId);
  for (const PendingGet& got : unit.gets) {
    if (got.inMemory) continue;
    bindUnitsRow(*db.prepared(kDelete.data()), got.sequence, got.inTable, got.queueId, owner).run();
    if (foreignRow(db, got.sequence)) throw ForeignRow{got.sequence};
    gotFrom.insert(got.queue);
  }
  // The queues are looked up only for a sweep: most commits hold none.
  const int64_t now = osl::wallClockMillis();
  if (!gotFrom.empty() && expirySweepDue(now))
    for (const std::string& queue : gotFrom) {
      int64_t id = 0;
      if (queueId(db, queue, id)) deleteExpired(db, id, now);
    }
  int64_t highest = 0;
  for (size_t i = 0; i < unit.puts.size(); ++i)
    if (!putInMemory[i]) highest = std::max(highest, unit.puts[i].second.sequence);
  const int64_t ahead = highest > 0 ? keepSequencesAhead(db, highest) : 0;
  for (size_t i = 0; i < unit.puts.size(); ++i) {
    if (putInMemory[i]) continue;
    const auto& [queue, message] = unit.puts[i];
    int64_t id = 0;
    // Nothing of the unit is written (the transaction rolls back) and the
    // unit stays, for the application to back out.
    if (!queueIdWriting(db, queue, known.ids[i], known.drops, id))
      throw QmgrError(PYLRC_Q_DELETED, "Commit failed: queue [" + queue +
                                           "] was deleted before the put to it was committed");
    insertMessage(db, id, message);
    persistent = persistent || message.persistent();
    ++changed[queue];
  }
  // What decides the unit's share in memory, should this process die
  // before it ends that share. A unit's token row is changed in place: a
  // replace deleted and inserted it, writing the key's index page too.
  if (prepared)
    db.prepared(
          "INSERT INTO qmgr_info(key, value) VALUES(?1, ?2)"
          " ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        ->bind(1, tokenKey(ownerOf(unitId)))
        .bind(2, std::to_string(token))
        .run();
  const uint64_t durable = ending.commit(persistent && unit.awaitsFlush);
  releaseCommitted(swept);
  noteSequencesAhead(ahead);
  for (const auto& [queue, messages] : changed) fileChanged(queue);
  return durable;
}

void QueueManager::commit(int64_t unitId) {
  uint64_t durable = 0;
  std::map<std::string, uint32_t> changed;  // queue: messages put
  bool found = false;
  Unit unit = takeUnit(unitId, found);
  if (found && unit.backoutOwed) {
    // Its caller was told the backout failed; a commit now would delete
    // the messages it meant to give back.
    restoreUnit(unitId, std::move(unit));
    throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                    "Commit refused in queue manager " + name_ +
                        ": a backout of the unit failed and it must be backed out first");
  }
  if (found) shared_->count(SharedState::Operation::Commit);
  if (!found || commitInTable(unit)) return;
  const UnitOwner owner = ownerOf(unitId);
  const uint64_t token = ++commitTokens_;
  std::vector<bool> putInMemory(unit.puts.size(), false);
  bool inMemory = std::any_of(unit.gets.begin(), unit.gets.end(),
                              [](const PendingGet& got) { return got.inMemory; });
  bool inFile = std::any_of(unit.gets.begin(), unit.gets.end(),
                            [](const PendingGet& got) { return !got.inMemory; });
  int decision = -1;
  try {
    Borrowed db(*this);
    // The queues' ids, found before the write lock: the transaction asks
    // the file again only when a queue went since.
    KnownIds known{shared_->queueDrops(), std::vector<int64_t>(unit.puts.size(), -1)};
    for (size_t i = 0; i < unit.puts.size(); ++i)
      if (!knownQueue(*db, unit.puts[i].first, known.ids[i])) known.ids[i] = -1;
    const std::vector<int64_t>& ids = known.ids;
    // Arrival numbers in the order of the puts, whichever store takes them.
    {
      MemoryAccess memory(*memory_);
      for (size_t i = 0; i < unit.puts.size(); ++i) {
        MessageRecord& message = unit.puts[i].second;
        message.sequence = memory_->nextSequence();
        putInMemory[i] = memoryRoom_ && !message.persistent() && ids[i] >= 0 &&
                         memory.add(ids[i], message, &owner) >= 0;
        inMemory = inMemory || putInMemory[i];
        inFile = inFile || !putInMemory[i];
      }
      if (inMemory) {
        decision = memory.decide(owner, token, !inFile);
        if (decision < 0) {
          memory.endUnit(owner, false, true);
          throw QmgrError(
              PYLRC_RESOURCE_PROBLEM,
              "Commit failed: too many units of work end at once in queue manager " + name_);
        }
      }
      if (!inFile) {
        reached("memory-decided");
        memory.endUnit(owner, true);
        memory.forget(decision);
        for (size_t i = 0; i < unit.puts.size(); ++i) ++changed[unit.puts[i].first];
      }
    }
    if (inFile) {
      reached("memory-prepared");
      try {
        durable = commitInFile(*db, unitId, unit, putInMemory, known, inMemory, token, changed);
      } catch (const ForeignRow& row) {
        failOnForeignRow(*db, foreignTake(row.sequence, unitId),
                         "; the commit wrote nothing and the unit stays, to be backed out");
      }
      reached("file-written");
      if (inMemory) {
        MemoryAccess memory(*memory_);
        memory.endUnit(owner, true);
        memory.forget(decision);
      }
      for (size_t i = 0; i < unit.puts.size(); ++i)
        if (putInMemory[i]) ++changed[unit.puts[i].first];
    }
  } catch (...) {
    if (decision >= 0) {
      // The unit's puts leave memory; its gets stay held for the backout.
      MemoryAccess memory(*memory_);
      memory.endUnit(owner, false, true);
      memory.forget(decision);
    }
    restoreUnit(unitId, std::move(unit));  // so a failed commit can still be backed out
    throw;
  }
  releaseHeld(unit.gets, true);
  // The commit is in the log: readers may have it before the disk does, and
  // one that answers shares this flush or the next.
  for (const auto& [queue, messages] : changed) shared_->signal(queue, messages);
  waitForDisk(durable);
}

namespace {

// Committed takes that may wait in the table for a writer: past them a
// unit's commit writes its own transaction, which deletes them all.
constexpr uint32_t kMostCommittedInTable = 64;

}  // namespace

bool QueueManager::commitInTable(const Unit& unit) {
  if (!unit.puts.empty() || unit.gets.size() != 1 || !unit.gets[0].inTable || unit.gets[0].inMemory)
    return false;
  Claims claims(*shared_);
  if (claims.table().committedCount() >= kMostCommittedInTable) return false;
  return claims.table().markCommitted(unit.gets[0].sequence);
}

std::vector<int64_t> QueueManager::deleteCommitted(Database& db) {
  std::vector<int64_t> sequences;
  if (shared_->committedTakes() == 0) return sequences;
  {
    Claims claims(*shared_);
    sequences = claims.table().committed();
  }
  // Writers queue on the write lock, so no other deletes them meanwhile;
  // one whose delete a writer that died committed is gone already.
  for (int64_t sequence : sequences) deleteCommittedTake(db, sequence);
  return sequences;
}

void QueueManager::settleCommittedTakes() {
  if (shared_->committedTakes() == 0) return;
  Borrowed db(*this);
  Writing settling(*this, *db);
  const std::vector<int64_t> swept = deleteCommitted(*db);
  settling.commit(false);
  releaseCommitted(swept);
}

void QueueManager::releaseCommitted(const std::vector<int64_t>& sequences) {
  if (sequences.empty()) return;
  Claims claims(*shared_);
  claims.noteRemoval();
  for (int64_t sequence : sequences) claims.table().release(sequence);
}

void QueueManager::backout(int64_t unitId) {
  std::map<std::string, uint32_t> changed;  // queue: messages returned
  int64_t foreign = 0;  // the first row of the unit's gets that is not the unit's
  {
    bool found = false;
    Unit unit = takeUnit(unitId, found);
    if (unit.gets.empty()) return;  // puts of the unit were never written
    for (const PendingGet& got : unit.gets) ++changed[got.queue];
    if (std::any_of(unit.gets.begin(), unit.gets.end(),
                    [](const PendingGet& got) { return got.inMemory; })) {
      MemoryAccess memory(*memory_);
      memory.endUnit(ownerOf(unitId), false);
    }
    std::erase_if(unit.gets, [](const PendingGet& got) { return got.inMemory; });
    if (unit.gets.empty()) {
      for (const auto& [queue, messages] : changed) shared_->signal(queue, messages);
      return;
    }
    try {
      Borrowed db(*this);
      Writing ending(*this, *db);
      static constexpr auto kReturn = withUnitsRow(
          "UPDATE messages SET state = 0, owner_pid = NULL, owner_start = NULL,"
          " owner_unit = NULL, backout_count = backout_count + 1");
      const UnitOwner owner = ownerOf(unitId);
      for (const PendingGet& got : unit.gets) {
        bindUnitsRow(*db->prepared(kReturn.data()), got.sequence, got.inTable, got.queueId, owner)
            .run();
        if (foreign == 0 && foreignRow(*db, got.sequence)) foreign = got.sequence;
      }
      ending.commit(false);
    } catch (...) {
      // Nothing was returned: the unit keeps its gets (its puts are gone
      // either way), so the backout can be tried again, by this process or,
      // once it has ended, by the recovery of its holds.
      unit.puts.clear();
      unit.backoutOwed = true;
      restoreUnit(unitId, std::move(unit));
      throw;
    }
    // A look that read the old backout count reads again.
    releaseHeld(unit.gets, true);
  }
  for (const auto& [queue, messages] : changed) {
    fileChanged(queue);
    shared_->signal(queue, messages);
  }
  if (foreign != 0)
    throw staleRowError(path_, foreignTake(foreign, unitId),
                        "; the unit's other messages are back, that one stays as it is");
}

QueueManager::Unit QueueManager::takeUnit(int64_t unitId, bool& found) {
  std::lock_guard lock(unitsMutex_);
  auto at = units_.find(unitId);
  found = at != units_.end();
  if (!found) return Unit{};
  Unit unit = std::move(at->second);
  units_.erase(at);
  return unit;
}

void QueueManager::restoreUnit(int64_t unitId, Unit&& unit) {
  std::lock_guard lock(unitsMutex_);
  Unit& kept = units_[unitId];
  // Whatever the unit did since goes behind what it did before.
  unit.puts.insert(unit.puts.end(), std::make_move_iterator(kept.puts.begin()),
                   std::make_move_iterator(kept.puts.end()));
  unit.gets.insert(unit.gets.end(), kept.gets.begin(), kept.gets.end());
  unit.awaitsFlush = unit.awaitsFlush || kept.awaitsFlush;
  unit.backoutOwed = unit.backoutOwed || kept.backoutOwed;
  kept = std::move(unit);
}

}  // namespace mqs
