#include "qmgr/queue_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "file_store/message_check.h"
#include "file_store/qmgr_location.h"
#include "file_store/qmgr_schema.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/queue_manager_steps.h"
#include "shared/crash_point.h"
#include "shared/process_identity.h"

namespace mqs {
namespace {

// A waiting get also looks for dead owners this often, and sees a clock
// moved by a test no later than this.
constexpr int64_t kLongestSleepMillis = 250;
// Expired messages are left out of every search; they are deleted at most
// this often.
constexpr int64_t kExpirySweepMillis = 1000;
// A get's look passes over the messages others hold in the shared table, so
// a unit holds only this many there; its further gets are marked in the
// file, which the look's index skips.
constexpr size_t kHeldPerUnit = 64;
// Queues whose file share a process remembers as empty (reply queues come
// and go).
constexpr size_t kMostEmptyQueuesKnown = 1024;

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::shared_ptr<QueueManager>>& registry() {
  static std::map<std::string, std::shared_ptr<QueueManager>> managers;
  return managers;
}

void makeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw QmgrError(PYLRC_TRANSPORT_UNAVAILABLE,
                    "Cannot create queue-manager folder " + folder + ": " + error.message());
}

// The file of a queue manager with every link and "." or ".." resolved: a
// process keeps one instance per file however the folder is spelled
// (closing a second descriptor of the file would drop the first one's
// POSIX locks).
std::string realFilePath(const std::string& folder, const std::string& name) {
  makeFolder(folder);
  std::error_code error;
  const std::filesystem::path real =
      std::filesystem::weakly_canonical(std::filesystem::path(folder) / (name + ".qmgr"), error);
  if (error)
    throw QmgrError(PYLRC_TRANSPORT_UNAVAILABLE,
                    "Cannot resolve queue-manager folder " + folder + ": " + error.message());
  return real.string();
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

// The search of a get, built from fixed pieces only; every value is bound.
// One read answers both questions: its first row is the first message,
// with its queue's id last; when there is none, a row of NULLs but the
// queue's id (NULL when the queue is gone).
constexpr int kQueueIdColumn = 19;
constexpr const char* kNoMessageRow =
    " UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
    " NULL, NULL, NULL, NULL, NULL, NULL, NULL, (SELECT id FROM queues WHERE name = ?1)";
std::string selectText(const GetRequest& request) {
  std::string sql = std::string("SELECT * FROM (SELECT ") + kMessageColumns +
                    ", queue_id FROM messages"
                    " WHERE queue_id = (SELECT id FROM queues WHERE name = ?1) AND state = 0"
                    " AND (expires_ms IS NULL OR expires_ms > ?2) AND NOT is_held(seq)";
  if (request.selection.by == Selection::By::MsgId) sql += " AND msg_id = ?3";
  if (request.selection.by == Selection::By::CorrelId) sql += " AND correl_id = ?3";
  const bool cursorSet = request.cursor && request.cursor->set;
  if (request.mode == GetMode::PeekNext && cursorSet)
    sql += " AND (priority < ?4 OR (priority = ?4 AND seq > ?5))";
  if (request.mode == GetMode::PeekSame || request.mode == GetMode::TakePeeked)
    sql += " AND seq = ?5";
  return sql + " ORDER BY priority DESC, seq LIMIT 1)" + kNoMessageRow;
}

// is_held(seq) in SQL: whether a get of some process holds the message in
// the shared table (a hint; the take decides under the table's lock).
void isHeld(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* shared = static_cast<const SharedState*>(sqlite3_user_data(context));
  sqlite3_result_int(context, shared->seemsHeld(sqlite3_value_int64(arguments[0])) ? 1 : 0);
}

void knowHeldMessages(Database& db, const SharedState& shared) {
  if (sqlite3_create_function_v2(db.get(), "is_held", 1, SQLITE_UTF8,
                                 const_cast<SharedState*>(&shared), isHeld, nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
    db.fail("create function is_held");
}

// PYLMQS_MEMORY_MB: the room for non-persistent messages in memory, in
// megabytes (0: they go to the file as persistent ones do).
constexpr uint64_t kDefaultMemoryMegabytes = 16;
constexpr uint64_t kMostMemoryMegabytes = 4096;
uint64_t memoryBytes() {
  const char* text = std::getenv("PYLMQS_MEMORY_MB");
  uint64_t megabytes = kDefaultMemoryMegabytes;
  if (text && *text) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno == 0 && *end == '\0' && text[0] != '-')
      megabytes = std::min<uint64_t>(value, kMostMemoryMegabytes);
  }
  return megabytes << 20;
}

// The highest arrival number the file has given: arrival numbers of both
// stores continue after it.
int64_t lastStoredSequence(Database& db) {
  return db.integer(
      "SELECT max(coalesce((SELECT max(seq) FROM messages), 0),"
      " coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'messages'), 0))");
}

// The key of a unit's commit token in qmgr_info: "unit PID START UNIT".
std::string tokenKeyPrefix(int64_t pid, int64_t start) {
  return "unit " + std::to_string(pid) + " " + std::to_string(start) + " ";
}

}  // namespace

std::string tokenKey(const UnitOwner& owner) {
  return tokenKeyPrefix(owner.pid, owner.start) + std::to_string(owner.unit);
}

UnitOwner ownerOf(int64_t unit) {
  const ProcessIdentity self = thisProcess();
  return {self.pid, self.start, unit};
}

QmgrError damagedError(const std::string& path, const MessageRecord& found,
                       const std::string& why) {
  return QmgrError(PYLRC_TRANSPORT_FAILURE,
                   "Message " + std::to_string(found.sequence) + " (identifier " +
                       idText(found.msgId) + ") in queue manager file " + path +
                       " is damaged: " + why + "; it is kept aside and not delivered");
}

std::unique_ptr<Database> QueueManager::borrow() {
  {
    std::lock_guard lock(poolMutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Database> db = std::move(idle_.back());
      idle_.pop_back();
      return db;
    }
  }
  // The file was checked when the first connection opened it.
  std::unique_ptr<Database> db = connectQueueManagerFile(path_);
  checkpointer_->watch(db->get());
  knowHeldMessages(*db, *shared_);
  return db;
}

void QueueManager::giveBack(std::unique_ptr<Database> db) {
  // A statement left open (a failed call) would hold a read snapshot.
  sqlite3_stmt* open = nullptr;
  while ((open = sqlite3_next_stmt(db->get(), open)) != nullptr) sqlite3_reset(open);
  std::lock_guard lock(poolMutex_);
  idle_.push_back(std::move(db));
}

bool isZero(const MessageId& id) {
  return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

std::shared_ptr<QueueManager> QueueManager::open(const std::string& name) {
  if (!validQueueManagerName(name))
    throw QmgrError(PYLRC_INVALID_QNAME, "Invalid queue manager name [" + name + "]");
  const std::string folder = queueManagerFolder();
  std::shared_ptr<QueueManager> manager;
  {
    std::lock_guard lock(registryMutex());
    auto& managers = registry();
    const std::string key = realFilePath(folder, name);
    if (auto found = managers.find(key); found != managers.end()) {
      manager = found->second;
    } else {
      manager = std::make_shared<QueueManager>(folder, name);
      managers.emplace(key, manager);
    }
  }
  // Every open looks for units of processes that have died since.
  manager->recoverDeadOwners();
  return manager;
}

std::vector<std::shared_ptr<QueueManager>> QueueManager::allOpen() {
  std::lock_guard lock(registryMutex());
  std::vector<std::shared_ptr<QueueManager>> all;
  for (auto& [name, manager] : registry()) all.push_back(manager);
  return all;
}

QueueManager::QueueManager(const std::string& folder, const std::string& name) : name_(name) {
  makeFolder(folder);
  path_ = folder + "/" + name + ".qmgr";
  shared_ = std::make_unique<SharedState>(folder + "/" + name + ".sync");
  checkpointer_ = std::make_unique<LogCheckpointer>(path_, *shared_);
  // The file is checked (or made) now, once, before this process holds it.
  std::unique_ptr<Database> first = openQueueManagerFile(path_, name_);
  checkpointer_->watch(first->get());
  knowHeldMessages(*first, *shared_);
  const uint64_t room = memoryBytes();
  memoryRoom_ = room > 0;
  memory_ = std::make_unique<MemoryStore>(folder + "/" + name + ".mem", room,
                                          [&first] { return lastStoredSequence(*first); });
  giveBack(std::move(first));
  walPath_ = path_ + "-wal";
}

QueueManager::~QueueManager() {
  if (walFd_ >= 0) close(walFd_);
}

// Commits are written to the log without waiting; a commit that must be
// durable waits here for a flush of the log, which one caller makes for
// every commit written before it (of all processes).
void QueueManager::waitForDisk(uint64_t commit) {
  if (commit == 0) return;
  shared_->flushThrough(commit, [this] {
    std::lock_guard lock(walMutex_);
    if (walFd_ < 0) walFd_ = ::open(walPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (walFd_ < 0 || fdatasync(walFd_) != 0)
      throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                      "Cannot flush the log " + walPath_ + ": " + std::strerror(errno));
  });
}

namespace {

bool queueId(Database& db, const std::string& queue, int64_t& id) {
  auto find = db.prepared("SELECT id FROM queues WHERE name = ?1");
  find->bind(1, queue);
  if (!find->step()) return false;
  id = find->integer(0);
  return true;
}

}  // namespace

bool QueueManager::hasQueue(const std::string& queue) {
  Borrowed db(*this);
  int64_t id = 0;
  return queueId(*db, queue, id);
}

bool QueueManager::defineQueue(const std::string& queue, const std::string& model) {
  uint64_t durable = 0;
  {
    Borrowed db(*this);
    int64_t id = 0;
    if (queueId(*db, queue, id)) return false;
    Writing defining(*this, *db);
    if (queueId(*db, queue, id)) return false;
    const ProcessIdentity self = thisProcess();
    auto insert = db->prepared(
        "INSERT INTO queues(name, model, dynamic, creator_pid, creator_start, created_ms)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    insert->bind(1, queue).bind(2, model).bind(3, int64_t{model.empty() ? 0 : 1});
    insert->bind(4, self.pid).bind(5, self.start).bind(6, osl::wallClockMillis()).run();
    // Messages left in memory under a number a deleted queue had (its
    // owner died between the two deletes) are not this queue's.
    MemoryAccess(*memory_).removeQueue(sqlite3_last_insert_rowid(db->get()));
    durable = defining.commit(model.empty());
  }
  waitForDisk(durable);
  return true;
}

namespace {

void deleteQueueRows(Database& db, int64_t id) {
  db.prepared("DELETE FROM messages WHERE queue_id = ?1")->bind(1, id).run();
  db.prepared("DELETE FROM queues WHERE id = ?1")->bind(1, id).run();
}

}  // namespace

void QueueManager::dropDynamicQueue(const std::string& queue) {
  {
    Borrowed db(*this);
    Writing dropping(*this, *db);
    int64_t id = 0;
    if (!queueId(*db, queue, id)) return;
    deleteQueueRows(*db, id);
    dropping.commit(false);
    MemoryAccess(*memory_).removeQueue(id);
  }
  shared_->noteQueueDrop();
  shared_->signal(queue, SharedState::kEveryWaiter);
}

bool QueueManager::removeQueue(const std::string& queue) {
  uint64_t durable = 0;
  {
    Borrowed db(*this);
    Writing removing(*this, *db);
    int64_t id = 0;
    if (!queueId(*db, queue, id)) return false;
    deleteQueueRows(*db, id);
    durable = removing.commit(true);
    MemoryAccess(*memory_).removeQueue(id);
  }
  shared_->noteQueueDrop();
  waitForDisk(durable);
  shared_->signal(queue, SharedState::kEveryWaiter);  // waiting gets learn that it is gone
  return true;
}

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

Outcome QueueManager::put(const std::string& queue, MessageRecord& message, int64_t unit) {
  const int64_t now = osl::wallClockMillis();
  if (isZero(message.msgId)) message.msgId = newMessageId(now);
  message.expiresMillis = message.expiry > 0 ? now + int64_t{message.expiry} * 100 : 0;
  message.checksum = messageChecksum(message);
  uint64_t durable = 0;
  {
    Borrowed db(*this);
    int64_t id = 0;
    if (unit) {  // written at commit, with the rest of the unit
      if (!knownQueue(*db, queue, id)) return Outcome::NoQueue;
      // The caller reads only the identifiers back: the data moves.
      std::lock_guard lock(unitsMutex_);
      units_[unit].puts.emplace_back(queue, std::move(message));
      return Outcome::Done;
    }
    if (!message.persistent() && memoryRoom_) {
      if (!knownQueue(*db, queue, id)) return Outcome::NoQueue;
      if (putInMemory(id, queue, message)) return Outcome::Done;
    }
    Writing putting(*this, *db);
    if (!queueId(*db, queue, id)) return Outcome::NoQueue;
    message.sequence = memory_->nextSequence();
    insertMessage(*db, id, message);
    durable = putting.commit(message.persistent());
  }
  fileChanged(queue);
  waitForDisk(durable);
  shared_->signal(queue, 1);
  return Outcome::Done;
}

bool QueueManager::knownQueue(Database& db, const std::string& queue, int64_t& id) {
  const uint64_t drops = shared_->queueDrops();  // before the read
  {
    std::lock_guard lock(queueIdsMutex_);
    if (queueIdsDrops_ != drops) {
      queueIds_.clear();
      queueIdsDrops_ = drops;
    } else if (auto known = queueIds_.find(queue); known != queueIds_.end()) {
      id = known->second;
      return true;
    }
  }
  if (!queueId(db, queue, id)) return false;
  std::lock_guard lock(queueIdsMutex_);
  if (queueIdsDrops_ == drops) queueIds_[queue] = id;
  return true;
}

void QueueManager::deleteExpired(Database& db, int64_t queueId, int64_t now) {
  const int64_t last = lastExpirySweep_.load(std::memory_order_relaxed);
  if (now - last < kExpirySweepMillis && now >= last) return;
  lastExpirySweep_.store(now, std::memory_order_relaxed);
  db.prepared(
        "DELETE FROM messages WHERE queue_id = ?1 AND state = 0"
        " AND expires_ms IS NOT NULL AND expires_ms <= ?2 AND NOT is_held(seq)")
      ->bind(1, queueId)
      .bind(2, now)
      .run();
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

void QueueManager::keepAside(Database& db, int64_t sequence, const std::string& why,
                             const MessageRecord& found) {
  {
    Writing keeping(*this, db);
    db.prepared("UPDATE messages SET state = 3 WHERE seq = ?1 AND state = 0")
        ->bind(1, sequence)
        .run();
    keeping.commit(false);
  }
  MessageRecord kept = found;
  kept.sequence = sequence;
  throw damagedError(db.path(), kept, why);
}

std::vector<DamagedMessage> QueueManager::damagedMessages() {
  Borrowed db(*this);
  std::vector<DamagedMessage> found;
  auto rows = db->prepared(
      "SELECT m.seq, q.name, m.msg_id, length(m.data) FROM messages m"
      " LEFT JOIN queues q ON q.id = m.queue_id WHERE m.state = 3 ORDER BY m.seq");
  while (rows->step()) {
    // Only what can be read is shown: the columns of a damaged row are
    // untrusted like any other.
    DamagedMessage message;
    message.sequence = rows->integer(0);
    if (rows->type(1) == SQLITE_TEXT) message.queue = rows->text(1);
    const std::span<const uint8_t> id =
        rows->type(2) == SQLITE_BLOB ? rows->blob(2) : std::span<const uint8_t>();
    if (id.size() == kIdSize) {
      MessageId copy{};
      std::copy(id.begin(), id.end(), copy.begin());
      message.msgIdText = idText(copy);
    } else {
      message.msgIdText = "?";
    }
    if (rows->type(3) == SQLITE_INTEGER) message.dataBytes = rows->integer(3);
    found.push_back(std::move(message));
  }
  return found;
}

int QueueManager::removeDamaged(int64_t sequence) {
  Borrowed db(*this);
  Writing removing(*this, *db);
  if (sequence == 0)
    db->prepared("DELETE FROM messages WHERE state = 3")->run();
  else
    db->prepared("DELETE FROM messages WHERE state = 3 AND seq = ?1")->bind(1, sequence).run();
  const int removed = db->changes();
  removing.commit(false);
  return removed;
}

QueueManager::Hold QueueManager::hold(Database& db, const GetRequest& request,
                                      const MessageRecord& found, int64_t queueId, uint64_t seen) {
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
  uint64_t durable = 0;
  return takeInFile(db, request, found, queueId, durable) ? Hold::InFile : Hold::Lost;
}

bool QueueManager::takeInFile(Database& db, const GetRequest& request, const MessageRecord& found,
                              int64_t queueId, uint64_t& durable) {
  const int64_t sequence = found.sequence;
  Writing taking(*this, db);
  Claims claims(*shared_);
  if (claims.table().held(sequence) || !claim(db, request, sequence, found.backoutCount))
    return false;
  deleteExpired(db, queueId, osl::wallClockMillis());
  durable = taking.commit(!request.unit && found.persistent());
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

Outcome QueueManager::tryGet(Database& db, const GetRequest& request, MessageRecord& found,
                             uint64_t& durable) {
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
    bool good = false;
    bool inFile = false;
    {
      // A read only: a get that finds nothing writes nothing.
      const std::string sql = selectText(request);
      auto select = db.prepared(sql);
      select->bind(1, request.queue).bind(2, now);
      if (request.selection.by != Selection::By::Any) select->bind(3, request.selection.id);
      if (request.cursor && request.cursor->set && sql.find("?4") != sql.npos)
        select->bind(4, request.cursor->priority);
      if (request.cursor && request.cursor->set && sql.find("?5") != sql.npos)
        select->bind(5, request.cursor->sequence);
      if (!select->step() || select->type(kQueueIdColumn) != SQLITE_INTEGER)
        return Outcome::NoQueue;
      id = select->integer(kQueueIdColumn);
      inFile = select->type(0) != SQLITE_NULL;
      if (inFile) {
        sequence = select->integer(0);
        found = MessageRecord{};
        good = readMessageRow(*select, found, why, true);
      }
    }
    if (inFile && !good) keepAside(db, sequence, why, found);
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
    if (found.data.size() > request.bufferSize) return Outcome::TooSmall;
    if (!takes(request.mode)) {
      markBrowsed(request.cursor, found);
    } else if (!request.unit) {
      // Outside a unit the get is its delete, lasting now.
      if (!takeInFile(db, request, found, id, durable)) continue;
    } else {
      // Final at commit, which deletes it with the rest of the unit.
      const Hold held = hold(db, request, found, id, seen);
      if (held == Hold::Lost) continue;  // another taker was first: look again
      std::lock_guard lock(unitsMutex_);
      units_[request.unit].gets.push_back(
          {sequence, request.queue, found.persistent(), held == Hold::InTable});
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
  // A get that takes whatever comes first is woken alone; one that selects
  // or browses is woken with every change of its queue.
  const bool selective =
      request.selection.by != Selection::By::Any || request.mode != GetMode::Take;
  std::optional<QueueWait> waiting;
  if (request.deadlineMillis != 0) waiting.emplace(*shared_, request.queue, selective);
  for (;;) {
    if (waiting) waiting->arm();
    uint64_t durable = 0;
    Outcome outcome;
    {
      Borrowed db(*this);
      outcome = tryGet(*db, request, found, durable);
    }
    waitForDisk(durable);
    if (outcome != Outcome::NoMessage || !waiting) return outcome;
    const int64_t now = osl::wallClockMillis();
    const int64_t left = request.deadlineMillis - now;
    if (left <= 0) return Outcome::NoMessage;
    // A message held by a dead process comes back to this waiting get too.
    const int64_t lastCheck = lastOwnerCheck_.load(std::memory_order_relaxed);
    if (now - lastCheck >= kLongestSleepMillis || now < lastCheck) {
      lastOwnerCheck_.store(now, std::memory_order_relaxed);
      if (recoverDeadOwners() > 0) continue;
    }
    waiting->sleep(std::min(kLongestSleepMillis, left));
  }
}

uint64_t QueueManager::commitInFile(Database& db, int64_t unitId, const Unit& unit,
                                    const std::vector<bool>& putInMemory, bool prepared,
                                    uint64_t token, std::map<std::string, uint32_t>& changed) {
  bool persistent = false;
  Writing ending(*this, db);
  std::set<std::string> gotFrom;
  for (const PendingGet& got : unit.gets) {
    if (got.inMemory) continue;
    db.prepared("DELETE FROM messages WHERE seq = ?1 AND state = ?2")
        ->bind(1, got.sequence)
        .bind(2, int64_t{got.inTable ? kVisible : kGotPending})
        .run();
    persistent = persistent || got.persistent;
    gotFrom.insert(got.queue);
  }
  const int64_t now = osl::wallClockMillis();
  for (const std::string& queue : gotFrom) {
    int64_t id = 0;
    if (queueId(db, queue, id)) deleteExpired(db, id, now);
  }
  for (size_t i = 0; i < unit.puts.size(); ++i) {
    if (putInMemory[i]) continue;
    const auto& [queue, message] = unit.puts[i];
    int64_t id = 0;
    // Nothing of the unit is written (the transaction rolls back) and the
    // unit stays, for the application to back out.
    if (!queueId(db, queue, id))
      throw QmgrError(PYLRC_Q_DELETED, "Commit failed: queue [" + queue +
                                           "] was deleted before the put to it was committed");
    insertMessage(db, id, message);
    persistent = persistent || message.persistent();
    ++changed[queue];
  }
  // What decides the unit's share in memory, should this process die
  // before it ends that share.
  if (prepared)
    db.prepared("INSERT OR REPLACE INTO qmgr_info(key, value) VALUES(?1, ?2)")
        ->bind(1, tokenKey(ownerOf(unitId)))
        .bind(2, std::to_string(token))
        .run();
  const uint64_t durable = ending.commit(persistent);
  for (const auto& [queue, messages] : changed) fileChanged(queue);
  return durable;
}

void QueueManager::commit(int64_t unitId) {
  uint64_t durable = 0;
  std::map<std::string, uint32_t> changed;  // queue: messages put
  bool found = false;
  Unit unit = takeUnit(unitId, found);
  if (!found) return;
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
    // Arrival numbers in the order of the puts, whichever store takes them.
    std::vector<int64_t> ids(unit.puts.size(), -1);
    for (size_t i = 0; i < unit.puts.size(); ++i)
      if (memoryRoom_ && !unit.puts[i].second.persistent())
        knownQueue(*db, unit.puts[i].first, ids[i]);
    {
      MemoryAccess memory(*memory_);
      for (size_t i = 0; i < unit.puts.size(); ++i) {
        MessageRecord& message = unit.puts[i].second;
        message.sequence = memory_->nextSequence();
        putInMemory[i] = ids[i] >= 0 && memory.add(ids[i], message, &owner) >= 0;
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
      durable = commitInFile(*db, unitId, unit, putInMemory, inMemory, token, changed);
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
  waitForDisk(durable);
  for (const auto& [queue, messages] : changed) shared_->signal(queue, messages);
}

void QueueManager::backout(int64_t unitId) {
  std::map<std::string, uint32_t> changed;  // queue: messages returned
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
    Borrowed db(*this);
    Writing ending(*this, *db);
    for (const PendingGet& got : unit.gets) {
      db->prepared(
            "UPDATE messages SET state = 0, owner_pid = NULL, owner_start = NULL,"
            " owner_unit = NULL, backout_count = backout_count + 1"
            " WHERE seq = ?1 AND state = ?2")
          ->bind(1, got.sequence)
          .bind(2, int64_t{got.inTable ? kVisible : kGotPending})
          .run();
    }
    ending.commit(false);
    // A look that read the old backout count reads again.
    releaseHeld(unit.gets, true);
  }
  for (const auto& [queue, messages] : changed) {
    fileChanged(queue);
    shared_->signal(queue, messages);
  }
}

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
  for (int64_t id : ids) deleteQueueRows(db, id);
  dropped.insert(dropped.end(), ids.begin(), ids.end());
  return changed + static_cast<int>(ids.size());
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
    recovering.commit(false);
  }
  {
    MemoryAccess memory(*memory_);
    for (int64_t id : dropped) memory.removeQueue(id);
  }
  shared_->noteQueueDrop();  // their dynamic queues may have gone
  for (const std::string& queue : touched) {
    fileChanged(queue);
    shared_->signal(queue, SharedState::kEveryWaiter);
  }
  return recovered;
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
  kept = std::move(unit);
}

}  // namespace mqs
