// A thin RAII layer over SQLite's C interface: a connection, a prepared
// statement with bound parameters, and a transaction. Every failure throws
// QmgrError with SQLite's own text, so callers need no error plumbing.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mqs {

// A failure of the queue manager: its text is meant for the caller's error
// status; returnCode is the messaging return code it maps to.
class QmgrError : public std::runtime_error {
 public:
  QmgrError(uint32_t returnCode, const std::string& text)
      : std::runtime_error(text), returnCode_(returnCode) {}
  uint32_t returnCode() const { return returnCode_; }

 private:
  uint32_t returnCode_;
};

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
  // The single integer an SQL text of our own (a pragma, a count) returns.
  int64_t integer(const char* sql);
  int changes() const { return sqlite3_changes(db_); }
  [[noreturn]] void fail(const char* what) const;

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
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
  Statement& bindNull(int index);
  // true while a row is there; false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  int64_t integer(int column) const;
  std::string text(int column) const;
  std::span<const uint8_t> blob(int column) const;
  bool isNull(int column) const;

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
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
