// Puts and gets in the file: a message written, the search of a get, the
// claim of a message in the shared table, waiting and browsing.
#include "qmgr/queue_manager.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "file_store/frame_writes.h"
#include "file_store/message_check.h"
#include "file_store/qmgr_schema.h"
#include "oslayer/clock.h"
#include "oslayer/wait_cancel.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/get_search.h"
#include "qmgr/queue_manager_steps.h"
#include "shared/process_identity.h"

namespace mqs {

namespace {

// The waiting get that watches for dead owners (owner_watch.h) looks this
// often, and sees a clock moved by a test no later than this.
constexpr int64_t kOwnerLookMillis = 250;
constexpr int64_t kEndlessSliceMillis = 60 * 1000;

// Expired messages are left out of every search; they are deleted at most
// this often.
constexpr int64_t kExpirySweepMillis = 1000;

// Queues whose file share a process remembers as empty (reply queues come
// and go).
constexpr size_t kMostEmptyQueuesKnown = 1024;

// Room the header columns take beside the data in a message's row.
constexpr int64_t kHeaderRoom = 65536;

// The file keeps a message as one row, which SQLite bounds by its length
// limit: a larger message is refused at its put, not at the commit of its
// unit (which it would fail whole).
void checkStorable(Database& db, const std::string& qmgr, const MessageRecord& message) {
  const int64_t limit = sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, -1) - kHeaderRoom;
  const int64_t largest = std::min<int64_t>(limit, static_cast<int64_t>(kMaxDataBytes));
  if (static_cast<int64_t>(message.data.size()) <= largest) return;
  throw QmgrError(PYLRC_TRANSPORT_FAILURE, "Message of " + std::to_string(message.data.size()) +
                                               " bytes is larger than the " +
                                               std::to_string(largest) + " bytes queue manager [" +
                                               qmgr + "] stores");
}

void putBigEndian(uint8_t* at, uint64_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) at[b] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - b)));
}

// "PMQ5", the process id and start, the time and a process-wide counter:
// unique across the processes of one machine.
MessageId newMessageId(int64_t nowMillis) {
  static std::atomic<uint32_t> counter{0};
  const ProcessIdentity self = thisProcess();
  MessageId id{};
  std::memcpy(id.data(), "PMQ5", 4);
  putBigEndian(&id[4], static_cast<uint64_t>(self.pid), 4);
  putBigEndian(&id[8], static_cast<uint64_t>(self.start), 4);
  putBigEndian(&id[12], static_cast<uint64_t>(nowMillis), 8);
  putBigEndian(&id[20], ++counter, 4);
  return id;
}

// Why a message that the search keeps finding and no claim takes, or whose
// row's own queue or state cannot be read, is kept aside.
constexpr const char* kUnclaimable = "its row does not match the file's index of messages";

// What the index's entry led to.
enum class Entry {
  Good,     // a message of the queue, visible, as the index says
  Stale,    // a row of another queue or state: the index is damaged
  Damaged,  // a row that cannot be read, kept aside (`why`)
};

// Reads the message of the search's row into `found`, its data into `into`
// (readMessageRowInto), once the row is known to be the queue's own: the
// data of another queue's message goes nowhere.
Entry readEntry(const Statement& row, int64_t queueId, MessageRecord& found, std::string& why,
                std::span<uint8_t> into) {
  found = MessageRecord{};
  const bool typed =
      row.type(kRowQueueColumn) == SQLITE_INTEGER && row.type(kRowStateColumn) == SQLITE_INTEGER;
  const int64_t state = typed ? row.integer(kRowStateColumn) : -1;
  const bool own = typed && row.integer(kRowQueueColumn) == queueId && state == 0;
  if (typed && !own && state >= 0 && state <= 3) {
    found.sequence = row.integer(0);  // the row id: always an integer
    return Entry::Stale;
  }
  if (!own) {
    readMessageRowInto(row, found, why, {});  // for the identifier in the error
    found.sequence = row.integer(0);
    why = kUnclaimable;
    return Entry::Damaged;
  }
  return readMessageRowInto(row, found, why, into) ? Entry::Good : Entry::Damaged;
}

// Whether the message row `row` comes before `first` in a get's order
// (priority first, then arrival). A row whose order columns cannot be read
// counts as first, so that its reading reports it.
bool comesBefore(const Statement& row, const MessageRecord& first) {
  if (row.type(0) != SQLITE_INTEGER || row.type(3) != SQLITE_INTEGER) return true;
  const int64_t priority = row.integer(3);
  return priority > first.priority ||
         (priority == first.priority && row.integer(0) < first.sequence);
}

