// The queue manager's steps on its memory store: non-persistent messages
// put outside a unit, the gets that find them there, and the ends of units
// whose owners died while holding messages in memory.
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "file_store/message_check.h"
#include "oslayer/clock.h"
#include "qmgr/queue_manager.h"
#include "qmgr/queue_manager_steps.h"
#include "shared/process_identity.h"

namespace mqs {

void QueueManager::fileChanged(const std::string& queue) {
  memory_->noteFileChange(SharedState::slotOf(queue));
}

bool QueueManager::putInMemory(int64_t queueId, const std::string& queue, MessageRecord& message) {
  {
    MemoryAccess memory(*memory_);
    message.sequence = memory_->nextSequence();
    if (memory.add(queueId, message, nullptr) < 0) return false;
  }
  shared_->signal(queue, 1);
  return true;
}

Outcome QueueManager::tryGetInMemory(Database& db, const GetRequest& request, int64_t queueId,
                                     const OrderKey* other, MessageRecord& found) {
  MemoryLook look;
  look.queueId = queueId;
  look.nowMillis = osl::wallClockMillis();
  if (request.selection.by == Selection::By::MsgId) look.by = MemoryLook::By::MsgId;
  if (request.selection.by == Selection::By::CorrelId) look.by = MemoryLook::By::CorrelId;
  if (request.selection.by == Selection::By::Both) look.by = MemoryLook::By::Both;
  look.id = request.selection.id;
  look.correlId = request.selection.correlId;
  const bool cursorSet = request.cursor && request.cursor->set;
  look.after = request.mode == GetMode::PeekNext && cursorSet;
  look.exact = request.mode == GetMode::PeekSame || request.mode == GetMode::TakePeeked;
  if (cursorSet) {
    look.cursor = {static_cast<int32_t>(request.cursor->priority), request.cursor->sequence};
    look.cursorEntry = request.cursor->memoryEntry;
  }
  std::string why;
  bool good = false;
  {
    MemoryAccess memory(*memory_);
    const int at = memory.best(look);
    if (at < 0 || (other && !comesBefore(memory.order(at), *other))) return Outcome::NoQueue;
    good = memory.read(at, {static_cast<uint8_t*>(request.buffer), request.bufferSize}, found, why);
    if (!good) {
      memory.remove(at);
    } else {
      found.expiry = remainingExpiry(found, look.nowMillis);
      if (found.dataLength() > request.bufferSize) return Outcome::TooSmall;
      if (!takes(request.mode)) {
        markBrowsed(request.cursor, found);
        if (request.cursor) request.cursor->memoryEntry = at;
      } else if (!request.unit) {
        memory.remove(at);  // outside a unit the get is final now
      } else {
        memory.hold(at, ownerOf(request.unit));
      }
    }
  }
  if (!good) keepAsideFromMemory(db, queueId, why, found);
  if (takes(request.mode) && request.unit) {
    std::lock_guard lock(unitsMutex_);
    units_[request.unit].gets.push_back({found.sequence, request.queue, false, true});
  }
  return Outcome::Done;
}

void QueueManager::keepAsideFromMemory(Database& db, int64_t queueId, const std::string& why,
                                       const MessageRecord& found) {
  MessageRecord kept = found;
  // Its own number may be what is damaged.
  kept.sequence = memory_->nextSequence();
  {
    Writing keeping(*this, db);
    insertMessage(db, queueId, kept, kDamaged);
    keeping.commit(false);
  }
  throw damagedError(db.path(), kept, why);
}

// A dead owner's units in memory end as they went: a prepared unit went
// through when its transaction in the file wrote its token. Recoverers may
// meet: each ends only the units still recorded under the lock, and a
// token is deleted only once no unit of its process is recorded.
int QueueManager::recoverDeadInMemory() {
  std::vector<ProcessIdentity> dead;
  {
    MemoryAccess memory(*memory_);
    dead = memory.owners();
  }
  std::erase_if(dead, [](const ProcessIdentity& owner) { return processAlive(owner); });
  if (dead.empty()) return 0;
  std::vector<MemoryAccess::Prepared> prepared;
  {
    MemoryAccess memory(*memory_);
    for (const ProcessIdentity& owner : dead) {
      const std::vector<MemoryAccess::Prepared> its = memory.prepared(owner);
      prepared.insert(prepared.end(), its.begin(), its.end());
    }
  }
  using UnitToken = std::tuple<int64_t, int64_t, int64_t, uint64_t>;
  std::set<UnitToken> through;
  Borrowed db(*this);
  for (const MemoryAccess::Prepared& unit : prepared) {
    auto token = db->prepared("SELECT value FROM qmgr_info WHERE key = ?1");
    token->bind(1, tokenKey(unit.owner));
    if (token->step() && token->type(0) == SQLITE_TEXT &&
        token->text(0) == std::to_string(unit.token))
      through.emplace(unit.owner.pid, unit.owner.start, unit.owner.unit, unit.token);
  }
  std::vector<int64_t> shown;
  int ended = 0;
  {
    MemoryAccess memory(*memory_);
    for (const ProcessIdentity& owner : dead) {
      const std::vector<int64_t> more = memory.endUnitsOf(
          owner,
          [&through](const MemoryAccess::Prepared& unit) {
            return through.count({unit.owner.pid, unit.owner.start, unit.owner.unit, unit.token}) >
                   0;
          },
          ended);
      shown.insert(shown.end(), more.begin(), more.end());
    }
  }
  signalQueues(*db, shown);
  return ended;
}

std::set<std::pair<int64_t, int64_t>> QueueManager::deadTokenOwners(Database& db) {
  // A process keeps a token for each unit it used, and a waiting get looks
  // at every check: each owner's liveness is read once, not once a token.
  std::set<std::pair<int64_t, int64_t>> found;
  auto keys = db.prepared("SELECT key FROM qmgr_info WHERE key LIKE 'unit %'");
  while (keys->step()) {
    long long pid = 0, start = 0;
    if (keys->type(0) != SQLITE_TEXT ||
        std::sscanf(keys->text(0).c_str(), "unit %lld %lld", &pid, &start) != 2)
      continue;
    found.emplace(pid, start);
  }
  std::erase_if(found, [](const std::pair<int64_t, int64_t>& owner) {
    return processAlive({owner.first, owner.second});
  });
  if (found.empty()) return found;
  MemoryAccess memory(*memory_);
  for (const ProcessIdentity& owner : memory.owners()) found.erase({owner.pid, owner.start});
  return found;
}

}  // namespace mqs
