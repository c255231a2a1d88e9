#include "queue_manager.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "oslayer/clock.h"
#include "process_identity.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr_location.h"
#include "qmgr_schema.h"

namespace mqs {
namespace {

enum State : int64_t { kVisible = 0, kPutPending = 1, kGotPending = 2 };

// A waiting get looks again at least this often, so a clock moved by a test
// or a missed wake-up costs no more than this.
constexpr int64_t kLongestSleepMillis = 250;

constexpr const char* kColumns =
    "seq, msg_id, correl_id, priority, persistence, expiry, expires_ms, msg_type, format, "
    "format_name, feedback, reply_to, subject_style, subject, put_seconds, put_millis, "
    "backout_count, data";

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::shared_ptr<QueueManager>>& registry() {
  static std::map<std::string, std::shared_ptr<QueueManager>> managers;
  return managers;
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

void copyId(std::span<const uint8_t> from, MessageId& to) {
  to.fill(0);
  std::memcpy(to.data(), from.data(), std::min(from.size(), kIdSize));
}

MessageRecord readRow(const Statement& row, int64_t nowMillis) {
  MessageRecord m;
  m.sequence = row.integer(0);
  copyId(row.blob(1), m.msgId);
  copyId(row.blob(2), m.correlId);
  m.priority = static_cast<int32_t>(row.integer(3));
  m.persistence = static_cast<int32_t>(row.integer(4));
  m.expiry = static_cast<int32_t>(row.integer(5));
  if (!row.isNull(6))  // what is left of its life, in tenths, at least 1
    m.expiry = static_cast<int32_t>(std::max<int64_t>(1, (row.integer(6) - nowMillis + 99) / 100));
  m.msgType = static_cast<int32_t>(row.integer(7));
  m.format = static_cast<int32_t>(row.integer(8));
  m.formatName = row.text(9);
  m.feedback = static_cast<int32_t>(row.integer(10));
  m.replyTo = row.text(11);
  m.subjectStyle = static_cast<uint32_t>(row.integer(12));
  const auto subject = row.blob(13);
  m.subject.assign(subject.begin(), subject.end());
  m.putSeconds = static_cast<int32_t>(row.integer(14));
  m.putMillis = static_cast<int32_t>(row.integer(15));
  m.backoutCount = static_cast<int32_t>(row.integer(16));
  const auto data = row.blob(17);
  m.data.assign(data.begin(), data.end());
  return m;
}

// The search of a get, built from fixed pieces only; every value is bound.
std::string selectText(const GetRequest& request) {
  std::string sql = std::string("SELECT ") + kColumns +
                    " FROM messages WHERE queue_id = ?1 AND state = 0"
                    " AND (expires_ms IS NULL OR expires_ms > ?2)";
  if (request.selection.by == Selection::By::MsgId) sql += " AND msg_id = ?3";
  if (request.selection.by == Selection::By::CorrelId) sql += " AND correl_id = ?3";
  const bool cursorSet = request.cursor && request.cursor->set;
  if (request.mode == GetMode::PeekNext && cursorSet)
    sql += " AND (priority < ?4 OR (priority = ?4 AND seq > ?5))";
  if (request.mode == GetMode::PeekSame || request.mode == GetMode::TakePeeked)
    sql += " AND seq = ?5";
  return sql + " ORDER BY priority DESC, seq LIMIT 1";
}

bool queueId(Database& db, const std::string& queue, int64_t& id) {
  Statement find(db, "SELECT id FROM queues WHERE name = ?1");
  find.bind(1, queue);
  if (!find.step()) return false;
  id = find.integer(0);
  return true;
}

void deleteQueueRows(Database& db, int64_t id) {
  Statement messages(db, "DELETE FROM messages WHERE queue_id = ?1");
  messages.bind(1, id).run();
  Statement queue(db, "DELETE FROM queues WHERE id = ?1");
  queue.bind(1, id).run();
}

}  // namespace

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
    const std::string key = folder + "/" + name;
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
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw QmgrError(PYLRC_TRANSPORT_UNAVAILABLE,
                    "Cannot create queue-manager folder " + folder + ": " + error.message());
  db_ = openQueueManagerFile(folder + "/" + name + ".qmgr", name);
  wake_ = std::make_unique<WakeWord>(folder + "/" + name + ".wake");
}

bool QueueManager::defineQueue(const std::string& queue, const std::string& model) {
  std::lock_guard lock(mutex_);
  Transaction defining(*db_);
  int64_t id = 0;
  if (queueId(*db_, queue, id)) return false;
  const ProcessIdentity self = thisProcess();
  Statement insert(
      *db_,
      "INSERT INTO queues(name, model, dynamic, creator_pid, creator_start, created_ms)"
      " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  insert.bind(1, queue).bind(2, model).bind(3, int64_t{model.empty() ? 0 : 1});
  insert.bind(4, self.pid).bind(5, self.start).bind(6, osl::wallClockMillis()).run();
  defining.commit();
  return true;
}

void QueueManager::dropDynamicQueue(const std::string& queue) {
  std::lock_guard lock(mutex_);
  Transaction dropping(*db_);
  int64_t id = 0;
  if (!queueId(*db_, queue, id)) return;
  deleteQueueRows(*db_, id);
  dropping.commit();
  wake_->signal();
}

bool QueueManager::removeQueue(const std::string& queue) {
  {
    std::lock_guard lock(mutex_);
    Transaction removing(*db_);
    int64_t id = 0;
    if (!queueId(*db_, queue, id)) return false;
    deleteQueueRows(*db_, id);
    removing.commit();
  }
  wake_->signal();  // waiting gets learn that the queue is gone
  return true;
}

Outcome QueueManager::put(const std::string& queue, MessageRecord& message, int64_t unit) {
  const int64_t now = osl::wallClockMillis();
  if (isZero(message.msgId)) message.msgId = newMessageId(now);
  {
    std::lock_guard lock(mutex_);
    Transaction putting(*db_);
    int64_t id = 0;
    if (!queueId(*db_, queue, id)) return Outcome::NoQueue;
    const ProcessIdentity self = thisProcess();
    Statement insert(
        *db_,
        "INSERT INTO messages(queue_id, state, owner_pid, owner_start, owner_unit, msg_id,"
        " correl_id, priority, persistence, expiry, expires_ms, msg_type, format, format_name,"
        " feedback, reply_to, subject_style, subject, put_seconds, put_millis, data)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18,"
        " ?19, ?20, ?21)");
    insert.bind(1, id).bind(2, int64_t{unit ? kPutPending : kVisible});
    if (unit)
      insert.bind(3, self.pid).bind(4, self.start).bind(5, unit);
    else
      insert.bindNull(3).bindNull(4).bindNull(5);
    insert.bind(6, message.msgId).bind(7, message.correlId);
    insert.bind(8, int64_t{message.priority}).bind(9, int64_t{message.persistence});
    insert.bind(10, int64_t{message.expiry});
    if (message.expiry > 0)
      insert.bind(11, now + int64_t{message.expiry} * 100);
    else
      insert.bindNull(11);
    insert.bind(12, int64_t{message.msgType}).bind(13, int64_t{message.format});
    insert.bind(14, message.formatName).bind(15, int64_t{message.feedback});
    insert.bind(16, message.replyTo).bind(17, int64_t{message.subjectStyle});
    insert.bind(18,
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(message.subject.data()),
                                         message.subject.size()));
    insert.bind(19, int64_t{message.putSeconds}).bind(20, int64_t{message.putMillis});
    insert.bind(21, message.data).run();
    message.sequence = sqlite3_last_insert_rowid(db_->get());
    putting.commit();
  }
  if (!unit) wake_->signal();
  return Outcome::Done;
}

Outcome QueueManager::tryGet(const GetRequest& request, MessageRecord& found, bool& changed) {
  std::lock_guard lock(mutex_);
  Transaction getting(*db_);
  int64_t id = 0;
  if (!queueId(*db_, request.queue, id)) return Outcome::NoQueue;
  const int64_t now = osl::wallClockMillis();
  // Expired messages are never delivered: they go before any search.
  Statement expired(*db_,
                    "DELETE FROM messages WHERE queue_id = ?1 AND state = 0"
                    " AND expires_ms IS NOT NULL AND expires_ms <= ?2");
  expired.bind(1, id).bind(2, now).run();
  changed = db_->changes() > 0;

  if ((request.mode == GetMode::PeekSame || request.mode == GetMode::TakePeeked) &&
      !(request.cursor && request.cursor->set)) {
    getting.commit();
    return Outcome::NoMessage;
  }
  const std::string sql = selectText(request);
  Statement select(*db_, sql.c_str());
  select.bind(1, id).bind(2, now);
  if (request.selection.by != Selection::By::Any) select.bind(3, request.selection.id);
  if (request.cursor && request.cursor->set && sql.find("?4") != sql.npos)
    select.bind(4, request.cursor->priority);
  if (request.cursor && request.cursor->set && sql.find("?5") != sql.npos)
    select.bind(5, request.cursor->sequence);
  if (!select.step()) {
    getting.commit();
    return Outcome::NoMessage;
  }
  found = readRow(select, now);
  if (found.data.size() > request.bufferSize) {
    getting.commit();
    return Outcome::TooSmall;
  }
  if (!found.data.empty()) std::memcpy(request.buffer, found.data.data(), found.data.size());
  const bool takes = request.mode == GetMode::Take || request.mode == GetMode::TakePeeked;
  if (!takes && request.cursor) {
    request.cursor->set = true;
    request.cursor->priority = found.priority;
    request.cursor->sequence = found.sequence;
  } else if (request.unit) {
    const ProcessIdentity self = thisProcess();
    Statement take(*db_,
                   "UPDATE messages SET state = 2, owner_pid = ?2, owner_start = ?3,"
                   " owner_unit = ?4 WHERE seq = ?1");
    take.bind(1, found.sequence).bind(2, self.pid).bind(3, self.start).bind(4, request.unit).run();
  } else {
    Statement take(*db_, "DELETE FROM messages WHERE seq = ?1");
    take.bind(1, found.sequence).run();
  }
  getting.commit();
  return Outcome::Done;
}

Outcome QueueManager::get(const GetRequest& request, MessageRecord& found) {
  for (;;) {
    const uint32_t seen = wake_->current();
    bool changed = false;
    const Outcome outcome = tryGet(request, found, changed);
    if (outcome != Outcome::NoMessage || request.deadlineMillis == 0) return outcome;
    int64_t sleep = kLongestSleepMillis;
    if (request.deadlineMillis > 0) {
      const int64_t left = request.deadlineMillis - osl::wallClockMillis();
      if (left <= 0) return Outcome::NoMessage;
      sleep = std::min(sleep, left);
    }
    wake_->wait(seen, sleep);
  }
}

void QueueManager::endUnit(int64_t unit, bool commit) {
  const ProcessIdentity self = thisProcess();
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    Transaction ending(*db_);
    // Commit: puts become visible, gets final. Backout: the reverse, and a
    // returned message counts one more backout.
    Statement puts(*db_, commit ? "UPDATE messages SET state = 0, owner_pid = NULL,"
                                  " owner_start = NULL, owner_unit = NULL"
                                  " WHERE state = 1 AND owner_pid = ?1 AND owner_start = ?2"
                                  " AND owner_unit = ?3"
                                : "DELETE FROM messages WHERE state = 1 AND owner_pid = ?1"
                                  " AND owner_start = ?2 AND owner_unit = ?3");
    puts.bind(1, self.pid).bind(2, self.start).bind(3, unit).run();
    changed = commit && db_->changes() > 0;
    Statement gets(*db_, commit ? "DELETE FROM messages WHERE state = 2 AND owner_pid = ?1"
                                  " AND owner_start = ?2 AND owner_unit = ?3"
                                : "UPDATE messages SET state = 0, owner_pid = NULL,"
                                  " owner_start = NULL, owner_unit = NULL,"
                                  " backout_count = backout_count + 1"
                                  " WHERE state = 2 AND owner_pid = ?1 AND owner_start = ?2"
                                  " AND owner_unit = ?3");
    gets.bind(1, self.pid).bind(2, self.start).bind(3, unit).run();
    changed = changed || (!commit && db_->changes() > 0);
    ending.commit();
  }
  if (changed) wake_->signal();
}