// The rows of a selection that comesUnsorted, before the row that names the
// queue: the first of them in a get's order is read into `found`
// (readEntry); any other than Good ends the search.
Entry firstInOrder(Statement& select, int64_t queueId, MessageRecord& found, std::string& why,
                   std::span<uint8_t> into) {
  while (select.step() && select.type(0) != SQLITE_NULL) {
    if (!comesBefore(select, found)) continue;
    const Entry entry = readEntry(select, queueId, found, why, into);
    if (entry != Entry::Good) return entry;
  }
  return Entry::Good;
}

}  // namespace

void insertMessage(Database& db, int64_t queueId, const MessageRecord& message, int64_t state) {
  auto insert = db.prepared(
      "INSERT INTO messages(queue_id, state, msg_id, correl_id, priority, persistence, expiry,"
      " expires_ms, msg_type, format, format_name, feedback, reply_to, subject_style, subject,"
      " put_seconds, put_millis, data, checksum, seq, backout_count)"
      " VALUES(?1, ?19, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17,"
      " ?18, ?20, ?21)");
  insert->bind(19, state).bind(20, message.sequence).bind(21, int64_t{message.backoutCount});
  insert->bind(1, queueId).bind(2, message.msgId).bind(3, message.correlId);
  insert->bind(4, int64_t{message.priority}).bind(5, int64_t{message.persistence});
  insert->bind(6, int64_t{message.expiry});
  if (message.expiresMillis)
    insert->bind(7, message.expiresMillis);
  else
    insert->bindNull(7);
  insert->bind(8, int64_t{message.msgType}).bind(9, int64_t{message.format});
  insert->bind(10, message.formatName).bind(11, int64_t{message.feedback});
  insert->bind(12, message.replyTo).bind(13, int64_t{message.subjectStyle});
  insert->bind(14,
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(message.subject.data()),
                                        message.subject.size()));
  insert->bind(15, int64_t{message.putSeconds}).bind(16, int64_t{message.putMillis});
  // The statement is reset when `insert` goes, while the message still lives.
  insert->bindInPlace(17, message.data).bind(18, int64_t{message.checksum}).run();
}

namespace {

// How far sqlite_sequence runs ahead of the arrival numbers: it is raised
// once per this many inserts, and a count set up afresh starts at most
// this much further on.
constexpr int64_t kSequencesAhead = int64_t{1} << 20;

}  // namespace

int64_t QueueManager::keepSequencesAhead(Database& db, int64_t highest) {
  if (highest < sequencesAhead_.load(std::memory_order_acquire)) return 0;
  // Nothing but this makes the value smaller while the file is open.
  const int64_t ceiling = highest + kSequencesAhead;
  db.prepared("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = 'messages'")
      ->bind(1, ceiling)
      .run();
  if (db.changes() == 0)
    db.prepared("INSERT INTO sqlite_sequence(name, seq) VALUES('messages', ?1)")
        ->bind(1, ceiling)
        .run();
  return ceiling;
}

void QueueManager::noteSequencesAhead(int64_t ceiling) {
  int64_t seen = sequencesAhead_.load(std::memory_order_acquire);
  while (seen < ceiling && !sequencesAhead_.compare_exchange_weak(seen, ceiling)) {
  }
}

