#include "qmgr/queue_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "file_store/qmgr_location.h"
#include "file_store/qmgr_schema.h"
#include "oslayer/c_locale.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/queue_manager_steps.h"
#include "shared/process_identity.h"

namespace mqs {

namespace {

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

}  // namespace

// The key of a unit's commit token in qmgr_info: "unit PID START UNIT".
std::string tokenKeyPrefix(int64_t pid, int64_t start) {
  return "unit " + std::to_string(pid) + " " + std::to_string(start) + " ";
}

std::string tokenKey(const UnitOwner& owner) {
  return tokenKeyPrefix(owner.pid, owner.start) + std::to_string(owner.unit);
}

UnitOwner ownerOf(int64_t unit) {
  const ProcessIdentity self = thisProcess();
  return {self.pid, self.start, unit};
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
  // A statement left open (a failed call) would hold a read snapshot. The
  // others were reset when their call ended: a reset of every one of them
  // on every call cost more than the lookup of its statements.
  sqlite3_stmt* open = nullptr;
  while ((open = sqlite3_next_stmt(db->get(), open)) != nullptr)
    if (sqlite3_stmt_busy(open)) sqlite3_reset(open);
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
  deathWatch_ = std::make_unique<DeathWatch>(*shared_, [this] {
    try {
      recoverDeadOwners();
      return true;
    } catch (...) {
      return false;  // tried again by the watch
    }
  });
}

QueueManager::~QueueManager() {
  deathWatch_.reset();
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
                      "Cannot flush the log " + walPath_ + ": " + osl::cStrerror(errno));
  });
}

bool queueId(Database& db, const std::string& queue, int64_t& id) {
  auto find = db.prepared("SELECT id FROM queues WHERE name = ?1");
  find->bind(1, queue);
  if (!find->step()) return false;
  id = find->integer(0);
  return true;
}

bool QueueManager::hasQueue(const std::string& queue) {
  Borrowed db(*this);
  int64_t id = 0;
  return queueId(*db, queue, id);
}

bool QueueManager::defineQueue(const std::string& queue, const std::string& model, bool temporary) {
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
    insert->bind(1, queue).bind(2, model).bind(3, int64_t{temporary ? 1 : 0});
    insert->bind(4, self.pid).bind(5, self.start).bind(6, osl::wallClockMillis()).run();
    // Messages left in memory under a number a deleted queue had (its
    // owner died between the two deletes) are not this queue's.
    MemoryAccess(*memory_).removeQueue(sqlite3_last_insert_rowid(db->get()));
    durable = defining.commit(!temporary);
  }
  waitForDisk(durable);
  return true;
}

bool deleteQueueRows(Database& db, int64_t id) {
  // The index gives the queue: only rows (t, by their number) that say the
  // same go, and an entry left over names another queue's row or none.
  db.prepared(
        "DELETE FROM messages WHERE seq IN (SELECT m.seq FROM messages AS m CROSS JOIN"
        " messages AS t ON t.seq = m.seq WHERE m.queue_id = ?1 AND +t.queue_id = ?1)")
      ->bind(1, id)
      .run();
  if (db.prepared("SELECT 1 FROM messages WHERE queue_id = ?1")->bind(1, id).step())
    db.exec("REINDEX messages");
  db.prepared("DELETE FROM queues WHERE id = ?1")->bind(1, id).run();
  return db.changes() == 1;
}

void QueueManager::dropDynamicQueue(const std::string& queue) {
  {
    Borrowed db(*this);
    Writing dropping(*this, *db);
    int64_t id = 0;
    if (!queueId(*db, queue, id)) return;
    deleteQueueRows(*db, id);
    dropping.dropsQueues();
    dropping.commit(false);
    MemoryAccess(*memory_).removeQueue(id);
  }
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
    removing.dropsQueues();
    durable = removing.commit(true);
    MemoryAccess(*memory_).removeQueue(id);
  }
  waitForDisk(durable);
  shared_->signal(queue, SharedState::kEveryWaiter);  // waiting gets learn that it is gone
  return true;
}

bool QueueManager::queueIdWriting(Database& db, const std::string& queue, int64_t known,
                                  uint64_t drops, int64_t& id) {
  if (known >= 0 && shared_->queueDrops() == drops) {
    id = known;
    return true;
  }
  return queueId(db, queue, id);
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

}  // namespace mqs
