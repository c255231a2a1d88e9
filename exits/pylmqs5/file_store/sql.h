// A thin RAII layer over SQLite's C interface: a connection, a prepared
// statement with bound parameters, and a transaction. Every failure throws
// QmgrError with SQLite's own text, so callers need no error plumbing.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mqs {

class Statement;
class CachedStatement;

// A failure of the queue manager: its text is meant for the caller's error
// status; returnCode is the messaging return code it maps to. noRoom: a
// write the disk had no room for, which wrote nothing and may be tried
// again once there is room.
class QmgrError : public std::runtime_error {
 public:
  QmgrError(uint32_t returnCode, const std::string& text, bool noRoom = false)
      : std::runtime_error(text), returnCode_(returnCode), noRoom_(noRoom) {}
  uint32_t returnCode() const { return returnCode_; }
  bool noRoom() const { return noRoom_; }

 private:
  uint32_t returnCode_;
  bool noRoom_;
};

// Whether SQLite's extended result code and the system error of the
// failed file call tell a full disk: SQLITE_FULL, or a write the file
// system refused for want of space or quota. A failed flush is not one:
// its commit is already in the log.
bool foundNoRoom(int extendedCode, int systemError);

class Database {
 public:
  // flags: SQLITE_OPEN_READONLY or SQLITE_OPEN_READWRITE [| SQLITE_OPEN_CREATE].
  Database(const std::string& path, int flags);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* get() const { return db_; }
  // Runs SQL text of our own (never caller data) that returns no rows.
  void exec(const char* sql);
  // Commits the open transaction, its log frames written in one call.
  void commit();
  // The single integer an SQL text of our own (a pragma, a count) returns.
  int64_t integer(const char* sql);
  int changes() const { return sqlite3_changes(db_); }
  [[noreturn]] void fail(const char* what) const;
  const std::string& path() const { return path_; }

  // The statement for an SQL text of our own, prepared on its first use and
  // kept with the connection; reset when the returned handle goes. Our
  // texts are literals and statics: one is found again by its address and a
  // comparison of its text, without hashing it; a text at an address that
  // held another one before still gets its own statement.
  CachedStatement prepared(const char* sql);
  CachedStatement prepared(const std::string& sql);

 private:
  using Prepared = std::unordered_map<std::string, std::unique_ptr<Statement>>;
  sqlite3* db_ = nullptr;
  std::string path_;
  Prepared statements_;
  // Where each text was last asked for from; its entry names the text.
  std::unordered_map<const char*, Prepared::value_type*> byAddress_;
};

class Statement {
 public:
  Statement(Database& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1; everything a caller gives goes in here.
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::span<const uint8_t> blob);
  // A blob that stays where it is until the statement is reset: not copied.
  Statement& bindInPlace(int index, std::span<const uint8_t> blob);
  Statement& bindNull(int index);
  // true while a row is there; false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  // Ready for another use: no row, no bindings, no open read.
  void reset();

  int64_t integer(int column) const;
  std::string text(int column) const;
  std::span<const uint8_t> blob(int column) const;
  bool isNull(int column) const;
  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
  int type(int column) const { return sqlite3_column_type(stmt_, column); }
  Database& database() const { return db_; }

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// A statement of the connection's cache, in use until this handle goes.
class CachedStatement {
 public:
  explicit CachedStatement(Statement& statement) : statement_(&statement) {}
  ~CachedStatement() { statement_->reset(); }
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  Statement* operator->() const { return statement_; }
  Statement& operator*() const { return *statement_; }

 private:
  Statement* statement_;
};

// A read of one stored blob in pieces, so that a large value is never
// copied whole into SQLite's memory on its way out.
class BlobReader {
 public:
  // Not open when the row is gone or the value is not a blob or text.
  BlobReader(Database& db, const char* table, const char* column, int64_t rowid);
  ~BlobReader();
  BlobReader(const BlobReader&) = delete;
  BlobReader& operator=(const BlobReader&) = delete;

  bool isOpen() const { return blob_ != nullptr; }
  size_t size() const;
  // false when the bytes cannot be read (the row changed meanwhile).
  bool read(size_t offset, std::span<uint8_t> into);

 private:
  sqlite3_blob* blob_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when it is left without commit.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace mqs