Outcome QueueManager::put(const std::string& queue, MessageRecord& message, int64_t unit,
                          Flush flush) {
  shared_->count(SharedState::Operation::Put);
  const int64_t now = osl::wallClockMillis();
  if (isZero(message.msgId)) message.msgId = newMessageId(now);
  message.expiresMillis = message.expiry > 0 ? now + int64_t{message.expiry} * 100 : 0;
  message.checksum = messageChecksum(message);
  uint64_t durable = 0;
  {
    Borrowed db(*this);
    checkStorable(*db, name_, message);
    int64_t id = 0;
    if (unit) {  // written at commit, with the rest of the unit
      if (!knownQueue(*db, queue, id)) return Outcome::NoQueue;
      // The caller reads only the identifiers back: the data moves.
      std::lock_guard lock(unitsMutex_);
      Unit& kept = units_[unit];
      kept.awaitsFlush = kept.awaitsFlush || (message.persistent() && flush == Flush::Wait);
      kept.puts.emplace_back(queue, std::move(message));
      return Outcome::Done;
    }
    if (!message.persistent() && memoryRoom_) {
      if (!knownQueue(*db, queue, id)) return Outcome::NoQueue;
      if (putInMemory(id, queue, message)) return Outcome::Done;
    }
    const uint64_t drops = shared_->queueDrops();
    if (!knownQueue(*db, queue, id)) return Outcome::NoQueue;
    Writing putting(*this, *db);
    const BulkWrite bulk(db->get(), message.data.size() > kBulkBytes);
    if (!queueIdWriting(*db, queue, id, drops, id)) return Outcome::NoQueue;
    const std::vector<int64_t> swept = deleteCommitted(*db);
    message.sequence = memory_->nextSequence();
    const int64_t ahead = keepSequencesAhead(*db, message.sequence);
    insertMessage(*db, id, message);
    durable = putting.commit(message.persistent() && flush == Flush::Wait);
    releaseCommitted(swept);
    noteSequencesAhead(ahead);
  }
  fileChanged(queue);
  shared_->signal(queue, 1);
  waitForDisk(durable);
  return Outcome::Done;
}

bool QueueManager::sweepDue(std::atomic<int64_t>& last, int64_t now, int64_t everyMillis) {
  const int64_t claimed = last.load(std::memory_order_relaxed);
  if (now - claimed < everyMillis && now >= claimed) return false;
  last.store(now, std::memory_order_relaxed);
  return true;
}

bool QueueManager::expirySweepDue(int64_t now) {
  return sweepDue(lastExpirySweep_, now, kExpirySweepMillis);
}

void QueueManager::deleteExpired(Database& db, int64_t queueId, int64_t now) {
  db.prepared(kDeleteExpiredSql)->bind(1, queueId).bind(2, now).run();
}

bool QueueManager::claim(Database& db, const GetRequest& request, int64_t sequence,
                         int64_t backoutCount) {
  // The count as read: a message backed out since the read is read again.
  if (request.unit) {
    const ProcessIdentity self = thisProcess();
    db.prepared(
          "UPDATE messages SET state = 2, owner_pid = ?2, owner_start = ?3,"
          " owner_unit = ?4 WHERE seq = ?1 AND state = 0 AND backout_count = ?5")
        ->bind(1, sequence)
        .bind(2, self.pid)
        .bind(3, self.start)
        .bind(4, request.unit)
        .bind(5, backoutCount)
        .run();
  } else {
    db.prepared("DELETE FROM messages WHERE seq = ?1 AND state = 0 AND backout_count = ?2")
        ->bind(1, sequence)
        .bind(2, backoutCount)
        .run();
  }
  return db.changes() == 1;
}

QueueManager::Hold QueueManager::hold(Database& db, const GetRequest& request,
                                      const MessageRecord& found, int64_t queueId, uint64_t seen,
                                      LostClaim& lost) {
  const int64_t sequence = found.sequence;
  bool many = false;
  {
    std::lock_guard lock(unitsMutex_);
    auto unit = units_.find(request.unit);
    many = unit != units_.end() && unit->second.gets.size() >= kHeldPerUnit;
  }
  if (!many) {
    Claims claims(*shared_);
    switch (claims.table().take(sequence, thisProcess())) {
      case ClaimTable::Take::Held:
        return Hold::Lost;
      case ClaimTable::Take::Taken:
        if (claims.removals() == seen) return Hold::InTable;
        // Taken, deleted or returned since the read: the read is stale.
        claims.table().release(sequence);
        fileChanged(request.queue);  // a look meanwhile passed over it
        return Hold::Lost;
      case ClaimTable::Take::Full:
        break;
    }
  }
  return takeInFile(db, request, found, queueId, lost) ? Hold::InFile : Hold::Lost;
}

void QueueManager::LostClaim::note(Database& db, int64_t lost) {
  // The version moves with every commit of another connection.
  const int64_t now = db.integer("PRAGMA data_version");
  again = lost == sequence && now == version;
  sequence = lost;
  version = now;
}

