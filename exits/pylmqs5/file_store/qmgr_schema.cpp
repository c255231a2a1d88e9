#include "file_store/qmgr_schema.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "file_store/message_check.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqs {
namespace {

constexpr int kBusyMillis = 30000;
constexpr int kBusyPauseMicros = 250;

// Another process holds the write lock for a few milliseconds at most:
// short pauses instead of SQLite's growing sleeps keep a round trip quick.
int retryWhileBusy(void*, int attempts) {
  if (int64_t{attempts} * kBusyPauseMicros >= int64_t{kBusyMillis} * 1000) return 0;
  usleep(kBusyPauseMicros);
  return 1;
}

void waitWhileBusy(Database& db) { sqlite3_busy_handler(db.get(), retryWhileBusy, nullptr); }

// The log is flushed by the queue manager when a commit must be durable
// (and by SQLite around checkpoints), not on every commit.
void flushOnlyWhenAsked(Database& db) { db.exec("PRAGMA synchronous = NORMAL"); }

// SQLite as Debian builds it zeroes every page a delete frees, so a taken
// message's overflow pages went to the log once more, as zeros (some three
// frames of sixty a file sent, at the receiver). FAST still clears deleted
// rows out of the pages that stay in use and leaves freed pages as they
// are: the log holds the same bytes until it starts again, and the file is
// its owner's alone.
void clearDeletedRowsWithoutMoreWrites(Database& db) { db.exec("PRAGMA secure_delete = FAST"); }

// What every connection sets for itself; nothing of it is kept in the file.
void setUpConnection(Database& db) {
  flushOnlyWhenAsked(db);
  clearDeletedRowsWithoutMoreWrites(db);
}

// Another process may hold the file while this one asks for the log mode:
// SQLite reports that at once instead of calling the busy handler, so the
// request is retried here for as long as a busy wait would last.
void useWriteAheadLog(Database& db) {
  for (int attempt = 0;; ++attempt) {
    const int rc = sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    const int primary = rc & 0xff;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || !retryWhileBusy(nullptr, attempt))
      db.fail("PRAGMA journal_mode = WAL");
  }
}

// Schema version 2. messages.state: 0 visible, 1 put in an open unit of
// work (files of version 1 only), 2 got in an open unit of work, 3 damaged
// and kept aside; owner_* name the unit; checksum covers header and data.
constexpr const char* kSchema = R"sql(
CREATE TABLE qmgr_info(
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL);
CREATE TABLE queues(
  id            INTEGER PRIMARY KEY,
  name          TEXT NOT NULL UNIQUE,
  model         TEXT NOT NULL DEFAULT '',
  dynamic       INTEGER NOT NULL DEFAULT 0,
  creator_pid   INTEGER,
  creator_start INTEGER,
  created_ms    INTEGER NOT NULL);
CREATE TABLE messages(
  seq           INTEGER PRIMARY KEY AUTOINCREMENT,
  queue_id      INTEGER NOT NULL,
  state         INTEGER NOT NULL,
  owner_pid     INTEGER,
  owner_start   INTEGER,
  owner_unit    INTEGER,
  msg_id        BLOB NOT NULL,
  correl_id     BLOB NOT NULL,
  priority      INTEGER NOT NULL,
  persistence   INTEGER NOT NULL,
  expiry        INTEGER NOT NULL,
  expires_ms    INTEGER,
  msg_type      INTEGER NOT NULL,
  format        INTEGER NOT NULL,
  format_name   TEXT NOT NULL,
  feedback      INTEGER NOT NULL,
  reply_to      TEXT NOT NULL,
  subject_style INTEGER NOT NULL,
  subject       BLOB NOT NULL,
  put_seconds   INTEGER NOT NULL,
  put_millis    INTEGER NOT NULL,
  backout_count INTEGER NOT NULL DEFAULT 0,
  data          BLOB NOT NULL,
  checksum      INTEGER);
CREATE INDEX messages_order ON messages(queue_id, state, priority DESC, seq);
CREATE INDEX messages_pending ON messages(owner_pid, owner_start, owner_unit) WHERE state != 0;
)sql";

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                  "Queue manager file " + path + " refused: " + why + "; it is left as it is");
}

bool looksLikeSqlite(const std::string& path) {
  static const char kHeader[16] = "SQLite format 3";  // and its NUL
  char header[16] = {};
  std::ifstream file(path, std::ios::binary);
  return file.read(header, sizeof header) && std::memcmp(header, kHeader, sizeof header) == 0;
}

