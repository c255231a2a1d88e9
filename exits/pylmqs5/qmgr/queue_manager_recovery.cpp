// Recovery: the units and held messages of processes that died, ended the
// way they went.
#include "qmgr/queue_manager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "qmgr/queue_manager_steps.h"
#include "shared/process_identity.h"

namespace mqs {

namespace {

// Inside a write: backs out one dead process's units and drops its dynamic
// queues; the number of messages changed.
int backOutOwner(Database& db, int64_t pid, int64_t start, std::vector<std::string>& touched,
                 std::vector<int64_t>& dropped) {
  auto queuesOf = db.prepared(
      "SELECT DISTINCT q.name FROM messages m JOIN queues q ON q.id = m.queue_id"
      " WHERE m.state = 2 AND m.owner_pid = ?1 AND m.owner_start = ?2");
  queuesOf->bind(1, pid).bind(2, start);
  while (queuesOf->step()) touched.push_back(queuesOf->text(0));
  db.prepared("DELETE FROM messages WHERE state = 1 AND owner_pid = ?1 AND owner_start = ?2")
      ->bind(1, pid)
      .bind(2, start)
      .run();
  int changed = db.changes();
  db.prepared(
        "UPDATE messages SET state = 0, owner_pid = NULL, owner_start = NULL,"
        " owner_unit = NULL, backout_count = backout_count + 1"
        " WHERE state = 2 AND owner_pid = ?1 AND owner_start = ?2")
      ->bind(1, pid)
      .bind(2, start)
      .run();
  changed += db.changes();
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
    const std::set<std::pair<int64_t, int64_t>> tokens = deadTokenOwners(*db);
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
