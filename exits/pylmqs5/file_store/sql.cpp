/*
 * Turns failed SQLite calls into QmgrError through Database::fail, which reads the connection's
 * latest error. A Database owns its connection and the statements prepared on it; callers borrow
 * one through prepared(), bind, step and read, and the handle resets it when it goes. Transaction
 * brackets such work and commits through Database::commit. BlobReader is the exception: it reports
 * failure by return value. Connections are opened without SQLite's own mutex, so two threads must
 * not use one at the same time.
 */
#include "file_store/sql.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "file_store/frame_writes.h"
#include "file_store/private_file.h"

#include "pylxtra/pyl_error_codes.h"

namespace mqs {

namespace {

// SQLite's memory statistics take a process-wide mutex on every allocation,
// which the threads of a server then queue for. Nothing here reads them.
// Only possible before SQLite's first use in the process; later it is
// refused, harmlessly.
void configureOnce() {
  // A static's initialiser runs once even when several threads open their first database together.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

Database::Database(const std::string& path, int flags) : path_(path) {
  configureOnce();
  // Comes before the open, which would otherwise create a missing file itself, with SQLite's
  // default permissions.
  if (flags & SQLITE_OPEN_CREATE) createPrivateFile(path);
  if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, frameJoiningVfs()) !=
      SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the error text and must be closed.
    // The text is copied first, and the close is done here because a constructor that throws gets
    // no destructor call.
    std::string text = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                    "Cannot open queue manager file " + path + ": " + text);
  }
  sqlite3_extended_result_codes(db_, 1);
}

Database::~Database() {
  byAddress_.clear();
  statements_.clear();  // finalised before the connection closes
  sqlite3_close(db_);
}

// Asking again for a text whose earlier handle is still alive gives the same statement, so let one
// handle go before asking for the next.
CachedStatement Database::prepared(const char* sql) {
  if (const auto at = byAddress_.find(sql);
      at != byAddress_.end() && std::strcmp(at->second->first.c_str(), sql) == 0)
    return CachedStatement(*at->second->second);
  auto entry = statements_.try_emplace(sql).first;
  // The pointer is also empty when an earlier attempt to prepare this text threw after the entry
  // was made; the next call then tries again.
  if (!entry->second) entry->second = std::make_unique<Statement>(*this, sql);
  // Texts built afresh for each call would add addresses without end: the
  // addresses are only a shortcut, and forgotten past a few hundred.
  constexpr size_t kMostAddresses = 512;
  if (byAddress_.size() >= kMostAddresses) byAddress_.clear();
  // Elements of an unordered_map stay where they are when it rehashes, so this pointer holds as
  // the cache grows.
  byAddress_[sql] = &*entry;
  return CachedStatement(*entry->second);
}

CachedStatement Database::prepared(const std::string& sql) { return prepared(sql.c_str()); }

bool foundNoRoom(int extendedCode, int systemError) {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
  // 0xff is 10, SQLITE_IOERR.
  if ((extendedCode & 0xff) == SQLITE_FULL) return true;
  return extendedCode == SQLITE_IOERR_WRITE && (systemError == ENOSPC || systemError == EDQUOT);
}

// Call it straight after the failed call: another call on the connection may replace the error it
// reads. A busy or locked database maps to a resource problem, other errors to a transport
// failure.
void Database::fail(const char* what) const {
  const int code = sqlite3_extended_errcode(db_);
  const uint32_t rc = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED
                          ? PYLRC_RESOURCE_PROBLEM
                          : PYLRC_TRANSPORT_FAILURE;
  throw QmgrError(rc, std::string(what) + " failed on " + path_ + ": " + sqlite3_errmsg(db_),
                  foundNoRoom(code, sqlite3_system_errno(db_)));
}

void Database::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
}

int64_t Database::integer(const char* sql) {
  Statement statement(*this, sql);
  // No row and a NULL value both give 0.
  return statement.step() ? statement.integer(0) : 0;
}

Statement::Statement(Database& db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db.get(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.fail("prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.fail("bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text before the call returns, so the caller's buffer
  // may go at once.
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK)
    db_.fail("bind");
  return *this;
}

Statement& Statement::bind(int index, std::span<const uint8_t> blob) {
  // A zero-length blob is still a blob, not NULL.
  static const uint8_t kEmpty = 0;
  // SQLite binds NULL for a null pointer whatever the length, and an empty span's data() may be
  // null.
  const void* data = blob.empty() ? &kEmpty : blob.data();
  if (sqlite3_bind_blob64(stmt_, index, data, blob.size(), SQLITE_TRANSIENT) != SQLITE_OK)
    db_.fail("bind");
  return *this;
}

Statement& Statement::bindInPlace(int index, std::span<const uint8_t> blob) {
  static const uint8_t kEmpty = 0;
  const void* data = blob.empty() ? &kEmpty : blob.data();
  // SQLITE_STATIC keeps only the pointer, so with a cached statement the bytes must outlive its
  // handle.
  if (sqlite3_bind_blob64(stmt_, index, data, blob.size(), SQLITE_STATIC) != SQLITE_OK)
    db_.fail("bind");
  return *this;
}

Statement& Statement::bindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) db_.fail("bind");
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.fail("step");
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // The result only repeats an error that step() has already thrown. Bindings survive a reset, so
  // they are cleared separately, or the next user of a cached statement would inherit them.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  // The length is asked for after the text, so it counts the UTF-8 bytes, embedded zeros included.
  // NULL becomes an empty string; isNull() tells them apart.
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

std::span<const uint8_t> Statement::blob(int column) const {
  // The span points into SQLite's memory and ends with the next step or reset.
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
  const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt_, column));
  return data ? std::span<const uint8_t>(data, size) : std::span<const uint8_t>();
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

BlobReader::BlobReader(Database& db, const char* table, const char* column, int64_t rowid) {
  if (sqlite3_blob_open(db.get(), "main", table, column, rowid, 0, &blob_) != SQLITE_OK) {
    sqlite3_blob_close(blob_);
    blob_ = nullptr;
  }
}

BlobReader::~BlobReader() { sqlite3_blob_close(blob_); }

size_t BlobReader::size() const {
  return blob_ ? static_cast<size_t>(sqlite3_blob_bytes(blob_)) : 0;
}

bool BlobReader::read(size_t offset, std::span<uint8_t> into) {
  constexpr size_t kMost = static_cast<size_t>(std::numeric_limits<int>::max());
  // Both values are limited to the int range first, so the sum cannot wrap and the casts below
  // lose nothing. For a blob of 100 bytes, offset 90 takes 10 bytes (100 > 100 is false) but not
  // 11.
  if (!blob_ || into.size() > kMost || offset > kMost || offset + into.size() > size())
    return false;
  if (into.empty()) return true;
  return sqlite3_blob_read(blob_, into.data(), static_cast<int>(into.size()),
                           static_cast<int>(offset)) == SQLITE_OK;
}

// IMMEDIATE takes the write lock now, so a competing writer shows up here and not midway through
// the work.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // Not through exec(), which throws: this may run while another exception unwinds, and SQLite may
  // already have rolled back by itself.
  if (open_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::commit() {
  FrameRun together(db_);
  prepared("COMMIT")->run();
  // Reached only when COMMIT succeeded; if run() throws, the run is destroyed without this call.
  together.committed();
}

void Transaction::commit() {
  db_.commit();
  // Still true when the commit throws, so the destructor rolls back.
  open_ = false;
}

}  // namespace mqs