void QueueManager::commit(int64_t unit) { endUnit(unit, true); }
void QueueManager::backout(int64_t unit) { endUnit(unit, false); }

int QueueManager::recoverDeadOwners() {
  int recovered = 0;
  {
    std::lock_guard lock(mutex_);
    // Reading first: most opens find no dead owner and take no write lock.
    std::set<std::pair<int64_t, int64_t>> dead;
    {
      Statement owners(*db_,
                       "SELECT DISTINCT owner_pid, owner_start FROM messages WHERE state != 0"
                       " UNION SELECT DISTINCT creator_pid, creator_start FROM queues"
                       " WHERE dynamic = 1");
      while (owners.step())
        if (!processAlive(ProcessIdentity{owners.integer(0), owners.integer(1)}))
          dead.emplace(owners.integer(0), owners.integer(1));
    }
    if (dead.empty()) return 0;
    Transaction recovering(*db_);
    for (const auto& [pid, start] : dead) recovered += backOutOwner(pid, start);
    recovering.commit();
  }
  if (recovered) wake_->signal();
  return recovered;
}

int QueueManager::backOutOwner(int64_t pid, int64_t start) {
  Statement puts(*db_,
                 "DELETE FROM messages WHERE state = 1 AND owner_pid = ?1 AND owner_start = ?2");
  puts.bind(1, pid).bind(2, start).run();
  int changed = db_->changes();
  Statement gets(*db_,
                 "UPDATE messages SET state = 0, owner_pid = NULL, owner_start = NULL,"
                 " owner_unit = NULL, backout_count = backout_count + 1"
                 " WHERE state = 2 AND owner_pid = ?1 AND owner_start = ?2");
  gets.bind(1, pid).bind(2, start).run();
  changed += db_->changes();
  Statement dynamic(*db_,
                    "SELECT id FROM queues WHERE dynamic = 1 AND creator_pid = ?1"
                    " AND creator_start = ?2");
  dynamic.bind(1, pid).bind(2, start);
  std::vector<int64_t> ids;
  while (dynamic.step()) ids.push_back(dynamic.integer(0));
  for (int64_t id : ids) deleteQueueRows(*db_, id);
  return changed;
}

}  // namespace mqs
