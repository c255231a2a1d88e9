// Recovery: the units and held messages of processes that died, ended the
// way they went.
#include "qmgr/queue_manager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "oslayer/clock.h"
#include "qmgr/queue_manager_steps.h"
#include "shared/process_identity.h"

namespace mqs {

namespace {

// How often the looks for dead owners also look for the commit tokens of
// ended processes.
constexpr int64_t kTokenSweepMillis = 10000;

// The rows the index of pending messages names for a dead process, each
// with whether the row itself (t, found by its number) says the same
// (SQLite reads the owner from the entry, and a stale one can name another
// owner's row), its state and its queue's name.
constexpr const char* kOwnerRowsSql =
    "SELECT m.seq, t.state IN (1, 2) AND t.owner_pid IS ?1 AND t.owner_start IS ?2, t.state,"
    " q.name FROM messages AS m INDEXED BY messages_pending CROSS JOIN messages AS t"
    " ON t.seq = m.seq LEFT JOIN queues AS q ON q.id = t.queue_id"
    " WHERE m.owner_pid = ?1 AND m.owner_start = ?2 AND m.state != 0";

// Inside a write: backs out one dead process's units and drops its dynamic
// queues; the number of messages changed. A row its index entry does not
// match is left as it is, and the indexes are built again.
int backOutOwner(Database& db, int64_t pid, int64_t start, std::vector<std::string>& touched,
                 std::vector<int64_t>& dropped) {
  std::vector<std::pair<int64_t, int64_t>> rows;  // number, state
  bool stale = false;
  {
    auto owned = db.prepared(kOwnerRowsSql);
    owned->bind(1, pid).bind(2, start);
    while (owned->step()) {
      if (owned->integer(1) != 1) {
        stale = true;
        continue;
      }
      rows.emplace_back(owned->integer(0), owned->integer(2));
      const bool named = owned->type(3) == SQLITE_TEXT;
      if (named && rows.back().second == kGotPending &&
          std::find(touched.begin(), touched.end(), owned->text(3)) == touched.end())
        touched.push_back(owned->text(3));
    }
  }
  int changed = 0;
  for (const auto& [sequence, state] : rows) {
    auto change =
        db.prepared(state == kPutPending
                        ? "DELETE FROM messages WHERE seq = ?1 AND state = 1 AND owner_pid = ?2"
                          " AND owner_start = ?3"
                        : "UPDATE messages SET state = 0, owner_pid = NULL, owner_start = NULL,"
                          " owner_unit = NULL, backout_count = backout_count + 1"
                          " WHERE seq = ?1 AND state = 2 AND owner_pid = ?2 AND owner_start = ?3");
    change->bind(1, sequence).bind(2, pid).bind(3, start).run();
    changed += db.changes();
  }
  if (stale) db.exec("REINDEX messages");
  std::vector<int64_t> ids;
  {
    auto dynamic = db.prepared(
        "SELECT id FROM queues WHERE dynamic = 1 AND creator_pid = ?1 AND creator_start = ?2");
    dynamic->bind(1, pid).bind(2, start);
    while (dynamic->step()) ids.push_back(dynamic->integer(0));
  }
  // Only a queue that went counts, or a waiting get would look again at
  // every check for a queue the file keeps showing.
  int gone = 0;
  for (int64_t id : ids)
    if (deleteQueueRows(db, id)) {
      dropped.push_back(id);
      ++gone;
    }
  return changed + gone;
}

}  // namespace

// The messages that dead processes held in the shared table come back with
// their backout count raised. Recoverers queue on the write lock, so each
// message is raised once, and it stays held until that is committed.
int QueueManager::recoverDeadHolders() {
  std::vector<ProcessIdentity> dead;
  {
    Claims claims(*shared_);
    if (claims.table().count() == 0) return 0;
    dead = claims.table().owners();
  }
  std::erase_if(dead, [](const ProcessIdentity& owner) { return processAlive(owner); });
  if (dead.empty()) return 0;
  std::vector<int64_t> held;
  std::set<std::string> touched;
  {
    Borrowed db(*this);
    Writing recovering(*this, *db);
    {
      Claims claims(*shared_);
      for (const ProcessIdentity& owner : dead) {
        const std::vector<int64_t> its = claims.table().heldBy(owner);
        held.insert(held.end(), its.begin(), its.end());
      }
    }
    for (int64_t sequence : held) {
      auto queue = db->prepared(
          "SELECT q.name FROM messages m JOIN queues q ON q.id = m.queue_id WHERE m.seq = ?1");
      if (queue->bind(1, sequence).step()) touched.insert(queue->text(0));
      db->prepared(
            "UPDATE messages SET backout_count = backout_count + 1 WHERE seq = ?1 AND state = 0")
          ->bind(1, sequence)
          .run();
    }
    recovering.commit(false);
    Claims claims(*shared_);
    claims.noteRemoval();
    for (int64_t sequence : held) claims.table().release(sequence);
  }
  for (const std::string& queue : touched) {
    fileChanged(queue);
    shared_->signal(queue, SharedState::kEveryWaiter);
  }
  return static_cast<int>(held.size());
}

void QueueManager::signalQueues(Database& db, const std::vector<int64_t>& ids) {
  std::map<int64_t, uint32_t> counts;
  for (int64_t id : ids) ++counts[id];
  for (const auto& [id, messages] : counts) {
    auto name = db.prepared("SELECT name FROM queues WHERE id = ?1");
    if (name->bind(1, id).step()) shared_->signal(name->text(0), messages);
  }
}

int QueueManager::recoverDeadOwners() {
  int recovered = recoverDeadHolders() + recoverDeadInMemory();
  std::vector<std::string> touched;
  std::vector<int64_t> dropped;
  {
    Borrowed db(*this);
    // Reading first: most looks find no dead owner and take no write lock.
    std::set<std::pair<int64_t, int64_t>> dead;
    {
      auto owners = db->prepared(
          "SELECT DISTINCT owner_pid, owner_start FROM messages"
          " WHERE state != 0 AND owner_pid IS NOT NULL"  // the pending index
          " UNION SELECT DISTINCT creator_pid, creator_start FROM queues WHERE dynamic = 1");
      while (owners->step()) {
        const ProcessIdentity owner{owners->integer(0), owners->integer(1)};
        if (!processAlive(owner)) dead.emplace(owner.pid, owner.start);
      }
    }
    // The tokens of an ended process cost only rows of the file: the
    // looks of waiting gets, every quarter second, sweep them now and then.
    const std::set<std::pair<int64_t, int64_t>> tokens =
        sweepDue(lastTokenSweep_, osl::wallClockMillis(), kTokenSweepMillis)
            ? deadTokenOwners(*db)
            : std::set<std::pair<int64_t, int64_t>>();
    if (dead.empty() && tokens.empty()) return recovered;
    Writing recovering(*this, *db);
    for (const auto& [pid, start] : dead)
      recovered += backOutOwner(*db, pid, start, touched, dropped);
    for (const auto& [pid, start] : tokens)
      db->prepared("DELETE FROM qmgr_info WHERE key LIKE ?1")
          ->bind(1, tokenKeyPrefix(pid, start) + "%")
          .run();
    if (!dropped.empty()) recovering.dropsQueues();
    recovering.commit(false);
  }
  {
    MemoryAccess memory(*memory_);
    for (int64_t id : dropped) memory.removeQueue(id);
  }
  for (const std::string& queue : touched) {
    fileChanged(queue);
    shared_->signal(queue, SharedState::kEveryWaiter);
  }
  return recovered;
}

}  // namespace mqs