// Throws unless the open database is ours or a fresh one without tables.
// Returns true when the schema is there.
bool checkOwnership(Database& db, const std::string& path, const std::string& qmgr) {
  const int64_t application = db.integer("PRAGMA application_id");
  if (application == 0) {
    if (db.integer("SELECT count(*) FROM sqlite_master") != 0)
      refuse(path, "it is an SQLite file of another application");
    return false;
  }
  if (application != kApplicationId) refuse(path, "it is an SQLite file of another application");
  const int64_t version = db.integer("PRAGMA user_version");
  if (version > kSchemaVersion || version < 1)
    refuse(path, "its schema version " + std::to_string(version) + " is not known");
  Statement owner(db, "SELECT value FROM qmgr_info WHERE key = 'name'");
  if (!owner.step() || owner.text(0) != qmgr) refuse(path, "it belongs to another queue manager");
  return true;
}

void createSchema(Database& db, const std::string& qmgr) {
  db.exec(kSchema);
  Statement name(db, "INSERT INTO qmgr_info(key, value) VALUES('name', ?1)");
  name.bind(1, qmgr).run();
  db.exec("PRAGMA application_id = 1347244341");  // kApplicationId
  db.exec("PRAGMA user_version = 2");             // kSchemaVersion
}

}  // namespace

static_assert(kApplicationId == 1347244341 && kSchemaVersion == 2);

namespace {

// Version 1 to 2: every message gets its checksum; one that cannot be read
// is kept aside.
void addChecksums(Database& db) {
  db.exec("ALTER TABLE messages ADD COLUMN checksum INTEGER");
  std::vector<std::pair<int64_t, int64_t>> sums;  // seq, checksum or -1
  {
    Statement rows(db, withMessageColumns("SELECT ", " FROM messages").c_str());
    while (rows.step()) {
      MessageRecord message;
      std::string why;
      const bool good = readMessageRow(rows, message, why, false);
      sums.emplace_back(rows.integer(0), good ? int64_t{messageChecksum(message)} : -1);
    }
  }
  Statement sum(db, "UPDATE messages SET checksum = ?2 WHERE seq = ?1");
  Statement aside(db, "UPDATE messages SET state = 3 WHERE seq = ?1");
  for (const auto& [seq, checksum] : sums) {
    if (checksum >= 0) {
      sum.bind(1, seq).bind(2, checksum).run();
      sum.reset();
    } else {
      aside.bind(1, seq).run();
      aside.reset();
    }
  }
  db.exec("PRAGMA user_version = 2");
}

}  // namespace

std::unique_ptr<Database> openQueueManagerFile(const std::string& path, const std::string& qmgr) {
  struct stat info {};
  const bool exists = stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) refuse(path, "it is not a regular file");
  if (exists && info.st_size > 0) {
    if (!looksLikeSqlite(path)) refuse(path, "it is not an SQLite database");
    // Read-only first, so a foreign file is not touched at all.
    Database probe(path, SQLITE_OPEN_READONLY);
    sqlite3_busy_timeout(probe.get(), kBusyMillis);
    checkOwnership(probe, path, qmgr);
  }
  auto db = std::make_unique<Database>(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  waitWhileBusy(*db);
  {
    Transaction creating(*db);
    if (!checkOwnership(*db, path, qmgr))
      createSchema(*db, qmgr);
    else if (db->integer("PRAGMA user_version") == 1)
      addChecksums(*db);
    // Selection by identifiers finds its message without reading the
    // queue; files made before it get it on their next open.
    db->exec(
        "CREATE INDEX IF NOT EXISTS messages_ids"
        " ON messages(queue_id, msg_id, correl_id, state)");
    // A selection by correlation identifier alone (a reply among many)
    // reads its matches in a get's order.
    db->exec(
        "CREATE INDEX IF NOT EXISTS messages_correl"
        " ON messages(queue_id, correl_id, state, priority DESC, seq)");
    // The expiry sweep visits only messages that can expire, not a queue's
    // every message (a long unit of work can hold thousands).
    db->exec(
        "CREATE INDEX IF NOT EXISTS messages_expiring"
        " ON messages(queue_id, state, expires_ms) WHERE expires_ms IS NOT NULL");
    creating.commit();
  }
  useWriteAheadLog(*db);
  setUpConnection(*db);
  return db;
}

std::unique_ptr<Database> connectQueueManagerFile(const std::string& path) {
  // The log mode is kept in the file; the rest is the connection's own.
  // No memory mapping (mmap_size): what a connection reads again after
  // another one's commit is almost all log pages, which it does not cover,
  // and with four clients it halved the rate.
  auto db = std::make_unique<Database>(path, SQLITE_OPEN_READWRITE);
  waitWhileBusy(*db);
  setUpConnection(*db);
  return db;
}

}  // namespace mqs