bool QueueManager::takeInFile(Database& db, const GetRequest& request, const MessageRecord& found,
                              int64_t queueId, LostClaim& lost) {
  const int64_t sequence = found.sequence;
  Writing taking(*this, db);
  Claims claims(*shared_);
  if (claims.table().held(sequence)) return false;
  if (!claim(db, request, sequence, found.backoutCount)) {
    lost.note(db, sequence);
    return false;
  }
  if (const int64_t now = osl::wallClockMillis(); expirySweepDue(now))
    deleteExpired(db, queueId, now);
  // A take waits for no flush of its own: the next durable commit (of any
  // process) carries it to the disk, and until then only a machine that
  // stops can bring the message back.
  taking.commit(false);
  claims.noteRemoval();
  return true;
}

void QueueManager::releaseHeld(const std::vector<PendingGet>& gets, bool changed) {
  const bool any =
      std::any_of(gets.begin(), gets.end(), [](const PendingGet& g) { return g.inTable; });
  if (!any) return;
  Claims claims(*shared_);
  if (changed) claims.noteRemoval();
  for (const PendingGet& got : gets)
    if (got.inTable) claims.table().release(got.sequence);
}

namespace {

// Whether the file holds any message of the queue that a get might take
// (held and expired ones count): a selective look that found none does not
// tell.
bool fileHolds(Database& db, int64_t queueId) {
  auto any = db.prepared("SELECT 1 FROM messages WHERE queue_id = ?1 AND state = 0 LIMIT 1");
  return any->bind(1, queueId).step();
}

}  // namespace

Outcome QueueManager::tryGet(Database& db, const GetRequest& request, MessageRecord& found) {
  LostClaim lost;
  for (;;) {
    if ((request.mode == GetMode::PeekSame || request.mode == GetMode::TakePeeked) &&
        !(request.cursor && request.cursor->set)) {
      int64_t id = 0;
      return queueId(db, request.queue, id) ? Outcome::NoMessage : Outcome::NoQueue;
    }
    const int64_t now = osl::wallClockMillis();
    const uint64_t seen = shared_->removalsSeen();  // before the snapshot
    const uint64_t fileCount = memory_->fileChanges(SharedState::slotOf(request.queue));
    if (fileSeemsEmpty(request.queue, fileCount)) {
      // No message became visible in the file since it had none for this
      // queue: memory alone answers, without a read of the file.
      int64_t known = 0;
      if (!knownQueue(db, request.queue, known)) return Outcome::NoQueue;
      const Outcome outcome = tryGetInMemory(db, request, known, nullptr, found);
      return outcome == Outcome::NoQueue ? Outcome::NoMessage : outcome;
    }
    int64_t id = 0;
    int64_t sequence = 0;
    std::string why;
    Entry entry = Entry::Good;
    bool inFile = false;
    {
      // A read only: a get that finds nothing writes nothing.
      const Look look = lookOf(request);
      auto select = db.prepared(getSearchText(request.selection.by, look));
      select->bind(1, request.queue).bind(2, now);
      if (request.selection.by != Selection::By::Any) select->bind(3, request.selection.id);
      if (request.selection.by == Selection::By::Both) select->bind(6, request.selection.correlId);
      if (look == Look::PastCursor) select->bind(4, request.cursor->priority);
      if (look != Look::First) select->bind(5, request.cursor->sequence);
      if (!select->step() || select->type(kQueueIdColumn) != SQLITE_INTEGER)
        return Outcome::NoQueue;
      id = select->integer(kQueueIdColumn);
      inFile = select->type(0) != SQLITE_NULL;
      if (inFile) {
        // A large message's data goes from the row to the caller's buffer,
        // not through a copy of its own; one taken by another getter
        // meanwhile is read again into it.
        const std::span<uint8_t> into(static_cast<uint8_t*>(request.buffer), request.bufferSize);
        entry = readEntry(*select, id, found, why, into);
        if (entry == Entry::Good && look != Look::Browsed && comesUnsorted(request.selection.by))
          entry = firstInOrder(*select, id, found, why, into);
        sequence = found.sequence;
      }
    }
    if (entry == Entry::Damaged) keepAside(db, sequence, why, found);
    if (entry == Entry::Stale) rebuildStaleIndex(db, request.queue, sequence);
    const bool unrestricted = request.selection.by == Selection::By::Any &&
                              (request.mode == GetMode::Take || request.mode == GetMode::PeekFirst);
    if (!inFile && (unrestricted || !fileHolds(db, id))) noteFileEmpty(request.queue, fileCount);
    {
      // The first of the two stores, in one order (other processes may
      // keep messages in memory when this one does not).
      const OrderKey first{found.priority, sequence};
      MessageRecord fromMemory;
      const Outcome outcome =
          tryGetInMemory(db, request, id, inFile ? &first : nullptr, fromMemory);
      if (outcome != Outcome::NoQueue) {
        found = std::move(fromMemory);
        return outcome;
      }
    }
    if (!inFile) return Outcome::NoMessage;
    found.expiry = remainingExpiry(found, now);
    if (found.dataLength() > request.bufferSize) return Outcome::TooSmall;
    if (!takes(request.mode)) {
      markBrowsed(request.cursor, found);
    } else if (!request.unit) {
      // Outside a unit the get is its delete, lasting now.
      if (!takeInFile(db, request, found, id, lost)) {
        if (lost.again) keepAside(db, sequence, kUnclaimable, found);
        continue;
      }
    } else {
      // Final at commit, which deletes it with the rest of the unit.
      const Hold held = hold(db, request, found, id, seen, lost);
      if (held == Hold::Lost && lost.again) keepAside(db, sequence, kUnclaimable, found);
      if (held == Hold::Lost) continue;  // another taker was first: look again
      std::lock_guard lock(unitsMutex_);
      units_[request.unit].gets.push_back(
          {sequence, request.queue, held == Hold::InTable, false, id});
    }
    if (!found.data.empty()) std::memcpy(request.buffer, found.data.data(), found.data.size());
    return Outcome::Done;
  }
}

bool QueueManager::fileSeemsEmpty(const std::string& queue, uint64_t fileCount) {
  std::lock_guard lock(fileEmptyMutex_);
  const auto at = fileEmptyAt_.find(queue);
  return at != fileEmptyAt_.end() && at->second == fileCount;
}

void QueueManager::noteFileEmpty(const std::string& queue, uint64_t fileCount) {
  std::lock_guard lock(fileEmptyMutex_);
  if (fileEmptyAt_.size() >= kMostEmptyQueuesKnown) fileEmptyAt_.clear();
  fileEmptyAt_[queue] = fileCount;
}

Outcome QueueManager::get(const GetRequest& request, MessageRecord& found) {
  shared_->count(SharedState::Operation::Get);
  // A get that takes whatever comes first is woken alone; one that selects
  // or browses is woken with every change of its queue.
  const bool selective =
      request.selection.by != Selection::By::Any || request.mode != GetMode::Take;
  std::optional<QueueWait> waiting;
  std::optional<OwnerWatch::Member> member;
  if (request.deadlineMillis != 0) {
    waiting.emplace(*shared_, request.queue, selective, request.cancellable);
    member.emplace(ownerWatch_, *waiting);
  }
  int64_t deadline = request.deadlineMillis;
  std::optional<int64_t> lastReading;
  for (;;) {
    // A cancelled get takes nothing, whether it has waited yet or not.
    if (request.cancellable && osl::waitsCancelled()) return Outcome::Cancelled;
    if (waiting) waiting->arm();
    Outcome outcome;
    {
      Borrowed db(*this);
      outcome = tryGet(*db, request, found);
    }
    if (outcome != Outcome::NoMessage || !waiting) return outcome;
    const int64_t now = osl::wallClockMillis();
    // A clock set back while the get waits takes the deadline back with
    // it, so that the wait never grows by the step.
    if (lastReading && now < *lastReading && deadline > 0) deadline -= *lastReading - now;
    lastReading = now;
    // A wait without limit sleeps in long slices: the futex takes a
    // timeout, and a slice that runs out only looks again.
    const int64_t left = deadline < 0 ? kEndlessSliceMillis : deadline - now;
    if (left <= 0) return Outcome::NoMessage;
    // A message held by a dead process comes back to the waiting gets too:
    // the death watch sees to it, else one of them looks for one; a
    // recovery wakes the gets of its queues.
    const bool watcher = !deathWatch_->covers() && ownerWatch_.watches(*waiting);
    if (watcher) {
      const int64_t lastCheck = lastOwnerCheck_.load(std::memory_order_relaxed);
      if (now - lastCheck >= kOwnerLookMillis || now < lastCheck) {
        lastOwnerCheck_.store(now, std::memory_order_relaxed);
        if (recoverDeadOwners() > 0) continue;
      }
    }
    const int64_t slice = watcher ? std::min(kOwnerLookMillis, left) : left;
    waiting->sleep(slice, request.pace ? *request.pace : WaiterTable::paceOfGets(),
                   deadline >= 0 && slice >= left);
  }
}

}  // namespace mqs
